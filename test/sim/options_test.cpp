/*
 * Checks the command-line parser through the three things it returns: the options, an optional
 * exit status and a text. No status means the program should go on with the options; 0 comes with
 * the usage text and 2 with a message on what is wrong. Tables of argument lists cover the
 * accepted and the refused forms.
 */
#include "sim/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(OptionsTest, EachOptionLandsInTheStruct) {
  struct Case {
    std::vector<std::string> args;
    // An empty value means that the option was not given.
    std::optional<std::string> device, script;
    bool virtualTime;
    int port;
    // Has a default so that only the row that uses it needs to name it.
    bool log = false;
  };
  // A value may follow its option as the next argument or after an equals sign. When an option is
  // repeated the last one wins, whatever the form: --port=65535 and then --port 1 gives 1. The
  // port is 2345 if none is given.
  const Case cases[] = {
      {{}, {}, {}, false, 2345},
      {{"--device", "ipad.json"}, "ipad.json", {}, false, 2345},
      {{"--device=ipad.json", "--script=run.txt"}, "ipad.json", "run.txt", false, 2345},
      {{"--script", "run.txt", "--virtual-time"}, {}, "run.txt", true, 2345},
      {{"--port", "4000"}, {}, {}, false, 4000},
      {{"--port=65535", "--port", "1"}, {}, {}, false, 1},
      {{"--device", "a.json", "--device", "b.json"}, "b.json", {}, false, 2345},
      {{"--log", "--virtual-time"}, {}, {}, true, 2345, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParsedOptions parsed = parseOptions(c.args);
    EXPECT_FALSE(parsed.exitStatus.has_value()) << parsed.text;
    EXPECT_EQ(parsed.options.deviceFile, c.device);
    EXPECT_EQ(parsed.options.scriptFile, c.script);
    EXPECT_EQ(parsed.options.virtualTime, c.virtualTime);
    EXPECT_EQ(parsed.options.port, c.port);
    EXPECT_EQ(parsed.options.log, c.log);
  }
}

TEST(OptionsTest, ABadCommandLineGetsItsMessageAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // An option is never taken as the file name of the one before it, and an empty value counts as
  // missing. The port is tried just outside its range, at 0 and 65536, and 80a is refused as a
  // whole instead of being read as 80.
  const Case cases[] = {
      {{"--devise", "a.json"}, "unknown option '--devise'"},
      {{"-d"}, "unknown option '-d'"},
      {{"ipad.json"}, "unexpected argument 'ipad.json'"},
      {{"--device"}, "--device needs a file name"},
      {{"--device="}, "--device needs a file name"},
      {{"--script", "--virtual-time"},
       "--script needs a file name, not the option '--virtual-time'"},
      {{"--port"}, "--port needs a port number"},
      {{"--port", "0"}, "--port needs a port number from 1 to 65535, not '0'"},
      {{"--port", "65536"}, "--port needs a port number from 1 to 65535, not '65536'"},
      {{"--port", "80a"}, "--port needs a port number from 1 to 65535, not '80a'"},
      {{"--port=-1"}, "--port needs a port number from 1 to 65535, not '-1'"},
      {{"--virtual-time=yes"}, "--virtual-time takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ParsedOptions parsed = parseOptions(c.args);
    EXPECT_EQ(parsed.exitStatus, 2);
    EXPECT_EQ(parsed.text, std::string("devizevivod: ") + c.message + " (try --help)\n");
  }
}

TEST(OptionsTest, HelpEndsTheCommandLineWithTheUsageAndStatus0) {
  // The first entry is the program's name and is not parsed. Parsing stops at --help, so the
  // unknown option after it raises no error.
  const char* argv[] = {"devizevivod", "--virtual-time", "--help", "--bogus"};
  const ParsedOptions parsed = parseOptions(4, argv);
  EXPECT_EQ(parsed.exitStatus, 0);
  EXPECT_EQ(parsed.text, usageText());
  for (const char* part : {"--device FILE", "--script FILE", "--virtual-time", "--port N", "--log",
                           "--help", "wait \"TEXT\" [MS]", "answer allow|deny", "Exit status"}) {
    EXPECT_THAT(parsed.text, HasSubstr(part));
  }
}

}  // namespace
}  // namespace dvz
