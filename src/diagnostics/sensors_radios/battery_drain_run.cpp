// The Battery Drain run: full brightness, the torch, the spinning box, the processor load on the
// background queue and a vibration every second for 599 s; then the verdict from the battery's
// drop, or one of the two interruptions (the background, the charging cable).
#include <cfloat>
#include <cmath>

#include "core/view_controller.h"
#include "diagnostics/sensors_radios/battery_drain_vc.h"
#include "platform/capture/capture_device.h"
#include "platform/device/ui_device.h"
#include "platform/dispatch/background_queue.h"
#include "platform/foundation/console.h"
#include "platform/media/system_sound.h"
#include "platform/scene/scene_view.h"

namespace dvz {
namespace {

// The key under which each tick is scheduled. Every cancel has to use the same name, or the
// pending tick would still fire.
const std::string kTick = "vibrateDevice";

}  // namespace

// Keeps one thread busy until the countdown reads 1 or the item is cancelled. The check comes at
// the end of a round, so at least one round is always done and tallied.
void runProcessorLoad(const BatteryDrainCountdown& time, const DispatchWorkItem& item,
                      ProcessorLoadTally& tally) {
  // The number each round starts from is read afresh every round, so the compiler cannot work
  // the round out beforehand: every round does its arithmetic.
  volatile long double start = 0;
  long double total = 0;
  // Each round computes the same value: 0 + 10 = 10, times 10 is 100, doubled 200, squared 40000,
  // and its tenth power, about 1.05e46, is added to the total.
  for (std::uint64_t rounds = 1;; ++rounds) {
    long double value = start;
    value += 10;
    value *= 10;
    value += value;
    value *= value;
    total += std::pow(value, 10.0L);
    tally.total.store(static_cast<double>(total), std::memory_order_relaxed);
    // Stored after the total and with release order, so a reader that acquires the round count
    // also sees a total at least as recent as that round.
    tally.rounds.store(rounds, std::memory_order_release);
    // Cancelling a work item that is already running does not stop it, so the loop has to ask for
    // itself.
    if (time.load(std::memory_order_acquire) == 1 || item.isCancelled()) break;
  }
}

DispatchWorkItemPtr makeProcessorLoadItem(std::shared_ptr<const BatteryDrainCountdown> time,
                                          std::shared_ptr<ProcessorLoadTally> tally) {
  // The load must ask its own item whether it was cancelled, but the item does not exist until its
  // block does. The block therefore holds an empty box that is filled afterwards, with a weak
  // pointer because a strong one would make the item own itself.
  auto self = std::make_shared<std::weak_ptr<DispatchWorkItem>>();
  auto item = std::make_shared<DispatchWorkItem>([time, tally, self] {
    if (auto me = self->lock()) runProcessorLoad(*time, *me, *tally);
  });
  *self = item;
  return item;
}

// Formats seconds as hours, minutes and seconds: 599 gives "00:09:59" and 3725 gives "01:02:05".
// The hour's leading zero is fixed, so the result has two hour digits only below ten hours. A
// remainder of 600 or more means the minutes already have two digits.
std::string batteryDrainCountdownText(std::int64_t time) {
  const std::int64_t hours = time / 3600;
  const std::int64_t rest = time % 3600;
  const std::int64_t minutes = rest / 60;
  const std::int64_t secs = rest % 60;
  return "0" + std::to_string(hours) + (rest >= 600 ? ":" : ":0") + std::to_string(minutes) +
         (secs > 9 ? ":" : ":0") + std::to_string(secs);
}

void BatteryDrainVC::beginBatteryDrain() {
  // Two answers of the Wi-Fi check in flight (Start twice, or Start and a return) begin one run.
  if (bRunningBatteryDrain) return;
  if (skipButton) skipButton->removeFromSuperview();
  skipButton.reset();
  // From here on checkUSBState and the foreground handler treat a cable or a return as an
  // interruption of the run.
  bRunningBatteryDrain = true;
  if (auto start = startButton.lock()) start->removeFromSuperview();
  UIScreen::mainScreen().setBrightness(1.0);
  if (bgWorkItem) dispatchBackgroundAsync(bgWorkItem);
  turnOnTorch();
  setupSpinningBox();
  vibrateDevice();
  // Scheduled after the first tick, which has already taken one off the count. If the count starts
  // at 600, the delay is 599 s, the moment at which the ticks reach 0.
  if (endWorkItem) dispatchAfter(seconds(static_cast<double>(time->load())), endWorkItem);
}

// On success the configuration lock is kept for the whole run; turnOffTorch gives it back.
void BatteryDrainVC::turnOnTorch() {
  flashDevice = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
  if (!flashDevice || !flashDevice->hasTorch()) return;
  NSErrorPtr error;
  if (!flashDevice->lockForConfiguration(&error)) {
    if (error) Console::print(error->localizedDescription);
    return;
  }
  flashDevice->setTorchMode(AVCaptureTorchMode::On);
  // Asks for full brightness on top of the plain On mode. If that is refused, the error is printed
  // and the run goes on.
  if (!flashDevice->setTorchModeOnWithLevel(1.0f, &error) && error) {
    Console::print(error->localizedDescription);
  }
}

void BatteryDrainVC::turnOffTorch() {
  if (!flashDevice || !flashDevice->hasTorch()) return;
  flashDevice->setTorchMode(AVCaptureTorchMode::Off);
  flashDevice->unlockForConfiguration();
  // Clearing the device makes a second call do nothing, so more than one way of ending the run may
  // call this.
  flashDevice.reset();
}

void BatteryDrainVC::setupSpinningBox() {
  sceneView = std::make_shared<SCNView>();
  sceneView->backgroundColor = UIColor::whiteColor();
  auto scene = SCNScene::scene();
  sceneView->isJitteringEnabled = true;
  sceneView->autoenablesDefaultLighting = true;

  auto cameraNode = SCNNode::node();
  cameraNode->camera = SCNCamera::camera();
  cameraNode->position = {0, 0, 20};
  scene->rootNode()->addChildNode(cameraNode);

  auto box = SCNBox::boxWithWidth_height_length_chamferRadius(4, 4, 4, 0.25);
  // The box takes one material for each of its six faces, so the list is emptied before the six
  // colours go in.
  box->materials.clear();
  for (const UIColor& colour :
       {UIColor::systemPurpleColor(), UIColor::systemRedColor(), UIColor::systemBlueColor(),
        UIColor::systemOrangeColor(), UIColor::systemGreenColor(), UIColor::systemYellowColor()}) {
    auto material = SCNMaterial::material();
    material->diffuse.contents = colour;
    box->materials.push_back(material);
  }
  auto boxNode = SCNNode::nodeWithGeometry(box);
  // The axis is (1, 2, 0) and the angle, the fourth number, starts at 0; the animation below
  // changes only that angle.
  boxNode->rotation = {1, 2, 0, 0};
  scene->rootNode()->addChildNode(boxNode);
  sceneView->setScene(scene);

  auto root = view();
  root->addSubview(sceneView);
  sceneView->translatesAutoresizingMaskIntoConstraints = false;
  // The bottom edge is pinned only while the bottom stack still exists, since the screen holds it
  // weakly.
  std::vector<NSLayoutConstraintPtr> pins = {
      sceneView->topAnchor().constraintEqualToAnchor(root->topAnchor(), 80 + topSafeAreaInset()),
      sceneView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 10),
      sceneView->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -10),
  };
  if (auto bottom = bottomStackView.lock()) {
    pins.push_back(sceneView->bottomAnchor().constraintEqualToAnchor(bottom->topAnchor()));
  }
  NSLayoutConstraint::activateConstraints(pins);

  auto spin = CABasicAnimation::animationWithKeyPath("rotation.w");
  // One full turn in radians. The end of a turn looks the same as its start, so the repeats join
  // without a jump.
  spin->toNumber = 6.28318530717958;
  spin->duration = 6;
  spin->repeatCount = FLT_MAX;
  boxNode->addAnimation_forKey(spin, "spin around");
}

// One tick a second: it lowers the shared count, shows it, vibrates and schedules the next tick
// until the count is 0. The processor load reads the same count from its own thread, hence the
// atomic.
void BatteryDrainVC::vibrateDevice() {
  // fetch_sub returns the value before the subtraction, so one more is taken off to get the value
  // now stored.
  const std::int64_t left = time->fetch_sub(1) - 1;
  if (auto label = timeLabel.lock()) label->setText(batteryDrainCountdownText(left));
  AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
  auto& queue = MainQueue::main();
  if (left != 0) {
    std::weak_ptr<BatteryDrainVC> weak = self();
    queue.performSelector(this, kTick, seconds(1.0), [weak] {
      if (auto screen = weak.lock()) screen->vibrateDevice();
    });
  } else {
    if (auto label = timeLabel.lock()) label->removeFromSuperview();
    queue.cancelPreviousPerformRequests(this, kTick);
  }
}

// Used by the interruptions. Cancelling endWorkItem keeps the normal verdict from following an
// interrupted run; the brightness and the views are left to interruptBatteryDrain.
void BatteryDrainVC::stopLoads() {
  if (endWorkItem) endWorkItem->cancel();
  if (bgWorkItem) bgWorkItem->cancel();
  turnOffTorch();
  MainQueue::main().cancelPreviousPerformRequests(this, kTick);
}

// The normal end, reached through endWorkItem. It shares ended_ with interruptBatteryDrain, so
// whichever comes first gives the run's only result.
void BatteryDrainVC::endBatteryDrain() {
  if (ended_) return;
  ended_ = true;
  removeObservers();
  MainQueue::main().cancelPreviousPerformRequests(this, kTick);
  if (skipButton) skipButton->removeFromSuperview();
  skipButton.reset();
  if (primaryBrightness) UIScreen::mainScreen().setBrightness(*primaryBrightness);
  if (sceneView) sceneView->removeFromSuperview();
  if (bgWorkItem) bgWorkItem->cancel();
  sceneView.reset();
  endWorkItem.reset();
  turnOffTorch();

  const float level = UIDevice::currentDevice().batteryLevel();
  // Levels run from 0 to 1, so this is a drop in percentage points: from 0.80 to 0.74 is 6. With a
  // totalTime of 600 the limit is 600 / 60 = 10, and 6 passes. The drop must stay below the limit
  // to pass.
  dischargeDiff = (initialBatteryLevel.value_or(-1.0f) - level) * 100.0f;
  const float limit = static_cast<float>(totalTime / 60);
  // A level that could not be read, at the start or now, proves nothing: the run fails.
  const bool readable = initialBatteryLevel && *initialBatteryLevel >= 0.0f && level >= 0.0f;
  if (!readable) Console::print("Battery level cannot be read: the battery drain test fails");
  if (readable && *dischargeDiff < limit) {
    report("pass", "Pass");
  } else {
    report("fail", "Fail");
  }
  ViewController::presentGrading(self());
}

void BatteryDrainVC::appEnterBackground() {
  // Set before a run too: handleWifiStatus reads it to tell a return to the app from a plain tap
  // on Start.
  appBG = true;
  if (!bRunningBatteryDrain || ended_) return;
  stopLoads();
}

// The loads were already stopped on the way into the background; the failure is reported here,
// where its alert can be seen.
void BatteryDrainVC::appEnterForeground() {
  if (bRunningBatteryDrain) interruptBatteryDrain("User [Background]");
}

// Does not stop the loads itself: the cable path calls stopLoads just before, and the background
// path did so in appEnterBackground.
void BatteryDrainVC::interruptBatteryDrain(const std::string& reason) {
  if (ended_) return;
  ended_ = true;
  if (!observersRemoved_) removeObservers();
  if (skipButton) skipButton->removeFromSuperview();
  skipButton.reset();
  if (primaryBrightness) UIScreen::mainScreen().setBrightness(*primaryBrightness);
  if (sceneView) sceneView->removeFromSuperview();
  sceneView.reset();
  MainQueue::main().cancelPreviousPerformRequests(this, kTick);
  // Reported before the alert, so the result does not depend on the operator tapping OK; only the
  // move to the grading does.
  report("fail", "Fail");
  auto alert = UIAlertController::alertControllerWithTitle(
      "Test Failed", "Test was interrupted by " + reason + ".", UIAlertControllerStyle::Alert);
  std::weak_ptr<BatteryDrainVC> weak = self();
  alert->addAction(UIAlertAction::actionWithTitle(
      "OK", UIAlertActionStyle::Default, [weak](const std::shared_ptr<UIAlertAction>&) {
        if (auto screen = weak.lock()) ViewController::presentGrading(screen);
      }));
  presentViewController(alert, true);
}

}  // namespace dvz
