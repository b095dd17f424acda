// The executable on a terminal of 24 rows and 80 columns, as a person runs it: the screen drawn
// in place at the bottom, the messages and the line being typed below it, and `help` in the
// rows above. What the terminal shows is read back through a terminal emulator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "sim/command_table.h"
#include "support/device_process.h"
#include "support/station_process.h"
#include "support/terminal_process.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kRows = 24, kColumns = 80;
const milliseconds kPatience(20'000);

// The rows below the dashed line, the line being typed aside: the latest messages.
std::vector<std::string> messageRows(const VirtualTerminal& terminal) {
  const int dashes = terminal.rowShowing(std::string(kColumns, '-'));
  std::vector<std::string> rows;
  for (int r = dashes + 1; dashes > 0 && r < terminal.rows(); ++r) rows.push_back(terminal.row(r));
  return rows;
}

std::size_t headings(const std::vector<std::string>& lines) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.find("---- screen at") != std::string::npos;
  }));
}

// The Vibration question comes a second after the first tap on the icon, and the icon goes with
// it: a second tap typed after that second finds nothing to tap, and says so below the screen,
// in one line, while the screen above goes on showing the question.
TEST(TerminalEndToEnd, ACommandThatFailsSaysWhyBelowTheScreenWithoutACopyOfIt) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(port, "M_Vibration#G_Overall Grading#"));
  TerminalProcess process(kRows, kColumns);
  ASSERT_TRUE(process.start({"--virtual-time", "--port", std::to_string(port)}));
  ASSERT_TRUE(process.waitForText("[Manual Tests]", kPatience)) << process.terminal().dump();
  process.type("tap \"Manual Tests\"\r");
  ASSERT_TRUE(process.waitForText("[image vibration120]", kPatience)) << process.terminal().dump();
  process.type("tap \"vibration120\"\r");
  ASSERT_TRUE(process.waitForText("Is the device vibrating?", kPatience))
      << process.terminal().dump();
  process.type("tap \"vibration120\"\r");
  ASSERT_TRUE(process.waitUntil(
      [](const VirtualTerminal& t) {
        const auto rows = messageRows(t);
        return rows.size() >= 2 && rows[rows.size() - 2].rfind("terminal:3: tap", 0) == 0;
      },
      kPatience))
      << process.terminal().dump();
  const VirtualTerminal& seen = process.terminal();
  const std::vector<std::string> messages = messageRows(seen);
  ASSERT_FALSE(messages.empty());
  // The message whole, over two rows: the second indented.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2] + messages.back().substr(1),
            "terminal:3: tap \"vibration120\": nothing titled \"vibration120\" can be tapped "
            "(an alert is in front: only its actions can be tapped)")
      << seen.dump();
  for (const std::string& row : messages) {
    SCOPED_TRACE(row);
    EXPECT_THAT(row, Not(HasSubstr("Is the device vibrating?")));
    EXPECT_THAT(row, Not(HasSubstr("device: brightness")));
    EXPECT_THAT(row, Not(HasSubstr("sound: volume")));
  }
  EXPECT_LT(seen.rowShowing("Is the device vibrating?"), seen.rowShowing(std::string(kColumns, '-')))
      << "the question stays on the screen above";
  // The screen grew and shrank on the way (the start screen, the test's page, the question):
  // one heading is on the terminal, and none of an earlier drawing scrolled up into its history.
  EXPECT_EQ(headings(seen.history()), 1u) << seen.dump();
  EXPECT_EQ(seen.row(kRows), ">");
  process.type("quit\r");
  EXPECT_EQ(process.wait(kPatience), 0) << seen.dump();
  station.finish(milliseconds(5000));
}

// `help` wraps each command's summary under its usage at the terminal's width, and `help NAME`
// shows one command; nothing is cut.
TEST(TerminalEndToEnd, HelpWrapsEachSummaryUnderItsCommandAndHelpNameShowsOne) {
  TerminalProcess process(kRows, kColumns);
  ASSERT_TRUE(process.start({"--virtual-time", "--port", std::to_string(DeviceProcess::freePort())}));
  ASSERT_TRUE(process.waitForText("---- screen at", kPatience)) << process.terminal().dump();
  // From the line "  USAGE" on, the summary's lines joined again.
  auto summaryAfter = [](const std::vector<std::string>& lines, const std::string& usage) {
    const auto at = std::find(lines.begin(), lines.end(), "  " + usage);
    if (at == lines.end()) return std::string("(no line \"  " + usage + "\")");
    std::string joined;
    for (auto line = at + 1; line != lines.end() && line->rfind("      ", 0) == 0; ++line) {
      joined += (joined.empty() ? "" : " ") + line->substr(6);
    }
    return joined;
  };
  const CommandDefinition& tap = *findCommand("tap");
  process.type("help tap\r");
  ASSERT_TRUE(process.waitForText("  " + tap.usage, kPatience)) << process.terminal().dump();
  EXPECT_EQ(summaryAfter(process.terminal().screen(), tap.usage), tap.summary)
      << process.terminal().dump();

  process.type("help\r");
  const CommandDefinition& last = commandTable().back();
  ASSERT_TRUE(process.waitUntil(
      [&](const VirtualTerminal& t) { return summaryAfter(t.history(), last.usage) == last.summary; },
      kPatience))
      << process.terminal().dump();
  const std::vector<std::string> lines = process.terminal().history();
  for (const CommandDefinition& command : commandTable()) {
    SCOPED_TRACE(command.name);
    EXPECT_EQ(summaryAfter(lines, command.usage), command.summary);
  }
  for (const std::string& line : lines) EXPECT_LE(line.size(), std::size_t{kColumns}) << line;

  process.type("help tapp\r");
  ASSERT_TRUE(process.waitForText("help: no command 'tapp'", kPatience))
      << process.terminal().dump();
  process.type("quit\r");
  EXPECT_EQ(process.wait(kPatience), 0) << process.terminal().dump();
}

// Ctrl-C at the terminal, or a signal that ends the process at once, gives the whole terminal
// back with the last drawing left as it was and the cursor on a line of its own below it, where
// the shell goes on; the status is 128 and the signal's number.
TEST(TerminalEndToEnd, CtrlCOrASignalLeavesTheCursorBelowTheLastDrawing) {
  struct Case {
    const char* what;
    std::function<void(TerminalProcess&)> end;
    int status;
  } const cases[] = {
      {"Ctrl-C typed", [](TerminalProcess& p) { p.type("\x03"); }, 128 + SIGINT},
      {"SIGQUIT", [](TerminalProcess& p) { p.signal(SIGQUIT); }, 128 + SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalProcess process(kRows, kColumns);
    ASSERT_TRUE(
        process.start({"--virtual-time", "--port", std::to_string(DeviceProcess::freePort())}));
    ASSERT_TRUE(process.waitForText("[Start Devizevivod]", kPatience))
        << process.terminal().dump();
    c.end(process);
    EXPECT_EQ(process.wait(kPatience), c.status);
    const VirtualTerminal& seen = process.terminal();
    EXPECT_EQ(seen.cursorRow(), kRows) << seen.dump();
    EXPECT_EQ(seen.row(kRows), "") << seen.dump();
    EXPECT_EQ(seen.row(kRows - 1), ">") << "the drawing, one row up";
    EXPECT_EQ(headings(seen.history()), 1u) << seen.dump();
  }
}

}  // namespace
}  // namespace dvz
