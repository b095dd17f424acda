// The motion and pressure sensor tests, and how every automatic test reports its verdict.
#include "core/pt_manager.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/motion/motion_manager.h"
#include "platform/ui/uikit.h"
#include "platform/device/device_info.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"
#include "diagnostics/automatic/motion_streams.h"

namespace dvz {
namespace {

// The sensor keeps running for this long after its verdict, and the row's hand-back waits as well,
// because the stop methods do both.
constexpr long kStopAfterVerdictMs = 2000;

// How one verdict is worded for each reader: the table row, the host message and the TestResult
// record. The words are kept apart because they differ in case, "pass" for the host and "Pass" for
// the record.
struct VerdictLook {
  const char* rowText;
  UIColor colour;
  const char* messageWord;
  const char* recordWord;
};

}  // namespace

// Sends one verdict to three places: the row, the host and the TestResult list. A failed "RAM"
// test shows a red "Fail", sends the word "fail" and records "A_RAM#Fail".
void AutomaticTestViewController::reportVerdict(long index, const std::string& name,
                                                Verdict verdict) {
  // Indexed by the verdict's numeric value, so the entries must stay in the order of the Verdict
  // enum; a verdict added there needs its entry here, or the look-up reads past the end.
  static const VerdictLook looks[] = {
      {"Pass", passGreen(), "pass", "Pass"},
      {"Fail", UIColor::redColor(), "fail", "Fail"},
      {"NA", UIColor::lightGrayColor(), "NA", "NA"},
      {"Denied", UIColor::orangeColor(), "Denied", "Denied"},
  };
  const VerdictLook& look = looks[static_cast<int>(verdict)];
  setRowResult(index, look.rowText, look.colour);
  sharedPTManager()->sendObject(hostMessage(name, look.messageWord), hostMessageFrameType);
  sharedViewController()->TestResult.push_back("A_" + name + "#" + look.recordWord);
}

// Judges the stream as it stands at this moment and does not wait for a sample, so the stream must
// have been started beforehand. The members in ops let one body serve every stream.
void AutomaticTestViewController::runMotionTest(long index, const std::string& name,
                                                CMMotionStream stream) {
  const MotionStreamOps& ops = motionStreamOps(stream);
  const CMMotionManager& manager = *motionManager;
  Verdict verdict = Verdict::Pass;
  // Availability comes first so that a device without the sensor gets NA; the sample test alone
  // would call it a failure.
  if (!(manager.*ops.available)()) {
    verdict = Verdict::NA;
  } else if (!ops.hasSample(manager) || !(manager.*ops.active)()) {
    verdict = Verdict::Fail;
  }
  reportVerdict(index, name, verdict);
  // The stop function is copied out of ops, so the delayed call needs nothing from this method's
  // locals.
  dispatchAfter(milliseconds(kStopAfterVerdictMs), [screen = self(), index, stop = ops.stop] {
    screen->stopMotionUpdates(index, stop);
  });
}

void AutomaticTestViewController::runAccelerometerTest(long index) {
  runMotionTest(index, "Accelerometer Sensor", CMMotionStream::Accelerometer);
}

// Gravity is part of Core Motion's device motion, so this test and the Orientation one judge, and
// stop, the same stream.
void AutomaticTestViewController::runGravityTest(long index) {
  runMotionTest(index, "Gravity Sensor", CMMotionStream::DeviceMotion);
}

void AutomaticTestViewController::runGyroscopeTest(long index) {
  runMotionTest(index, "Gyroscope Sensor", CMMotionStream::Gyro);
}

void AutomaticTestViewController::runMagnetometerTest(long index) {
  runMotionTest(index, "Magnetometer Sensor", CMMotionStream::Magnetometer);
}

void AutomaticTestViewController::runOrientationTest(long index) {
  runMotionTest(index, "Orientation Sensor", CMMotionStream::DeviceMotion);
}

// The first match decides: no altimeter is NA, a pressure reading passes whatever the
// authorization says, and only then can a refusal count. With no reading and the status "denied",
// system 17.4 gives Denied while 17.3 gives Fail.
void AutomaticTestViewController::runBarometerTest(long index, const PressureHolder& lastPressure,
                                                   const StatusHolder& motionAuthorizationStatus,
                                                   std::shared_ptr<CMAltimeter> altimeter) {
  Verdict verdict = Verdict::Fail;
  if (!CMAltimeter::isRelativeAltitudeAvailable()) {
    verdict = Verdict::NA;
  } else if (lastPressure->has_value()) {
    verdict = Verdict::Pass;
  } else if (systemVersionAtLeast(17, 4) && (*motionAuthorizationStatus == "restricted" ||
                                             *motionAuthorizationStatus == "denied")) {
    verdict = Verdict::Denied;
  }
  reportVerdict(index, "Barometer Sensor", verdict);
  // The altimeter moves into the delayed call, which keeps it alive until its updates have been
  // stopped.
  dispatchAfter(milliseconds(kStopAfterVerdictMs),
                [screen = self(), index, altimeter = std::move(altimeter)] {
                  screen->stopAltimeterUpdates(altimeter, index);
                });
}

// Stops the stream before asking for the hand-back, so the sensor is no longer running when the
// screen may be left.
void AutomaticTestViewController::stopMotionUpdates(long index, void (CMMotionManager::*stop)()) {
  ((*motionManager).*stop)();
  handBackIfLastRow(index);
}

void AutomaticTestViewController::stopAltimeterUpdates(
    const std::shared_ptr<CMAltimeter>& altimeter, long index) {
  altimeter->stopRelativeAltitudeUpdates();
  handBackIfLastRow(index);
}

}  // namespace dvz
