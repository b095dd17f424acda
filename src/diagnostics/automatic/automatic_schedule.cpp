// The automatic tests' time grid: the rows' preparation, the scheduler and the "Running" steps.
#include "diagnostics/automatic/automatic_schedule.h"

#include "core/screen_constants.h"
#include "core/view_controller.h"
#include "platform/motion/motion_manager.h"
#include "platform/ui/uikit.h"
#include "platform/device/device_info.h"
#include "platform/device/ui_device.h"
#include "platform/foundation/console.h"
#include "platform/motion/sensor_recorder.h"
#include "diagnostics/automatic/motion_streams.h"

namespace dvz {
namespace {

using VC = AutomaticTestViewController;

// The motion streams' update interval asked for by the preparation, in seconds.
constexpr double kStreamInterval = 0.001;
// From the Barometer and Orientation "Running" steps to their tests.
constexpr long kSensorTestDelayMs = 900;

// Wraps a member function in the common TestStep shape. The member pointer is a template argument,
// so the lambda captures nothing and one table can hold tests of different names.
template <void (VC::*test)(long)>
VC::TestStep step() {
  return [](VC& screen, long index) { (screen.*test)(index); };
}

// Times add up within a slot and may run past its end. An entry with 900 and 900 shows "Running"
// 900 ms into its slot and is tested at 1800 ms, 100 ms into the next 1700 ms slot; Processor,
// with 1000 and 1700, is tested at 2700 ms. The Barometer and Orientation entries leave the test
// empty because their "Running" methods supply it. Each MotionStream entry has to name a stream.
const AutomaticTestEntry kAutomaticTests[] = {
    {"Accelerometer Sensor", "accelerometer96", RowPreparation::MotionStream,
     CMMotionStream::Accelerometer, 900, RunningStep::Row, 900, step<&VC::runAccelerometerTest>()},
    {"Barometer Sensor", "Barometer96", RowPreparation::None, std::nullopt, 900,
     RunningStep::Barometer, kSensorTestDelayMs, {}},
    {"Battery", "battery96", RowPreparation::BatteryMonitoring, std::nullopt, 900,
     RunningStep::Row, 900, step<&VC::runBatteryTest>()},
    {"Gravity Sensor", "gravity96", RowPreparation::MotionStream, CMMotionStream::DeviceMotion, 900,
     RunningStep::Row, 900, step<&VC::runGravityTest>()},
    {"Gyroscope Sensor", "gyroscope96", RowPreparation::MotionStream, CMMotionStream::Gyro, 900,
     RunningStep::Row, 900, step<&VC::runGyroscopeTest>()},
    {"Internal Memory", "memory96", RowPreparation::None, std::nullopt, 900, RunningStep::Row, 900,
     step<&VC::runInternalMemoryTest>()},
    {"Magnetometer Sensor", "magnetometer96", RowPreparation::MotionStream,
     CMMotionStream::Magnetometer, 900, RunningStep::Row, 900, step<&VC::runMagnetometerTest>()},
    {"Orientation Sensor", "orientation_sensor96", RowPreparation::MotionStream,
     CMMotionStream::DeviceMotion, 900, RunningStep::Orientation, kSensorTestDelayMs, {}},
    {"Processor", "processor96", RowPreparation::None, std::nullopt, 1000, RunningStep::Row, 1700,
     step<&VC::runProcessorTest>()},
    {"RAM", "ram96", RowPreparation::None, std::nullopt, 1000, RunningStep::Row, 1500,
     step<&VC::runRAMTest>()},
    {"SIM Card", "sim-card96", RowPreparation::None, std::nullopt, 1000, RunningStep::Row, 1500,
     step<&VC::runSIMCardTest>()},
    {"USB", "usb96", RowPreparation::None, std::nullopt, 1000, RunningStep::Row, 1500,
     step<&VC::runUSBTest>()},
};

// Calls through the member pointer that motionStreamOps gives for the stream, so no caller needs a
// switch over the stream kinds.
bool streamAvailable(const CMMotionManager& manager, CMMotionStream stream) {
  return (manager.*motionStreamOps(stream).available)();
}

// Starts the stream, without a handler, at the preparation's interval.
void startStream(CMMotionManager& manager, CMMotionStream stream) {
  const MotionStreamOps& ops = motionStreamOps(stream);
  // Set before the start, so that the stream runs at this interval from its first update: 0.001 s
  // asks for a thousand updates a second.
  manager.*ops.interval = kStreamInterval;
  (manager.*ops.start)();
}

// Reads the motion authorisation once; asking the sensor recorder to record is what puts the
// permission prompt up while it is not determined.
std::string readMotionAuthorization() {
  // The authorisation query exists only from system version 11. Older systems give the same "NA"
  // as an undetermined status, so later steps cannot tell the two apart.
  if (!systemVersionAtLeast(11)) return "NA";
  switch (CMAltimeter::authorizationStatus()) {
    case CMAuthorizationStatus::NotDetermined: {
      auto recorder = std::make_shared<CMSensorRecorder>();
      // The lambda owns the recorder, which therefore outlives this function until the background
      // call has run. Nothing waits for the user's answer: this schedule goes on with "NA".
      dispatchGlobalAsync([recorder] { recorder->recordAccelerometerForDuration(0.1); });
      return "NA";
    }
    case CMAuthorizationStatus::Restricted:
      return "restricted";
    case CMAuthorizationStatus::Denied:
      Console::print("hiiiii");
      return "denied";
    case CMAuthorizationStatus::Authorized:
      break;
  }
  Console::print("authorized");
  return "authorized";
}

}  // namespace

std::span<const AutomaticTestEntry> automaticTests() { return kAutomaticTests; }

// Compares the whole name with case, so "RAM" is found and "ram" is not. The result points into a
// constant table that lasts as long as the program, which is why delayed steps can hold the bare
// pointer.
const AutomaticTestEntry* findAutomaticTest(const std::string& name) {
  for (const AutomaticTestEntry& entry : kAutomaticTests) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

void AutomaticTestViewController::setRowImage(long index) {
  if (!rowNames_ || index < 0 || static_cast<std::size_t>(index) >= rowNames_->size()) return;
  const char* asset = prepareTestAndImageName(rowName(index));
  AutomaticTestRow* row = rowAt(index);
  if (!row) return;
  // Rows that show the same image share it.
  auto& image = images_[asset];
  if (!image) image = UIImage::imageNamed(asset);
  row->image = image;
  showRow(index);
}

const char* AutomaticTestViewController::prepareTestAndImageName(const std::string& name) {
  const AutomaticTestEntry* entry = findAutomaticTest(name);
  if (entry == nullptr) return kUnknownTestImage;
  switch (entry->preparation) {
    case RowPreparation::MotionStream:
      if (streamAvailable(*motionManager, *entry->stream)) startStream(*motionManager, *entry->stream);
      break;
    case RowPreparation::BatteryMonitoring:
      UIDevice::currentDevice().setBatteryMonitoringEnabled(true);
      break;
    case RowPreparation::None:
      break;
  }
  return entry->image;
}

void AutomaticTestViewController::scheduleAutomaticTests() {
  auto motionAuthorizationStatus = std::make_shared<std::string>(readMotionAuthorization());

  auto lastPressure = std::make_shared<std::optional<double>>();
  auto altimeter = std::make_shared<CMAltimeter>();
  altimeter->startRelativeAltitudeUpdatesToQueue(
      NSOperationQueue::mainQueue(),
      [lastPressure](std::shared_ptr<const CMAltitudeData> data, NSErrorPtr error) {
        altitudeUpdateHandler(lastPressure, std::move(data), std::move(error));
      });

  // Read, not copied: nothing below changes the list.
  const std::vector<std::string>& names = sharedViewController()->AutoMaticTest;
  bool anyTest = false;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const AutomaticTestEntry* entry = findAutomaticTest(names[i]);
    if (entry == nullptr) continue;  // the position still takes its slot
    anyTest = true;
    const long index = static_cast<long>(i);
    const long due = index * kAutomaticSlotMs + entry->slotOffsetMs;
    auto screen = self();
    switch (entry->running) {
      case RunningStep::Row:
        dispatchAfter(milliseconds(due), [screen, index, entry] {
          // A motion stream that an earlier row has stopped runs again for this one.
          if (entry->stream && streamAvailable(*screen->motionManager, *entry->stream)) {
            startStream(*screen->motionManager, *entry->stream);
          }
          screen->markRowRunning(index, entry->runningToTestMs, entry->test);
        });
        break;
      case RunningStep::Barometer:
        dispatchAfter(milliseconds(due),
                      [screen, index, lastPressure, motionAuthorizationStatus, altimeter] {
                        screen->markBarometerRowRunning(index, lastPressure,
                                                        motionAuthorizationStatus, altimeter);
                      });
        break;
      case RunningStep::Orientation:
        dispatchAfter(milliseconds(due),
                      [screen, index] { screen->markOrientationRowRunning(index); });
        break;
    }
  }
  // Without any test nothing would ever close the screen: it hands back on its own.
  if (!anyTest && names.size() >= 2) {
    dispatchAsync([screen = self()] {
      screen->setHandBackFlag();
      screen->dismissViewControllerAnimated(true);
    });
  }
}

void AutomaticTestViewController::altitudeUpdateHandler(const PressureHolder& lastPressure,
                                                        std::shared_ptr<const CMAltitudeData> data,
                                                        NSErrorPtr) {
  // An update without data or relative altitude leaves the last stored pressure as it was. The
  // error itself is not looked at.
  if (!data || !data->relativeAltitude) return;
  *lastPressure = data->pressure;
}

void AutomaticTestViewController::markRowRunning(long index, long delayMs, TestStep step) {
  setRowResult(index, "Running", themeBlue());
  dispatchAfter(milliseconds(delayMs), [screen = self(), index, step = std::move(step)] {
    step(*screen, index);
  });
}

void AutomaticTestViewController::markBarometerRowRunning(long index, PressureHolder lastPressure,
                                                          StatusHolder motionAuthorizationStatus,
                                                          std::shared_ptr<CMAltimeter> altimeter) {
  // Packs the three extra arguments into the two-argument TestStep. The screen comes in as a
  // parameter, as markRowRunning already holds it.
  markRowRunning(index, kSensorTestDelayMs,
                 [lastPressure, motionAuthorizationStatus, altimeter](VC& screen, long row) {
                   screen.runBarometerTest(row, lastPressure, motionAuthorizationStatus, altimeter);
                 });
}

void AutomaticTestViewController::markOrientationRowRunning(long index) {
  // Started before the delay, so that device motion has 900 ms to deliver a sample before the test
  // reads it. The update interval is left as the preparation set it.
  motionManager->startDeviceMotionUpdates();
  markRowRunning(index, kSensorTestDelayMs, step<&VC::runOrientationTest>());
}

}  // namespace dvz
