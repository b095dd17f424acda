/*
 * Runs the script commands that change the simulated radios and sensors, and checks both the
 * hardware they leave and what the application's own objects notice. A line is parsed, its step is
 * started, and the outcome is read at once, because these commands need no later task. Delegates
 * of NFC sessions do hear in a later task, so those tests advance the clock, often by 0 ms, before
 * they look at what was heard. Sessions that end in different ways, monitoring that is switched
 * off and lines that do not parse are covered as well.
 */
#include "sim/radio_commands.h"

#include <gtest/gtest.h>

#include "hardware_text.h"
#include "platform/radios/nfc_hardware.h"
#include "platform/radios/nfc_reader_session.h"
#include "sim_fixture.h"
#include "support/step_outcome.h"

namespace dvz::simtest {
namespace {

class RadioCommandsTest : public SimTest {
 protected:
  // Parses the line as a script would and runs it; these commands end as they start. The
  // failure, if the step failed.
  static std::optional<std::string> run(const std::string& line) {
    const auto command = parseCommandLine(line, SourceLine{"s.txt", 1});
    EXPECT_TRUE(command.has_value());
    // The function returns a value, so a fatal assertion cannot be used here; the early return
    // keeps the missing command from being dereferenced.
    if (!command) return "no command";
    StepOutcome outcome;
    command->step->start(outcome);
    EXPECT_TRUE(outcome.ended || outcome.failure) << line;
    return outcome.failure;
  }
};

TEST_F(RadioCommandsTest, EachCommandLeavesTheHardwareItNames) {
  struct Case {
    const char* lines;  // run one after another on a fresh device
    const char* service;
    const char* expected;
  };
  // Later lines build on what earlier ones left. Bluetooth's power, support and permission are
  // separate: off and then unsupported shows both, while on restores all three. The bare word none
  // empties the list of peripherals, whereas "none" in quotes adds one of that name. A name
  // already in range is not added twice: Tag, Watch, Tag leaves Tag, Watch.
  const Case cases[] = {
      {"wifi off", "wifi", "not joined"},
      {"wifi off\nwifi join \"Cafe Corner\" \"12:34:56:78:9a:bc\"", "wifi",
       "joined Cafe Corner at 12:34:56:78:9a:bc"},
      {"rotate portrait", "gravity", "0 -1 0 / 0 -1 0"},
      {"rotate upside-down", "gravity", "0 1 0 / 0 1 0"},
      {"rotate landscape-left", "gravity", "-1 0 0 / -1 0 0"},
      {"rotate landscape-right", "gravity", "1 0 0 / 1 0 0"},
      {"rotate face-down", "gravity", "0 0 1 / 0 0 1"},
      {"rotate face-down\nrotate face-up", "gravity", "0 0 -1 / 0 0 -1"},
      {"proximity near", "proximity", "sensor, near"},
      {"proximity near\nproximity far", "proximity", "sensor, far"},
      {"bluetooth off", "bluetooth", "low energy, off, allowedAlways; Devezo Bench Beacon"},
      {"bluetooth unauthorized", "bluetooth", "low energy, on, denied; Devezo Bench Beacon"},
      {"bluetooth off\nbluetooth unsupported", "bluetooth",
       "no low energy, off, allowedAlways; Devezo Bench Beacon"},
      {"bluetooth unsupported\nbluetooth unauthorized\nbluetooth on", "bluetooth",
       "low energy, on, allowedAlways; Devezo Bench Beacon"},
      {"peripheral none", "bluetooth", "low energy, on, allowedAlways; nothing in range"},
      {"peripheral none\nperipheral \"Tag\"\nperipheral Watch\nperipheral \"Tag\"", "bluetooth",
       "low energy, on, allowedAlways; Tag, Watch"},
      {"peripheral \"none\"", "bluetooth", "low energy, on, allowedAlways; Devezo Bench Beacon, none"},
      {"biometry not-enrolled", "biometrics", "not enrolled"},
      {"biometry not-enrolled\nbiometry enrolled", "biometrics", "enrolled"},
      {"biometry match", "biometrics", "enrolled, an answer ahead"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // Without this a case would start from the hardware the previous one left.
    resetDevice();
    // script() splits the text into commands, and run() then parses each one's text again by
    // itself.
    for (const auto& command : script(c.lines)) EXPECT_EQ(run(command.text), std::nullopt);
    EXPECT_EQ(hardwareText(c.service), c.expected);
  }
}

// A polled stream keeps the sample it has until the next one: turning the device gives one.
TEST_F(RadioCommandsTest, TurningTheDeviceReachesRunningStreamsAtOnce) {
  CMMotionManager manager;
  manager.startAccelerometerUpdates();
  manager.startDeviceMotionUpdates();
  // Long enough for both streams to have a first sample; the assertion below guards the
  // dereferences that follow.
  advanceMs(20);
  ASSERT_TRUE(manager.accelerometerData() && manager.deviceMotion());
  EXPECT_EQ(manager.deviceMotion()->gravity, (CMAcceleration{0, 0, -1}));
  // No time is advanced before the checks, so the new values can only come from the command itself
  // and not from the next regular sample.
  run("rotate landscape-right");
  EXPECT_EQ(manager.accelerometerData()->acceleration, (CMAcceleration{1, 0, 0}));
  EXPECT_EQ(manager.deviceMotion()->gravity, (CMAcceleration{1, 0, 0}));
  // Stops one of the two streams: the accelerometer follows the next turn, while the device motion
  // keeps its last sample.
  manager.stopDeviceMotionUpdates();
  run("rotate portrait");
  EXPECT_EQ(manager.accelerometerData()->acceleration, (CMAcceleration{0, -1, 0}));
  EXPECT_EQ(manager.deviceMotion()->gravity, (CMAcceleration{1, 0, 0})) << "a stopped stream";
}

// Writes down each delegate call as a short text in the order of arrival, so that a test can
// compare the whole sequence, including calls that should not have come.
class Reader : public NFCNDEFReaderSessionDelegate {
 public:
  std::vector<std::string> heard;
  void readerSessionDidBecomeActive(NFCNDEFReaderSession&) override { heard.push_back("active"); }
  void readerSession_didDetectNDEFs(NFCNDEFReaderSession&,
                                    const std::vector<NFCNDEFMessage>& messages) override {
    heard.push_back("tag " + messages.at(0).records.at(0).text);
  }
  void readerSession_didInvalidateWithError(NFCNDEFReaderSession&, const NSError& error) override {
    heard.push_back("end " + std::to_string(error.code) + " " + error.localizedDescription);
  }
};

TEST_F(RadioCommandsTest, TheNFCCommandsActOnTheScanningSession) {
  auto reader = std::make_shared<Reader>();
  // Fails and is not kept for later: "early" does not turn up in what the session below hears.
  EXPECT_EQ(run("nfc tag \"early\""), "no NFC reader session is scanning");
  // The last argument ends the session after its first read, which is where the error 204 below
  // comes from.
  auto session = std::make_shared<NFCNDEFReaderSession>(reader, nullptr, true);
  session->setAlertMessage("Hold it here");
  session->beginSession();
  EXPECT_TRUE(reader->heard.empty()) << "the delegate hears in a later task";
  EXPECT_EQ(NFCHardware::sheetText(), "Hold it here");
  // Runs the tasks that are due without moving the clock, which delivers "active".
  advanceMs(0);
  // The session is over and its sheet is gone as soon as the command returns; the delegate hears
  // of the tag and of the end in the next task.
  EXPECT_EQ(run("nfc tag \"hello\""), std::nullopt);
  EXPECT_FALSE(session->isReady());
  EXPECT_EQ(NFCHardware::sheetText(), std::nullopt);
  EXPECT_EQ(run("nfc cancel"), "no NFC reader session is scanning");
  advanceMs(0);
  EXPECT_EQ(reader->heard,
            (std::vector<std::string>{"active", "tag hello", "end 204 First NDEF tag read"}));

  session->beginSession();  // an ended session never begins again
  // Each pass needs a new session. It would be refused as busy if the ended one above had begun to
  // scan again.
  for (const char* line : {"nfc cancel", "nfc error"}) {
    SCOPED_TRACE(line);
    reader->heard.clear();
    auto next = std::make_shared<NFCNDEFReaderSession>(reader, nullptr, true);
    next->beginSession();
    // Ends the session before its delegate has heard anything. "active" must still arrive first,
    // followed by the end.
    EXPECT_EQ(run(line), std::nullopt);
    advanceMs(0);
    EXPECT_EQ(reader->heard.size(), 2u);
    EXPECT_EQ(reader->heard.at(0), "active");
  }
  // The list is cleared at the start of each pass, so this is the result of the last one, nfc
  // error.
  EXPECT_EQ(reader->heard.at(1), "end 202 Session invalidated unexpectedly");
}

TEST_F(RadioCommandsTest, ASessionEndsOnceWhateverEndsIt) {
  auto reader = std::make_shared<Reader>();
  auto first = std::make_shared<NFCNDEFReaderSession>(reader, nullptr, true);
  first->beginSession();
  // A second session while one scans is busy; the first scans on.
  auto second = std::make_shared<NFCNDEFReaderSession>(reader, nullptr, true);
  // The refused session hears no "active", only its end with code 203. Both sessions share the
  // reader, so the single "active" belongs to the first.
  second->beginSession();
  advanceMs(0);
  EXPECT_EQ(reader->heard,
            (std::vector<std::string>{"active", "end 203 System resource unavailable"}));
  EXPECT_TRUE(first->isReady());
  first->invalidateSession();
  // The second call must do nothing: the reader hears one end and the hardware counts one
  // invalidation.
  first->invalidateSession();
  // Also passes the 60 s limit of the first session, which must not report a timeout after it has
  // already ended.
  advanceMs(60'000);
  EXPECT_EQ(reader->heard.back(), "end 200 Session invalidated by user");
  EXPECT_EQ(reader->heard.size(), 3u);
  EXPECT_EQ(simulatedHardware<NFCHardware>().sessionsInvalidatedByApplication, 1);

  // Left alone, the system ends it after 60 s; a session whose delegate is gone ends silently.
  reader->heard.clear();
  auto third = std::make_shared<NFCNDEFReaderSession>(reader, nullptr, true);
  third->beginSession();
  // The limit counts from beginSession(), so 59,999 ms is the last moment at which the session
  // still scans.
  advanceMs(59'999);
  EXPECT_EQ(reader->heard, std::vector<std::string>{"active"});
  advanceMs(1);
  EXPECT_EQ(reader->heard.back(), "end 201 Session timeout");
  auto orphan = std::make_shared<NFCNDEFReaderSession>(std::make_shared<Reader>(), nullptr, true);
  orphan->beginSession();
  // The test lets go of the session, yet the command after this still finds it: a scanning session
  // does not depend on the application holding it.
  orphan.reset();
  EXPECT_EQ(run("nfc cancel"), std::nullopt);
  advanceMs(0);
}

TEST_F(RadioCommandsTest, ProximityReportsOnlyWhileMonitoringIsOn) {
  int reports = 0;
  auto observer = std::make_shared<int>(0);
  NSNotificationCenter::defaultCenter().addObserver(
      observer, UIDeviceProximityStateDidChangeNotification, [&](const NSNotification&) {
        ++reports;
      });
  UIDevice& device = UIDevice::currentDevice();
  // The sensor notes the object although nobody monitors it. The state reads false until
  // monitoring is switched on and then shows it straight away.
  run("proximity near");
  EXPECT_FALSE(device.proximityState());
  device.setProximityMonitoringEnabled(true);
  EXPECT_TRUE(device.proximityState()) << "an object already near";
  // Far, far, near gives two reports: the repeated far changes nothing and is not reported.
  run("proximity far");
  run("proximity far");
  run("proximity near");
  EXPECT_EQ(reports, 2);
  device.setProximityMonitoringEnabled(false);
  run("proximity far");
  EXPECT_EQ(reports, 2);

  // Without a sensor the request still reaches the hardware, as the third recorded call shows, but
  // the property stays false. An application can read it back to learn that there is no sensor.
  simulatedHardware<UIDeviceHardware>().hasProximitySensor = false;
  device.setProximityMonitoringEnabled(true);
  EXPECT_FALSE(device.isProximityMonitoringEnabled());
  EXPECT_EQ(simulatedHardware<UIDeviceHardware>().proximityMonitoringCalls,
            (std::vector<bool>{true, false, true}));
}

TEST_F(RadioCommandsTest, ABadLineSaysWhatTheCommandTakes) {
  // Each message names the source line and the command, then what is missing or which word does
  // not fit, and ends with the usage. A line that stops too early, such as wifi join "Cafe", is
  // told all that this form needs and not only the part left out.
  const std::pair<const char*, const char*> cases[] = {
      {"wifi", "s.txt:1: wifi: missing join \"NAME\" \"ADDRESS\", or off (usage: wifi join "
               "\"NAME\" \"ADDRESS\" | wifi off)"},
      {"wifi join \"Cafe\"",
       "s.txt:1: wifi: missing join, the network's name and its access point's address (usage: "
       "wifi join \"NAME\" \"ADDRESS\" | wifi off)"},
      {"wifi on", "s.txt:1: wifi: 'on' is not join or off (usage: wifi join \"NAME\" "
                  "\"ADDRESS\" | wifi off)"},
      {"rotate sideways",
       "s.txt:1: rotate: 'sideways' is not portrait, upside-down, landscape-left, "
       "landscape-right, face-up or face-down (usage: rotate ORIENTATION)"},
      {"proximity", "s.txt:1: proximity: missing near or far (usage: proximity near|far)"},
      {"nfc tag", "s.txt:1: nfc: missing tag and the tag's text (usage: nfc tag \"TEXT\" | nfc "
                  "error | nfc cancel)"},
      {"nfc read", "s.txt:1: nfc: 'read' is not tag, error or cancel (usage: nfc tag \"TEXT\" | "
                   "nfc error | nfc cancel)"},
      {"bluetooth", "s.txt:1: bluetooth: missing on, off, unauthorized or unsupported (usage: "
                    "bluetooth on|off|unauthorized|unsupported)"},
      {"bluetooth dim", "s.txt:1: bluetooth: 'dim' is not on, off, unauthorized or unsupported "
                        "(usage: bluetooth on|off|unauthorized|unsupported)"},
      {"peripheral", "s.txt:1: peripheral: missing the peripheral's name in double quotes, or "
                     "none (usage: peripheral \"NAME\" | peripheral none)"},
      {"biometry yes", "s.txt:1: biometry: 'yes' is not match, no-match, cancel, enrolled or "
                       "not-enrolled (usage: biometry match|no-match|cancel|enrolled|not-enrolled)"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(commandErrorOf(line), message);
  }
}

}  // namespace
}  // namespace dvz::simtest
