#include "core/view_controller.h"

#include "app/app_delegate.h"
#include "platform/foundation/console.h"

namespace dvz {

ViewController::MyMainSkipButton::MyMainSkipButton() : UIButton(UIButtonType::Custom) {}

ViewController::ViewController()
    : appDelegate(currentAppDelegate()),
      initialVolume(AVAudioSession::sharedInstance()->outputVolume()) {}

ViewController::ViewController(FromArchive) : ViewController() {}

ViewController::~ViewController() = default;

std::shared_ptr<UITableView> ViewController::tableView() {
  if (!tableView_) tableView_ = std::make_shared<UITableView>();
  return tableView_;
}

std::shared_ptr<ViewController> ViewController::self() {
  return std::static_pointer_cast<ViewController>(shared_from_this());
}

void ViewController::sendMessage(const std::string& text) {
  ptMan->sendObject(text, hostMessageFrameType);
}

void ViewController::beginAttempt() {
  ++attempt_;
  attemptEnded_ = false;
  liveCallPromptShown = false;
}

bool ViewController::endAttempt() {
  if (attemptEnded_) return false;
  attemptEnded_ = true;
  return true;
}

void ViewController::afterInAttempt(Duration delay, std::function<void(ViewController&)> step) {
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = attempt_;
  dispatchAfter(delay, [weak, attempt, step = std::move(step)] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) step(*runner);
  });
}

namespace {
std::shared_ptr<ViewController>& sharedSlot() {
  // Lives as long as the process, as the screens that read it do.
  static auto& shared = *new std::shared_ptr<ViewController>;
  return shared;
}
}  // namespace

std::shared_ptr<ViewController> sharedViewController() {
  auto& shared = sharedSlot();
  if (!shared) shared = std::make_shared<ViewController>();
  return shared;
}

std::string& receivedTestList() {
  static std::string list;
  return list;
}

std::string& connectionStatus() {
  static std::string status = "NA";
  return status;
}

bool& skipStartupProgress() {
  static bool skip = false;
  return skip;
}

}  // namespace dvz

namespace dvz {

void resetRunnerGlobalsForTesting() {
  sharedSlot().reset();
  receivedTestList().clear();
  connectionStatus() = "NA";
  skipStartupProgress() = false;
  sharedPTManager()->resetForTesting();
}

}  // namespace dvz
