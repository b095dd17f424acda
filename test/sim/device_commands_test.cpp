/*
 * Checks the operator commands that alter the simulated device, such as sensors, permissions,
 * battery, network, disk, location and audio. Lines go through the script parser and run at once;
 * the result is then read back as a text describing one part of the hardware, through Core Motion
 * objects that are already running, or as the parser's error message. The table of commands resets
 * the device for each row, while the two tests with running streams depend on the order of their
 * steps and on the time advanced between them.
 */
#include "sim/device_commands.h"

#include <gtest/gtest.h>

#include <optional>

#include "hardware_text.h"
#include "platform/dispatch/operation_queue.h"
#include "sim/sim_error.h"
#include "sim_fixture.h"
#include "support/step_outcome.h"

namespace dvz::simtest {
namespace {

using Outcome = StepOutcome;

// Gives the tests one way to run a line. It fits only commands that are over as soon as they have
// started, since nothing here waits for a later end.
class DeviceCommandsTest : public SimTest {
 protected:
  // Parses the line as a script would and runs it; these commands end as they start.
  static void run(const std::string& line) { runAtOnce(line); }
};

// The expected text describes a whole service and not just the value that was set, so a command
// that also disturbed a neighbour would fail. "battery level 42", for instance, must leave both
// drain rates and the thermal state as they were. Rows with several lines first move away from a
// state and then return to it, because a command that did nothing could otherwise pass.
TEST_F(DeviceCommandsTest, EachCommandLeavesTheHardwareItNames) {
  struct Case {
    const char* lines;  // run one after another on a fresh device
    // Chooses the part of the hardware to describe. It need not be the command's own name:
    // "thermal serious" is read under "charge", where it shows as thermal 2.
    const char* service;
    // Spelt out in full, defaults included, so a changed default shows up in many rows at once.
    const char* expected;
  };
  // Some rows hold a rule of their own. Microphone names are matched without regard to case, since
  // "back" changes the one listed as Back. The headset's microphone can be dead while the headset
  // is out. A cellular name is the tail of its CTRadioAccessTechnology constant, and naming one
  // after "none" brings the SIM back. The row "fix -90 -180" uses the lowest values allowed, so it
  // shows that the limits themselves are accepted.
  const Case cases[] = {
      {"sensor gyroscope missing", "sensors",
       "accelerometer working, gyroscope missing, magnetometer working, device-motion working, "
       "altimeter working"},
      {"sensor accelerometer stopping\nsensor magnetometer silent\nsensor device-motion missing",
       "sensors",
       "accelerometer stopping, gyroscope working, magnetometer silent, device-motion missing, "
       "altimeter working"},
      {"sensor altimeter silent", "sensors",
       "accelerometer working, gyroscope working, magnetometer working, device-motion working, "
       "altimeter silent"},
      {"sensor altimeter missing", "sensors",
       "accelerometer working, gyroscope working, magnetometer working, device-motion working, "
       "altimeter missing"},
      // A missing sensor keeps its behaviour for when it comes back; a state brings it back.
      {"sensor gyroscope silent\nsensor gyroscope missing", "sensors",
       "accelerometer working, gyroscope missing, magnetometer working, device-motion working, "
       "altimeter working"},
      {"sensor gyroscope missing\nsensor gyroscope stopping\nsensor altimeter missing\n"
       "sensor altimeter working",
       "sensors",
       "accelerometer working, gyroscope stopping, magnetometer working, device-motion working, "
       "altimeter working"},
      {"sensor magnetometer silent", "timings",
       "accelerometer 10/500, gyroscope 10/500, magnetometer 10/500, device-motion 10/500, "
       "altimeter 100/1000/500 at 101.325 kPa"},
      {"permission motion authorized", "motion permission", "authorized"},
      {"permission motion denied", "motion permission", "denied"},
      {"permission motion restricted", "motion permission", "restricted"},
      {"permission motion denied\npermission motion notDetermined", "motion permission",
       "notDetermined"},
      {"battery charging", "battery", "charging"},
      {"battery full", "battery", "full"},
      {"battery full\nbattery unknown", "battery", "unknown"},
      {"battery charging\nbattery unplugged", "battery", "unplugged"},
      {"battery level 42", "charge", "42%, 0.3/min, 0.8/min under load, thermal 0"},
      {"battery level 30\nbattery level 0", "charge", "0%, 0.3/min, 0.8/min under load, thermal 0"},
      {"battery level unknown", "charge", "unreadable, 0.3/min, 0.8/min under load, thermal 0"},
      {"thermal serious", "charge", "80%, 0.3/min, 0.8/min under load, thermal 2"},
      {"thermal critical\nthermal nominal", "charge", "80%, 0.3/min, 0.8/min under load, thermal 0"},
      {"cellular NR", "cellular", "CTRadioAccessTechnologyNR"},
      {"cellular CDMAEVDORevA", "cellular", "CTRadioAccessTechnologyCDMAEVDORevA"},
      {"cellular eHRPD", "cellular", "CTRadioAccessTechnologyeHRPD"},
      {"cellular none", "cellular", "no SIM"},
      {"cellular none\ncellular GPRS", "cellular", "CTRadioAccessTechnologyGPRS"},
      {"disk full", "disk", "documents folder, full"},
      {"disk full\ndisk ok", "disk", "documents folder"},
      {"permission location authorizedWhenInUse", "location",
       "services on, authorizedWhenInUse, no fix"},
      {"permission location restricted\npermission location notDetermined", "location",
       "services on, notDetermined, no fix"},
      {"location off", "location", "services off, notDetermined, no fix"},
      {"location off\nlocation on\npermission location denied", "location",
       "services on, denied, no fix"},
      {"fix 52.52 13.405", "location", "services on, notDetermined, fix 52.52 13.405"},
      {"fix -33.8688 151.2093\nfix -90 -180", "location", "services on, notDetermined, fix -90 -180"},
      {"fix 1 2\nfix none", "location", "services on, notDetermined, no fix"},
      {"open-url refuse", "urls", "refuses URLs"},
      {"open-url refuse\nopen-url allow", "urls", "opens URLs"},
      {"permission microphone granted\nheadset plug", "audio",
       "permission granted, headset plugged, slider; iPhone Microphone: Bottom working Front "
       "working Back working; headset working; Receiver Speaker"},
      {"headset plug\nheadset unplug\npermission microphone denied\nmicrophone Bottom dead\n"
       "microphone back missing\nmicrophone headset dead",
       "audio",
       "permission denied, headset out, slider; iPhone Microphone: Bottom dead Front working Back "
       "missing; headset dead; Receiver Speaker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // Gives each row a fresh device, so rows can be added, removed or moved without touching the
    // others.
    resetDevice();
    for (const auto& command : script(c.lines)) run(command.text);
    EXPECT_EQ(hardwareText(c.service), c.expected);
  }
}

// Starts four streams and then disturbs them one at a time, to show how the states differ for an
// application that is already listening. Missing ends the stream and the sensor's availability,
// stopping ends just the stream, and silent ends neither but holds back the data.
TEST_F(DeviceCommandsTest, RunningStreamsHearTheirSensorAtOnce) {
  CMMotionManager manager;
  manager.startAccelerometerUpdates();
  manager.startGyroUpdates();
  manager.startMagnetometerUpdates();
  // Counts the deliveries of device motion. It is the one stream here with a handler, so it is the
  // one used to tell silence from an ended stream.
  int motions = 0;
  manager.startDeviceMotionUpdatesToQueue(NSOperationQueue::mainQueue(),
                                          [&](auto, auto) { ++motions; });
  // Nothing has been delivered until time moves on and the main queue can run the handler.
  advanceMs(100);
  // These are assertions and not expectations because the checks below look for streams that end;
  // one that never ran would satisfy them for the wrong reason.
  ASSERT_TRUE(manager.isAccelerometerActive() && manager.isGyroActive() &&
              manager.isMagnetometerActive() && manager.isDeviceMotionActive());
  ASSERT_GT(motions, 0);

  run("sensor accelerometer missing");
  EXPECT_FALSE(manager.isAccelerometerActive());
  // Along with the stream the sensor itself is gone, unlike the gyroscope below, which stops but
  // stays available.
  EXPECT_FALSE(manager.isAccelerometerAvailable());
  run("sensor gyroscope stopping");
  EXPECT_FALSE(manager.isGyroActive());
  // Still available, so an application could ask for the gyroscope again.
  EXPECT_TRUE(manager.isGyroAvailable());
  EXPECT_TRUE(manager.isMagnetometerActive()) << "the other streams run on";

  // A silent sensor keeps its stream running but delivers nothing until it works again.
  run("sensor device-motion silent");
  // Taken after the sensor fell silent, because updates were arriving until then and the count
  // from the start of the test would be out of date.
  const int beforeSilence = motions;
  // Five times the wait that was enough for updates above, so an unchanged count means silence and
  // not too little time.
  advanceMs(500);
  EXPECT_TRUE(manager.isDeviceMotionActive());
  EXPECT_EQ(motions, beforeSilence);
  // No new start call is needed here: the stream was never ended, so the updates resume by
  // themselves.
  run("sensor device-motion working");
  advanceMs(100);
  EXPECT_GT(motions, beforeSilence);

  // Back from missing, the sensor starts again when the application asks.
  run("sensor accelerometer working");
  // The sensor has returned but its stream has not, because going missing ended it. The start call
  // below is what makes it active again.
  EXPECT_FALSE(manager.isAccelerometerActive());
  manager.startAccelerometerUpdates();
  EXPECT_TRUE(manager.isAccelerometerActive());
}

// Follows one altimeter through three stages: a reading, a second of silence, then an error when
// the sensor goes missing. The order of the commands matters, since the silent stage has to lie
// between the reading and the error to show that it adds nothing.
TEST_F(DeviceCommandsTest, ARunningAltimeterHearsItsBarometerGoMissing) {
  CMAltimeter altimeter;
  // Keeps readings and errors in one list, so their order and their number are checked together.
  std::vector<std::string> updates;
  altimeter.startRelativeAltitudeUpdatesToQueue(
      NSOperationQueue::mainQueue(), [&](std::shared_ptr<const CMAltitudeData> data, NSErrorPtr e) {
        // A null reading marks an error, and the error is looked at only then. The cast cuts off
        // the decimals, so the default pressure of 101.325 kPa is logged as 101.
        updates.push_back(data ? "pressure " + std::to_string(static_cast<int>(data->pressure))
                               : "error " + std::to_string(e->code));
      });
  // Long enough for one reading, and the list below allows exactly one.
  advanceMs(100);
  run("sensor altimeter silent");
  // A full second in which a working sensor could report; an entry made here would stand between
  // the two expected ones.
  advanceMs(1000);
  run("sensor altimeter missing");
  advanceMs(1000);
  // Comparing the whole list also shows that the error came once and was not repeated in the
  // second after the sensor went missing.
  EXPECT_EQ(updates, (std::vector<std::string>{"pressure 101", "error 109"}));
  // Availability is asked of the class and not of the running object, so an application can learn
  // of the loss before it creates an altimeter.
  EXPECT_FALSE(CMAltimeter::isRelativeAltitudeAvailable());
}

// Feeds the parser lines that must be refused and compares the complete message: script name and
// line, command, what is wrong, and the usage. The rows go through absent arguments, unknown
// words, numbers out of range and one argument too many.
TEST_F(DeviceCommandsTest, ABadLineSaysWhatTheCommandTakes) {
  struct Case {
    // Some lines look right but belong to another command or service. "granted" is a word for the
    // microphone and not for motion, "authorized" is refused for location, which has two finer
    // statuses, and a camera is called rear here, not back. Case counts for "lte", which is
    // refused although LTE is in the list.
    const char* line;
    // The message lists the accepted words in order, so adding a sensor, status or radio
    // technology means changing the rows that quote that list.
    const char* message;
  };
  // Numbers are checked for form as well as range. 91 is over the limit for a latitude and 180.5
  // for a longitude, while "1e3" gets the same message as "north". The word "low" fails in two
  // ways: after "battery" it is an unknown state, after "battery level" it is not a number from 0
  // to 100.
  const Case cases[] = {
      {"sensor",
       "s.txt:1: sensor: missing the sensor and working, silent, stopping or missing (usage: "
       "sensor NAME STATE)"},
      {"sensor gyroscope",
       "s.txt:1: sensor: missing the sensor and working, silent, stopping or missing (usage: "
       "sensor NAME STATE)"},
      {"sensor barometer missing",
       "s.txt:1: sensor: 'barometer' is not accelerometer, gyroscope, magnetometer, device-motion "
       "or altimeter (usage: sensor NAME STATE)"},
      {"sensor deviceMotion silent",
       "s.txt:1: sensor: 'deviceMotion' is not accelerometer, gyroscope, magnetometer, "
       "device-motion or altimeter (usage: sensor NAME STATE)"},
      {"sensor gyroscope broken",
       "s.txt:1: sensor: 'broken' is not working, silent, stopping or missing (usage: sensor "
       "NAME STATE)"},
      {"sensor gyroscope missing now",
       "s.txt:1: sensor: too many arguments; a text with spaces goes in double quotes (usage: "
       "sensor NAME STATE)"},
      {"permission motion",
       "s.txt:1: permission: missing the service and its status (usage: permission "
       "motion|location|microphone|camera STATUS)"},
      {"permission bluetooth denied",
       "s.txt:1: permission: 'bluetooth' is not motion, location, microphone or camera (usage: "
       "permission motion|location|microphone|camera STATUS)"},
      {"permission camera allowed",
       "s.txt:1: permission: 'allowed' is not notDetermined, restricted, denied or authorized "
       "(usage: permission motion|location|microphone|camera STATUS)"},
      {"permission motion granted",
       "s.txt:1: permission: 'granted' is not notDetermined, restricted, denied or authorized "
       "(usage: permission motion|location|microphone|camera STATUS)"},
      {"permission location authorized",
       "s.txt:1: permission: 'authorized' is not notDetermined, restricted, denied, "
       "authorizedAlways or authorizedWhenInUse (usage: permission "
       "motion|location|microphone|camera STATUS)"},
      {"location", "s.txt:1: location: missing on or off (usage: location on|off)"},
      {"location enabled", "s.txt:1: location: 'enabled' is not on or off (usage: location on|off)"},
      {"fix", "s.txt:1: fix: missing the latitude and longitude, or none (usage: fix LAT LON|none)"},
      {"fix 52.52",
       "s.txt:1: fix: give the latitude and the longitude, or none (usage: fix LAT LON|none)"},
      {"fix 91 0", "s.txt:1: fix: '91' is not a number from -90 to 90 (usage: fix LAT LON|none)"},
      {"fix 0 180.5",
       "s.txt:1: fix: '180.5' is not a number from -180 to 180 (usage: fix LAT LON|none)"},
      {"fix 1e3 0", "s.txt:1: fix: '1e3' is not a number from -90 to 90 (usage: fix LAT LON|none)"},
      {"fix north 0",
       "s.txt:1: fix: 'north' is not a number from -90 to 90 (usage: fix LAT LON|none)"},
      {"open-url never",
       "s.txt:1: open-url: 'never' is not allow or refuse (usage: open-url allow|refuse)"},
      {"permission microphone authorized",
       "s.txt:1: permission: 'authorized' is not undetermined, denied or granted (usage: "
       "permission motion|location|microphone|camera STATUS)"},
      {"headset in", "s.txt:1: headset: 'in' is not plug or unplug (usage: headset plug|unplug)"},
      {"microphone bottom",
       "s.txt:1: microphone: missing the microphone and working, dead or missing (usage: "
       "microphone NAME working|dead|missing)"},
      {"microphone bottom broken",
       "s.txt:1: microphone: 'broken' is not working, dead or missing (usage: microphone NAME "
       "working|dead|missing)"},
      {"battery",
       "s.txt:1: battery: missing the battery state (usage: battery STATE|level PERCENT)"},
      {"battery low",
       "s.txt:1: battery: 'low' is not unknown, unplugged, charging or full (usage: battery "
       "STATE|level PERCENT)"},
      {"cellular",
       "s.txt:1: cellular: missing the radio access technology or none (usage: cellular "
       "TECH|none)"},
      {"cellular lte",
       "s.txt:1: cellular: 'lte' is not GPRS, Edge, WCDMA, HSDPA, HSUPA, CDMA1x, CDMAEVDORev0, "
       "CDMAEVDORevA, CDMAEVDORevB, eHRPD, LTE, NRNSA, NR or none (usage: cellular TECH|none)"},
      {"battery level",
       "s.txt:1: battery: missing the percent, or unknown (usage: battery STATE|level PERCENT)"},
      {"battery level 101", "s.txt:1: battery: '101' is not a number from 0 to 100 (usage: "
                            "battery STATE|level PERCENT)"},
      {"battery level low", "s.txt:1: battery: 'low' is not a number from 0 to 100 (usage: "
                            "battery STATE|level PERCENT)"},
      {"thermal hot", "s.txt:1: thermal: 'hot' is not nominal, fair, serious or critical (usage: "
                      "thermal nominal|fair|serious|critical)"},
      {"disk", "s.txt:1: disk: missing full or ok (usage: disk full|ok)"},
      {"disk empty", "s.txt:1: disk: 'empty' is not full or ok (usage: disk full|ok)"},
      {"camera front", "s.txt:1: camera: missing the camera and working, missing or failing "
                       "(usage: camera NAME working|missing|failing)"},
      {"camera back missing", "s.txt:1: camera: 'back' is not front, rear, telephoto or ultrawide "
                              "(usage: camera NAME working|missing|failing)"},
      {"camera rear broken", "s.txt:1: camera: 'broken' is not working, missing or failing "
                             "(usage: camera NAME working|missing|failing)"},
      {"capture", "s.txt:1: capture: missing ok, empty or error (usage: capture ok|empty|error)"},
      {"capture blurred",
       "s.txt:1: capture: 'blurred' is not ok, empty or error (usage: capture ok|empty|error)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The lines are only expected to fail, never to change the device, so this loop needs no reset
    // between rows.
    EXPECT_EQ(commandErrorOf(c.line), c.message);
  }
}

}  // namespace
}  // namespace dvz::simtest
