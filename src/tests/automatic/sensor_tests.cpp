// The motion and pressure sensor tests, and how every automatic test reports its verdict.
#include "core/pt_manager.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/device/device_info.h"
#include "tests/automatic/automatic_test_view_controller.h"

namespace dvz {
namespace {

// How long a sensor's updates are left running after its verdict; the stop and the hand-back check
// both wait for this.
constexpr long kStopAfterVerdictMs = 2000;

// How one verdict appears in each place. The message and the record have separate words because
// their case differs: "pass" goes to the host, "Pass" into the results.
struct VerdictLook {
  const char* rowText;
  UIColor colour;
  const char* messageWord;
  const char* recordWord;
};

}  // namespace

// One member of the motion family: the name it reports under and what it reads of the manager.
struct AutomaticTestViewController::MotionMember {
  const char* name;
  bool (CMMotionManager::*available)() const;
  // A plain function, so that each member can compare its own sample getter with null in a
  // captureless lambda.
  bool (*hasSample)(const CMMotionManager&);
  bool (CMMotionManager::*active)() const;
  void (CMMotionManager::*stop)();
};

// A failed gyroscope shows a red "Fail" in its row, sends the host a message with "fail" and adds
// "A_Gyroscope Sensor#Fail" to the runner's results.
void AutomaticTestViewController::reportVerdict(long index, const std::string& name,
                                                Verdict verdict) {
  // The verdict's numeric value picks the row, so these must stay in the order of the enum.
  static const VerdictLook looks[] = {
      {"Pass", passGreen(), "pass", "Pass"},
      {"Fail", UIColor::redColor(), "fail", "Fail"},
      {"NA", UIColor::lightGrayColor(), "NA", "NA"},
      {"Denied", UIColor::orangeColor(), "Denied", "Denied"},
  };
  const VerdictLook& look = looks[static_cast<int>(verdict)];
  // Without a row at this index only the display is skipped; the message and the record still go
  // out.
  if (auto row = rowAt(index)) {
    row->autoTestsViewResultLabel->setText(look.rowText);
    row->autoTestsViewResultLabel->textColor = look.colour;
  }
  sharedPTManager()->sendObject(hostMessage(name, look.messageWord), hostMessageFrameType);
  sharedViewController()->TestResult.push_back("A_" + name + "#" + look.recordWord);
}

// Judges what the manager holds at this moment. It neither starts the updates nor waits for a
// sample, so both must have happened before the call.
void AutomaticTestViewController::runMotionTest(long index, const MotionMember& member) {
  const CMMotionManager& manager = *motionManager;
  Verdict verdict = Verdict::Pass;
  // Availability is asked first, so a device without the sensor reports NA. Fail is left for a
  // sensor that is there but has no sample or is not active.
  if (!(manager.*member.available)()) {
    verdict = Verdict::NA;
  } else if (!member.hasSample(manager) || !(manager.*member.active)()) {
    verdict = Verdict::Fail;
  }
  reportVerdict(index, member.name, verdict);
  // The stop method is copied into the task, which then needs nothing from member when it runs.
  dispatchAfter(milliseconds(kStopAfterVerdictMs), [screen = self(), index, stop = member.stop] {
    screen->stopMotionUpdates(index, stop);
  });
}

void AutomaticTestViewController::runAccelerometerTest(long index) {
  static const MotionMember member{
      "Accelerometer Sensor", &CMMotionManager::isAccelerometerAvailable,
      [](const CMMotionManager& m) { return m.accelerometerData() != nullptr; },
      &CMMotionManager::isAccelerometerActive, &CMMotionManager::stopAccelerometerUpdates};
  runMotionTest(index, member);
}

// Judged by the device motion sample, as the orientation test is. On one manager the two share a
// single stream, so the stop scheduled by either ends it for both.
void AutomaticTestViewController::runGravityTest(long index) {
  static const MotionMember member{
      "Gravity Sensor", &CMMotionManager::isDeviceMotionAvailable,
      [](const CMMotionManager& m) { return m.deviceMotion() != nullptr; },
      &CMMotionManager::isDeviceMotionActive, &CMMotionManager::stopDeviceMotionUpdates};
  runMotionTest(index, member);
}

void AutomaticTestViewController::runGyroscopeTest(long index) {
  static const MotionMember member{
      "Gyroscope Sensor", &CMMotionManager::isGyroAvailable,
      [](const CMMotionManager& m) { return m.gyroData() != nullptr; },
      &CMMotionManager::isGyroActive, &CMMotionManager::stopGyroUpdates};
  runMotionTest(index, member);
}

void AutomaticTestViewController::runMagnetometerTest(long index) {
  static const MotionMember member{
      "Magnetometer Sensor", &CMMotionManager::isMagnetometerAvailable,
      [](const CMMotionManager& m) { return m.magnetometerData() != nullptr; },
      &CMMotionManager::isMagnetometerActive, &CMMotionManager::stopMagnetometerUpdates};
  runMotionTest(index, member);
}

void AutomaticTestViewController::runOrientationTest(long index) {
  static const MotionMember member{
      "Orientation Sensor", &CMMotionManager::isDeviceMotionAvailable,
      [](const CMMotionManager& m) { return m.deviceMotion() != nullptr; },
      &CMMotionManager::isDeviceMotionActive, &CMMotionManager::stopDeviceMotionUpdates};
  runMotionTest(index, member);
}

// The pressure and the authorization status are read through their holders when the verdict is
// made, so a value stored up to then still counts.
void AutomaticTestViewController::runBarometerTest(long index, const PressureHolder& lastPressure,
                                                   const StatusHolder& motionAuthorizationStatus,
                                                   std::shared_ptr<CMAltimeter> altimeter) {
  Verdict verdict = Verdict::Fail;
  if (!CMAltimeter::isRelativeAltitudeAvailable()) {
    verdict = Verdict::NA;
  } else if (lastPressure->has_value()) {
    // A pressure reading passes whatever the authorization status says. Denied is considered only
    // without a reading and from system version 17.4 on: with "denied" and no reading, 17.4 gives
    // Denied and 17.3 gives Fail.
    verdict = Verdict::Pass;
  } else if (systemVersionAtLeast(17, 4) && (*motionAuthorizationStatus == "restricted" ||
                                             *motionAuthorizationStatus == "denied")) {
    verdict = Verdict::Denied;
  }
  reportVerdict(index, "Barometer Sensor", verdict);
  // The task takes over this reference to the altimeter, so the object is still there to be
  // stopped when the delay ends.
  dispatchAfter(milliseconds(kStopAfterVerdictMs),
                [screen = self(), index, altimeter = std::move(altimeter)] {
                  screen->stopAltimeterUpdates(altimeter, index);
                });
}

// The stop comes first, so this member's updates have ended by the time the last-row check runs.
void AutomaticTestViewController::stopMotionUpdates(long index, void (CMMotionManager::*stop)()) {
  ((*motionManager).*stop)();
  handBackIfLastRow(index);
}

void AutomaticTestViewController::stopAltimeterUpdates(
    const std::shared_ptr<CMAltimeter>& altimeter, long index) {
  // The altimeter is separate from the motion manager and needs its own stop, in the same order
  // before the hand-back check.
  altimeter->stopRelativeAltitudeUpdates();
  handBackIfLastRow(index);
}

}  // namespace dvz
