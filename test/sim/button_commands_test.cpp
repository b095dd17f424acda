// The device's keys and its silent switch: the operator's `press` and `mute` commands, what the
// application hears of them, and the profile's buttons section.
#include "sim/button_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/hardware_keys.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/silent_switch_hardware.h"
#include "sim/command_table.h"
#include "sim/device_profile.h"
#include "sim/screen_text.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::HasSubstr;

// Listens as an application would: one subscription for volume changes and one for screenshots,
// made once per test. What they gather keeps growing, so a test that runs several cases clears
// heard and screenshots before each case.
class ButtonCommandsTest : public SimTest {
 protected:
  // Members are initialised before this body runs, so listener_ already exists here although it is
  // declared further down.
  ButtonCommandsTest() {
    AVAudioSession::sharedInstance()->addObserver(
        listener_, "outputVolume", NSKeyValueObservingOptionNew, nullptr,
        [this](const std::string&, const void*, const NSKeyValueChange& change, void*) {
          // The cast throws unless the change holds exactly a float; a double would not be
          // converted.
          heard.push_back(std::any_cast<float>(change.at(NSKeyValueChangeNewKey)));
        });
    NSNotificationCenter::defaultCenter().addObserver(
        listener_, UIApplicationUserDidTakeScreenshotNotification,
        [this](const NSNotification&) { ++screenshots; });
  }
  // The failure of a command run at once, or none.
  static std::optional<std::string> failureOf(const std::string& line) {
    const auto command = parseCommandLine(line, SourceLine{"s.txt", 1});
    StepOutcome outcome;
    command->step->start(outcome);
    return outcome.failure;
  }

  // Stands for the observer in both registrations; the number it holds is never read.
  std::shared_ptr<int> listener_ = std::make_shared<int>(0);
  std::vector<float> heard;  // every "outputVolume" change the session reported
  int screenshots = 0;
};

// A key press moves the volume by 1/16, or 0.0625: up from 0.5 gives 0.5625, and two presses down
// give 0.4375 and then 0.375. These values are exact in binary, so they can be compared for
// equality. From 0.97 a full step would reach 1.0325, so the volume stops at 1 and that shorter
// change is still reported. Either screenshot pair counts one screenshot and leaves the volume
// alone, even though one of them includes volume-up.
TEST_F(ButtonCommandsTest, VolumeKeysStepTheVolumeBySixteenthsAndTheScreenshotPairsChangeNone) {
  struct Case {
    const char* lines;
    float startVolume;
    float endVolume;
    std::vector<float> heard;
    int screenshots;
  };
  const Case cases[] = {
      {"press volume-up", 0.5f, 0.5625f, {0.5625f}, 0},
      {"press volume-down\npress volume-down", 0.5f, 0.375f, {0.4375f, 0.375f}, 0},
      {"press volume-up\npress volume-down", 0.5f, 0.5f, {0.5625f, 0.5f}, 0},
      // At the top and the bottom a press changes nothing, and nobody hears of it.
      {"press volume-up", 1.0f, 1.0f, {}, 0},
      {"press volume-down", 0.0f, 0.0f, {}, 0},
      {"press volume-up", 0.97f, 1.0f, {1.0f}, 0},
      {"press home+lock", 0.5f, 0.5f, {}, 1},
      {"press lock+volume-up\npress lock+volume-up\npress home+lock", 0.5f, 0.5f, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Both are cleared for each case because the subscriptions outlive it.
    heard.clear();
    screenshots = 0;
    // Written straight to the hardware, which announces nothing: the case that starts at 1.0
    // expects an empty list although the volume was 0.5 before.
    device_.get<AudioHardware>().outputVolume = c.startVolume;
    // The case's text is split into commands, and each is finished before the next begins, so
    // heard keeps the order of the presses.
    for (const auto& command : script(c.lines)) runAtOnce(command.text);
    EXPECT_EQ(AVAudioSession::sharedInstance()->outputVolume(), c.endVolume);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(screenshots, c.screenshots);
  }
}

// Three kinds of device are tried: one with a switch, one with an Action Button and one with
// neither. A command that fails must leave the mode alone, so the rows with a message expect
// silentAfter to be false.
TEST_F(ButtonCommandsTest, TheSwitchAndTheActionButtonWorkOnlyOnTheDevicesThatHaveThem) {
  struct Case {
    // Used only in the trace, to tell which device a failed row belongs to.
    const char* device;
    bool muteSwitch;
    bool actionButton;
    const char* line;
    // No value means that the command is expected to succeed.
    std::optional<std::string> failure;
    bool silentAfter;  // from a device not in silent mode
  };
  const Case cases[] = {
      {"switch", true, false, "mute on", std::nullopt, true},
      {"switch", true, false, "mute off", std::nullopt, false},
      {"switch", true, false, "press action", "the device has no Action Button", false},
      {"Action Button", false, true, "press action", std::nullopt, true},
      {"Action Button", false, true, "mute on",
       "the device has an Action Button instead of a mute switch", false},
      {"neither", false, false, "mute on", "the device has no mute switch", false},
      {"neither", false, false, "press action", "the device has no Action Button", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + ": " + c.line);
    // The values are muteSwitch, actionButton and silent, in that order. Setting silent to false
    // for each row keeps one row's result from passing for the next one's.
    device_.get<SilentSwitchHardware>() = {c.muteSwitch, c.actionButton, false};
    EXPECT_EQ(failureOf(c.line), c.failure);
    EXPECT_EQ(device_.get<SilentSwitchHardware>().silent, c.silentAfter);
  }
  // Each press and hold of the Action Button toggles the mode.
  device_.get<SilentSwitchHardware>() = {false, true, false};
  // Three presses from false give true, false, true, so a button that could only switch silent
  // mode on would fail at the second.
  for (bool expected : {true, false, true}) {
    runAtOnce("press action");
    EXPECT_EQ(device_.get<SilentSwitchHardware>().silent, expected);
  }
  // The switch stays where it is put.
  device_.get<SilentSwitchHardware>() = {true, false, false};
  // The second "mute on" is the point: if the switch toggled like the Action Button, it would turn
  // silent mode off again.
  runAtOnce("mute on");
  runAtOnce("mute on");
  EXPECT_TRUE(device_.get<SilentSwitchHardware>().silent);
}

// The sound line is matched together with its line breaks, so extra text at its end would fail the
// test. What follows the volume depends on the device: the switch's position, the silent mode
// under an Action Button, or nothing.
TEST_F(ButtonCommandsTest, TheScreenShowsTheVolumeAndWhereTheSwitchIs) {
  launchTinyApp();
  EXPECT_THAT(operatorScreen(), HasSubstr("\nsound: volume 0.50, mute switch off\n"));
  // One step up makes 0.5625, which the screen shows with two decimals as 0.56.
  runAtOnce("press volume-up");
  runAtOnce("mute on");
  EXPECT_THAT(operatorScreen(), HasSubstr("\nsound: volume 0.56, mute switch on\n"));
  // Exchanges the switch for an Action Button and clears silent mode, so the single press below
  // turns it on. The volume is kept in AudioHardware and stays at 0.56.
  device_.get<SilentSwitchHardware>() = {false, true, false};
  runAtOnce("press action");
  EXPECT_THAT(operatorScreen(), HasSubstr("\nsound: volume 0.56, silent mode on\n"));
  device_.get<SilentSwitchHardware>() = {false, false, false};
  // One step down from 0.5625 is 0.50 again, and the line now ends right after the number.
  runAtOnce("press volume-down");
  EXPECT_THAT(operatorScreen(), HasSubstr("\nsound: volume 0.50\n"));
}

// The command has two forms, told apart by the first argument. A bare key name takes nothing after
// it, so "volume-up 2" has too many arguments, while the same name in quotes is a text on the
// screen and needs a force. A word that is no key is read as a coordinate, hence the complaint
// that 'volume' is not a number.
TEST_F(ButtonCommandsTest, PressTakesAKeyOrAPointAndBadLinesSayWhatIsWrong) {
  const std::string help = commandsHelp();
  EXPECT_THAT(help, HasSubstr("  press KEY | POINT FORCE [MS] "));
  for (const char* key : {"volume-up", "volume-down", "home+lock", "lock+volume-up", "action"}) {
    EXPECT_THAT(help, HasSubstr(key));
  }
  EXPECT_THAT(help, HasSubstr("  mute on|off "));
  // The point is 10 20 and the force is 1; the optional time is left out.
  EXPECT_EQ(commandErrorOf("press 10 20 1"), "(no error)");
  EXPECT_EQ(commandErrorOf("press \"volume-up\" 1"), "(no error)") << "a text on the screen";
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"press volume-up 2", "too many arguments"},
      {"press volume", "'volume' is not a number"},
      {"mute", "on or off"},
      {"mute silent", "'silent' is not on or off"},
      {"mute on off", "too many arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string error = commandErrorOf(c.line);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // error begins with the script's name and line.
    EXPECT_EQ(error.rfind("s.txt:1: ", 0), 0u) << error;
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

// Without a buttons section the device has a mute switch and is not silent. Asking for an Action
// Button alone removes that default switch, whereas asking for both in so many words is an error.
TEST_F(ButtonCommandsTest, TheProfileSaysWhichSwitchTheDeviceHasAndWhetherItStartsSilent) {
  struct Case {
    const char* text;
    SilentSwitchHardware expected;
  };
  const Case cases[] = {
      {R"({})", {true, false, false}},
      {R"({"buttons": {"silentMode": true}})", {true, false, true}},
      // The Action Button takes the switch's place.
      {R"({"buttons": {"actionButton": true}})", {false, true, false}},
      {R"({"buttons": {"muteSwitch": false}})", {false, false, false}},
      {R"({"buttons": {"muteSwitch": false, "actionButton": true, "silentMode": true}})",
       {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without the reset, a key that a text leaves out could show the previous case's value instead
    // of the default.
    resetDevice();
    applyProfile(parseProfile(c.text, "p.json"));
    const SilentSwitchHardware& now = device_.get<SilentSwitchHardware>();
    // The fields are compared one by one, so a failure names the one that is wrong.
    EXPECT_EQ(now.muteSwitch, c.expected.muteSwitch);
    EXPECT_EQ(now.actionButton, c.expected.actionButton);
    EXPECT_EQ(now.silent, c.expected.silent);
  }
  // Turns a SimError into its text and a successful parse into "(no error)", so a profile that is
  // wrongly accepted shows up as a plain mismatch. Other exceptions pass through and fail the
  // test.
  const auto errorOf = [](const char* text) -> std::string {
    try {
      parseProfile(text, "p.json");
    } catch (const SimError& e) {
      return e.what();
    }
    return "(no error)";
  };
  EXPECT_EQ(errorOf(R"({"buttons": {"muteSwitch": true, "actionButton": true}})"),
            "p.json: 'buttons.actionButton': a device with an Action Button has no mute switch");
  EXPECT_EQ(errorOf(R"({"buttons": {"homeButton": true}})"),
            "p.json: unknown key 'buttons.homeButton'");
}

}  // namespace
}  // namespace dvz::simtest
