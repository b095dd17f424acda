/*
 * Runs the application on a virtual-clock main queue and a simulated device, and talks to it
 * through a Station connected to its port. A test launches the application, connects a station and
 * then reads the messages that arrive. The helpers keep running the main queue while they wait,
 * because the application's side of the exchange is handled there.
 */
#include "support/app_fixture.h"

#include <cctype>

#include "core/pt_manager.h"
#include "core/view_controller.h"
#include "support/platform_reset.h"

namespace dvz::apptest {

// Turns a label into letters, digits and underscores: "a-b c" becomes "a_b_c". Labels that differ
// just in other characters end up the same.
std::string caseName(const std::string& label) {
  std::string name;
  for (char ch : label) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

void resetEverything() { resetPlatformAndApplication(); }

std::vector<PermissionKind> promptKinds() {
  std::vector<PermissionKind> kinds;
  for (const auto& prompt : PermissionPrompts::shown()) kinds.push_back(prompt.kind);
  return kinds;
}

AppTest::AppTest() : queue_(std::make_unique<VirtualClock>()) {
  MainQueue::install(&queue_);
  SimulatedDevice::install(&device_);
  resetEverything();
  // Taken after the reset, so that elapsedMs() counts from the test's own start.
  start_ = queue_.now();
}

// Resets while the queue and device are still installed, and runs what the reset leaves queued
// before taking them away.
AppTest::~AppTest() {
  resetEverything();
  queue_.runUntilIdle();
  SimulatedDevice::install(nullptr);
  MainQueue::install(nullptr);
}

void AppTest::launch() {
  launchApplication();
  queue_.runUntilIdle();
}

std::shared_ptr<UIViewController> AppTest::rootController() const {
  auto window = UIApplication::sharedApplication().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

std::shared_ptr<ViewController> AppTest::rootRunner() const {
  return std::dynamic_pointer_cast<ViewController>(rootController());
}

int AppTest::port() {
  queue_.runUntilIdle();
  // The listener stays open after a station's end clears the manager's reference to it.
  if (auto server = sharedPTManager()->serverChannel.lock()) port_ = server->localPort();
  return port_;
}

std::unique_ptr<Station> AppTest::connectStation() {
  auto station = std::make_unique<Station>();
  const int p = port();
  // No listener yet, or no connection within 2 s: the caller gets null.
  if (p <= 0 || !station->connect(p, milliseconds(2000), Station::mainQueuePump())) return nullptr;
  // Let the device accept and report the connection.
  queue_.runUntil([] { return sharedPTManager()->isConnected(); }, milliseconds(2000));
  settle();
  return station;
}

std::optional<std::string> AppTest::nextMessage(Station& station, std::int64_t timeoutMs) {
  return station.readMessage(milliseconds(timeoutMs), Station::mainQueuePump());
}

// The marker is sent after whatever the application has sent, so the messages read before it are
// the ones to return. A read that times out first fails the test, and what came so far is
// returned.
std::vector<std::string> AppTest::received(Station& station) {
  static const std::string marker = "*%Hello#marker#%*";
  sharedPTManager()->sendObject(marker, hostMessageFrameType);
  std::vector<std::string> out;
  while (auto message = nextMessage(station)) {
    if (*message == marker) return out;
    out.push_back(*message);
  }
  ADD_FAILURE() << "the station never received the marker";
  return out;
}

void AppTest::settle() {
  // The condition is never true, so it is the 2 ms limit that ends a round, not an event.
  for (int i = 0; i < 5; ++i) queue_.runUntil([] { return false; }, milliseconds(2));
}

std::int64_t AppTest::elapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(queue_.now() - start_).count();
}

}  // namespace dvz::apptest
