// The Auto Rotation test: an arrow keeps pointing away from the ground while the operator turns
// the device, for 7 s, and then the operator says whether auto rotation works. A device without
// an accelerometer or without device motion says "NA".
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/foundation/timer.h"
#include "platform/motion/motion_manager.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kAutoRotation = "Auto Rotation";
constexpr const char* kEndSelector = "endAutoRotation:AutoRotation";
constexpr Duration kSamplerInterval = milliseconds(10);

// What the sampler reads from: the arrow and the motion manager.
using SamplerInfo = std::pair<std::shared_ptr<UIImageView>, std::shared_ptr<CMMotionManager>>;

// The arrow points up in portrait (gravity down the screen) and away from the ground as the
// device turns.
double arrowAngle(const CMAcceleration& down) { return std::atan2(down.x, down.y) - std::numbers::pi; }

NSAttributedString rotateInstruction(double size) {
  NSAttributedString text("Rotate the device to check ",
                          {UIFont::systemFontOfSize(size), UIColor::blackColor()});
  text.appendAttributedString(
      NSAttributedString(kAutoRotation, {UIFont::boldSystemFontOfSize(size), UIColor::blackColor()}));
  return text;
}

}  // namespace

void ViewController::startAutoRotationTest() {
  auto arrow = makeImageView(150, 300);
  addSkipButtonToPage("skipAutoRotationWithSender:", &ViewController::skipAutoRotationWithSender);
  titlelabelTest->setText(kAutoRotation);
  discriptionLabel->setAttributedText(rotateInstruction(discriptionLabel->font.pointSize()));
  arrow->image = UIImage::imageNamed("arrow_up");
  arrow->hidden = false;
  presentViewController(ManualViewController, true);
  UIApplication::sharedApplication().idleTimerDisabled = true;

  if (!deviceMotionManager->isAccelerometerAvailable()) return endAutoRotationNotAvailable(arrow);
  deviceMotionManager->accelerometerUpdateInterval = 0.01;
  deviceMotionManager->startAccelerometerUpdates();
  if (!deviceMotionManager->isDeviceMotionAvailable()) {
    deviceMotionManager->stopAccelerometerUpdates();
    return endAutoRotationNotAvailable(arrow);
  }
  deviceMotionManager->deviceMotionUpdateInterval = 0.01;
  deviceMotionManager->startDeviceMotionUpdates();
  // A new timer replaces the one of an earlier run.
  timer = std::make_shared<NSTimer>();
  timer->userInfo = SamplerInfo{arrow, deviceMotionManager};
  std::weak_ptr<ViewController> weak = self();
  std::weak_ptr<NSTimer> sampler = timer;
  timer->schedule(kSamplerInterval, [weak, sampler] {
    auto runner = weak.lock();
    auto fired = sampler.lock();
    if (runner && fired) runner->sensor_timerWithSender(*fired);
  });
  performInAttempt(kEndSelector, seconds(7), &ViewController::endAutoRotation);
}

void ViewController::sensor_timerWithSender(NSTimer& sender) {
  const auto* info = std::any_cast<SamplerInfo>(&sender.userInfo);
  if (!info || !info->first || !info->second) return;
  const auto& [arrow, motion] = *info;
  if (auto sample = motion->accelerometerData()) {
    arrow->setTransform(CGAffineTransformMakeRotation(arrowAngle(sample->acceleration)));
  }
  if (auto sample = motion->deviceMotion()) {
    arrow->setTransform(CGAffineTransformMakeRotation(arrowAngle(sample->gravity)));
  }
}

void ViewController::endAutoRotation() {
  finishTimedTest([](ViewController& runner) {
    runner.stopAutoRotationSensors();
    runner.removePageImageViews();
    runner.ManualViewController->dismissViewControllerAnimated(true);
    runner.presentViewController(
        runner.makeVerdictAlert(kAutoRotation, "Is auto rotation of the device working?",
                                kAutoRotation),
        true);
  });
}

void ViewController::skipAutoRotationWithSender(UIButton& sender) {
  if (!endAttempt()) return;
  const auto keep = sender.shared_from_this();
  bRetap = false;
  MainQueue::main().cancelPreviousPerformRequests(this, kEndSelector);
  sender.hidden = true;
  sender.removeFromSuperview();
  stopAutoRotationSensors();
  removePageImageViews();
  ManualViewController->dismissViewControllerAnimated(true);
  TestResult.push_back("M_" + kAutoRotation + "#Skip");
  sendMessage(hostMessage(kAutoRotation, "skip"));
  startNextTest();
}

void ViewController::stopAutoRotationSensors() {
  timer->invalidate();
  deviceMotionManager->stopAccelerometerUpdates();
  deviceMotionManager->stopDeviceMotionUpdates();
}

void ViewController::endAutoRotationNotAvailable(const std::shared_ptr<UIImageView>& arrow) {
  // The page is shared by every later test: its Skip and arrow go with this test.
  tempUiButton->hidden = true;
  tempUiButton->removeFromSuperview();
  arrow->removeFromSuperview();
  if (!endAttempt()) return;
  ManualViewController->dismissViewControllerAnimated(true);
  TestResult.push_back("M_" + kAutoRotation + "#NA");
  sendMessage(hostMessage(kAutoRotation, "NA"));
  // The start has not returned yet: the token at indx is still this test's own.
  std::weak_ptr<ViewController> weak = self();
  dispatchAsync([weak] {
    if (auto runner = weak.lock()) runner->startNextTest();
  });
}

}  // namespace dvz
