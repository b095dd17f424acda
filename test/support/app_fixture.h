#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/screen_constants.h"

#include "platform/capture/capture_device.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/foundation/notification_center.h"
#include "platform/location/location_manager.h"
#include "platform/media/audio_session.h"
#include "platform/motion/sensor_recorder.h"
#include "platform/privacy/permission_prompts.h"
#include "platform/ui/uikit.h"
#include "support/station.h"

namespace dvz {
class ViewController;
}  // namespace dvz

namespace dvz::apptest {

// The launched runner first appears at 0 ms, ticks first at 100 ms and ends its progress with the
// 100th tick, 40 ms apart.
inline constexpr std::int64_t kProgressEndMs = 100 + 99 * 40;

// The kinds of the permission prompts shown so far, in order.
std::vector<PermissionKind> promptKinds();

// A case's label as a test name: every character that is not a letter or digit becomes '_'.
std::string caseName(const std::string& label);

// Resets every process-wide piece of the platform and of the application, so that each test
// starts from a freshly booted device.
void resetEverything();

// A virtual-time device running the application, on a simulated device of its own. The host
// listener takes a free port, so that tests run side by side; `port()` tells which.
class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Installs the application and launches it: the first runner appears and the application
  // becomes active (the host link starts listening).
  void launch();
  // The window's current root, as a runner (null when the root is another screen).
  std::shared_ptr<ViewController> rootRunner() const;
  std::shared_ptr<UIViewController> rootController() const;
  // The listener's port, once it listens.
  int port();
  // A station connected to the device, pumping the device's queue while it waits.
  std::unique_ptr<Station> connectStation();
  // Reads the next message the station receives, pumping the device.
  std::optional<std::string> nextMessage(Station& station, std::int64_t timeoutMs = 2000);
  // Every message the station has received since the last call: a marker sent now comes after
  // them all.
  std::vector<std::string> received(Station& station);
  // Lets the queue run every task that is due, with real sockets serviced.
  void settle();
  void advanceMs(std::int64_t ms) { queue_.advance(milliseconds(ms)); }
  std::int64_t elapsedMs() const;

  MainQueue queue_;
  SimulatedDevice device_;
  TimePoint start_;
  int port_ = -1;
};

}  // namespace dvz::apptest
