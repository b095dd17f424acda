/*
 * Creates the runner's widgets, guards its delayed work and holds the process-wide run state.
 * beginAttempt() moves a counter on, and timers, selectors and alert answers remember its value
 * from when they were made. When they fire, they act only if the controller still exists and
 * isCurrentAttempt() accepts that value. The globals at the end are handed out by reference,
 * except the shared controller, which is created on demand.
 */
#include "core/view_controller.h"

#include "core/main_skip_button.h"
#include "platform/foundation/console.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/uikit.h"

namespace dvz {

ViewController::MyMainSkipButton::MyMainSkipButton() : UIButton(UIButtonType::Custom) {}

// The init functions must not call self(): no shared_ptr owns the object during construction, so
// shared_from_this() would throw.
ViewController::ViewController()
    : BeforeNotification(NSNotificationCenter::defaultCenter()),
      appDelegate(UIApplication::sharedApplication().delegate().get()),
      DuringNotification(NSNotificationCenter::defaultCenter()),
      lightSensorNotif(NSNotificationCenter::defaultCenter()) {
  initRunnerFields();
  initCameraDisplayFields();
  initAudioButtonsFields();
  initSensorsRadiosFields();
  initGradingFormFields();
}

// Other methods use these widgets without a null check, so they must all exist once construction
// ends.
void ViewController::initRunnerFields() {
  ManualViewController = std::make_shared<UIViewController>();
  titlelabelTest = std::make_shared<UILabel>();
  titlelabel = std::make_shared<UILabel>();
  discriptionLabel = std::make_shared<UILabel>();
  Countlabelinfo = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 100));
  tempUiButton = std::make_shared<UIButton>();
  SettingButton = UIButton::buttonWithType(UIButtonType::System);
  SkipButton = UIButton::buttonWithType(UIButtonType::System);
  ptMan = sharedPTManager();
  GPSTitleView = std::make_shared<UIImageView>();
  progressView = std::make_shared<UIProgressView>(UIProgressViewStyle::Bar);
  LogoImageView = std::make_shared<UIImageView>();
  Infolabel = std::make_shared<UILabel>();
  Manualbutton = UIButton::buttonWithType(UIButtonType::System);
  GradingViewController = std::make_shared<UIViewController>();
  ResultViewController = std::make_shared<UIViewController>();
}

ViewController::ViewController(FromArchive) : ViewController() {}

ViewController::~ViewController() = default;

// The table is made at the first call, and later calls return the same one.
std::shared_ptr<UITableView> ViewController::tableView() {
  if (!tableView_) tableView_ = std::make_shared<UITableView>();
  return tableView_;
}

// Works only on a controller owned by a shared_ptr. Delayed blocks turn the result into a weak_ptr
// so that they do not keep the controller alive.
std::shared_ptr<ViewController> ViewController::self() {
  return std::static_pointer_cast<ViewController>(shared_from_this());
}

void ViewController::sendMessage(const std::string& text) {
  ptMan->sendObject(text, hostMessageFrameType);
}

// Raising the number is what cuts off work left over from the previous test.
void ViewController::beginAttempt() {
  ++attempt_;
  attemptEnded_ = false;
  liveCallPromptShown = false;
}

// True for the first call in an attempt and false until the next beginAttempt(), so of several
// competing outcomes only one can act on it.
bool ViewController::endAttempt() {
  if (attemptEnded_) return false;
  attemptEnded_ = true;
  return true;
}

// The number is read now, not when the timer fires: a step scheduled in attempt 3 is dropped if
// attempt 4 has begun by then.
void ViewController::afterInAttempt(Duration delay, std::function<void(ViewController&)> step) {
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = attempt_;
  dispatchAfter(delay, [weak, attempt, step = std::move(step)] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) step(*runner);
  });
}

// Has the same guard as afterInAttempt(), but the request is registered under this object and a
// selector name instead of as an unnamed block.
void ViewController::performInAttempt(const std::string& selector, Duration delay,
                                      void (ViewController::*step)()) {
  std::weak_ptr<ViewController> weak = self();
  MainQueue::main().performSelector(this, selector, delay, [weak, attempt = currentAttempt(), step] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) ((*runner).*step)();
  });
}

// Call this while the attempt in question is current, since the number is taken when the handler
// is made, not when the user answers.
std::function<void(const UIAlertActionPtr&)> ViewController::answerInAttempt(
    std::function<void(ViewController&)> step) {
  std::weak_ptr<ViewController> weak = self();
  return [weak, attempt = currentAttempt(), step = std::move(step)](const UIAlertActionPtr&) {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) step(*runner);
  };
}

namespace {
// Returns the slot itself, not a copy, so the test reset can empty it.
std::shared_ptr<ViewController>& sharedSlot() {
  // Lives as long as the process, as the screens that read it do.
  static auto& shared = *new std::shared_ptr<ViewController>;
  return shared;
}
}  // namespace

// The check and the creation are not locked, so callers must keep to one thread.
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

// Drops only the slot's share of the controller: one still held elsewhere lives on, while the next
// sharedViewController() call makes a new one. The other values return to their initial state.
void resetRunnerGlobalsForTesting() {
  sharedSlot().reset();
  receivedTestList().clear();
  connectionStatus() = "NA";
  skipStartupProgress() = false;
  sharedPTManager()->resetForTesting();
}

}  // namespace dvz
