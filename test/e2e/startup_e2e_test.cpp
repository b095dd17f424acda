// The start-up through the real executable on real time, tried as a new user would: no station,
// the built-in device, the start screen after the progress bar, its button going on to the
// permission prompts; and the one clear error a bad profile or script gets instead.
//
// Every test passes `--port` with a free port (the host link's port is a setting, not a different
// start) so that the tests can run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/device_process.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr const char* kStartButton = "[Start Devizevivod]";
constexpr const char* kTapStart = "tap \"Start Devizevivod\"";

// The prompts the built-in device's user allows, in the order the chain asks.
constexpr const char* kPrompts[] = {
    "permission prompt \u201CDevizevivod\u201D Would Like to Access Your Motion & Fitness "
    "Activity: Allow",
    "permission prompt Allow \u201CDevizevivod\u201D to use your location?: Allow",
    "permission prompt \u201CDevizevivod\u201D Would Like to Access the Camera: Allow",
    "permission prompt \u201CDevizevivod\u201D Would Like to Access the Microphone: Allow",
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

std::vector<std::string> startArguments(bool throughScript, DeviceProcess& device) {
  std::vector<std::string> arguments = {"--port", std::to_string(DeviceProcess::freePort())};
  if (throughScript) {
    arguments.push_back("--script");
    arguments.push_back(device.tempFile("wait \"Start Devizevivod\" 20000\n" +
                                        std::string(kTapStart) + "\n"));
  }
  return arguments;
}

class StartUpEndToEnd : public ::testing::TestWithParam<bool> {
 protected:
  DeviceProcess device_;
};

TEST_P(StartUpEndToEnd, TheStartScreenComesAfterAboutFourSecondsAndItsButtonAsksThePermissions) {
  const bool throughScript = GetParam();
  const auto started = steady_clock::now();
  ASSERT_TRUE(device_.start(startArguments(throughScript, device_)));

  // The bar runs for about 4 s; a slow machine may show the screen late, never early.
  ASSERT_TRUE(device_.waitForStderr(kStartButton, milliseconds(15000))) << device_.stderrText();
  const auto shownAfter = steady_clock::now() - started;
  EXPECT_GE(shownAfter, milliseconds(3500)) << device_.stderrText();
  EXPECT_LE(shownAfter, milliseconds(8000)) << device_.stderrText();
  EXPECT_TRUE(device_.waitForStderr("Starting QuellMar Devezo Devizevivod", milliseconds(0)));

  if (!throughScript) {
    ASSERT_TRUE(device_.typeLine(kTapStart));
  }
  ASSERT_TRUE(device_.waitForStderr(kPrompts[3], milliseconds(10000))) << device_.stderrText();
  const std::vector<std::string> shown = lines(device_.stderrText());
  const auto button = std::find(shown.begin(), shown.end(), kStartButton);
  auto at = button;
  for (const char* prompt : kPrompts) {
    SCOPED_TRACE(prompt);
    at = std::find(at, shown.end(), prompt);
    ASSERT_NE(at, shown.end()) << "after the start screen, in this order:\n"
                               << device_.stderrText();
  }
  EXPECT_EQ(std::count(button, shown.end(), kPrompts[0]), 1);

  // The chain hands the built-in list on: the runner's screen says the automatic tests began.
  EXPECT_TRUE(device_.waitForStderr("Automatic tests started", milliseconds(5000)))
      << device_.stderrText();
  EXPECT_TRUE(device_.waitForStderr("Please wait...", milliseconds(0)));
  EXPECT_TRUE(device_.running()) << device_.stderrText();
}

INSTANTIATE_TEST_SUITE_P(TerminalAndScript, StartUpEndToEnd, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "ThroughScript" : "TypedAtTheTerminal";
                         });

// A profile or script the executable cannot use: what goes in, and what the one error line says.
struct BadInput {
  const char* name;
  const char* profile;  // nullptr: no --device; "" with `missing`: a file that is not there
  const char* script;
  bool missing;         // the file (the script if given, else the profile) does not exist
  const char* where;    // what follows the file's name: ":LINE:" or ": " before a key
  std::vector<std::string> said;
};

TEST(StartUpErrorsEndToEnd, ABadProfileOrScriptGetsOneErrorNamingFileLineAndFaultAndExitStatusTwo) {
  const BadInput cases[] = {
      {"bad value in the profile", "{\n  \"screen\": { \"width\": \"wide\" }\n}\n", nullptr,
       false, ": ",
       {"'screen.width'", "must be a number", "\"wide\""}},
      {"bad name in the profile",
       "{\n  \"permissions\": { \"camera\": { \"status\": \"maybe\" } }\n}\n", nullptr, false, ": ",
       {"'permissions.camera.status'", "must be one of", "\"maybe\""}},
      {"unknown key in the profile", "{\n  \"screen\": { \"width\": 390, \"depth\": 3 }\n}\n",
       nullptr, false, ": ", {"unknown key 'screen.depth'"}},
      {"syntax error in the profile",
       "{\n  \"model\": \"iPhone8,4\",\n  \"screen\": { \"width\": 390, }\n}\n", nullptr,
       false, ":3:",
       {"syntax error"}},
      {"missing profile", "", nullptr, true, ": ", {"cannot open the device profile"}},
      {"unknown command in the script", nullptr,
       "wait \"Start Devizevivod\" 10000\n# the next line is not a command\nfrobnicate 3\n",
       false, ":3:",
       {"unknown command 'frobnicate'"}},
      {"bad value in the script", nullptr, "# start\nsleep soon\n", false, ":2:",
       {"sleep", "'soon'"}},
      {"unterminated text in the script", nullptr, "tap \"Start Devizevivod\n", false, ":1:",
       {"closing double quote"}},
      {"missing script", nullptr, "", true, ": ", {"cannot open the script"}},
      {"bad profile and bad script", "{\n  \"screen\": { \"width\": \"wide\" }\n}\n",
       "frobnicate\n", false, ": ", {"'screen.width'"}},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceProcess device;
    std::vector<std::string> arguments = {"--port", std::to_string(DeviceProcess::freePort())};
    std::string named;  // the file the error is about
    if (c.profile) {
      named = device.tempFile(c.profile) + (c.missing && !c.script ? ".absent.json" : "");
      arguments.insert(arguments.end(), {"--device", named});
    }
    if (c.script) {
      const std::string path = device.tempFile(c.script) + (c.missing ? ".absent.txt" : "");
      arguments.insert(arguments.end(), {"--script", path});
      if (!c.profile) named = path;
    }
    ASSERT_TRUE(device.start(arguments));

    EXPECT_EQ(device.wait(milliseconds(3000)), 2) << device.stderrText();
    const std::string error = device.stderrText();
    ASSERT_EQ(lines(error).size(), 1u) << error;
    EXPECT_EQ(error.rfind(named + c.where, 0), 0u) << error;
    for (const std::string& fragment : c.said) {
      EXPECT_NE(error.find(fragment), std::string::npos)
          << "missing: " << fragment << "\n" << error;
    }
    EXPECT_EQ(device.stdoutText(), "");  // nothing started: not even applicationDidBecomeActive
  }
}

}  // namespace
}  // namespace dvz
