#include "sim/terminal_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "support/virtual_terminal.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What is drawn in row `row` by the last drawing that reached it.
std::string rowText(const std::string& out, int row) {
  // Moves the cursor to the first column of the row and erases the line. The last occurrence is
  // the latest drawing.
  const std::string at = "\x1b[" + std::to_string(row) + ";1H\x1b[2K";
  const auto begin = out.rfind(at);
  if (begin == std::string::npos) return "(never drawn)";
  const auto from = begin + at.size();
  // The text ends at the next escape; when there is none, the count is larger than the rest and
  // substr() stops at the end.
  return out.substr(from, out.find('\x1b', from) - from);
}

TEST(TerminalScreenTest, AScreenTooTallIsCutTheLatestMessagesStayAndNoRowWraps) {
  std::ostringstream out;
  // Twelve rows of 24 columns: 2 that scroll, the heading, the cut notice, the rule, 6 messages
  // and the typing line.
  TerminalScreen terminal(out, 12, 24);
  std::string screen;
  for (int i = 1; i <= 20; ++i) screen += "line " + std::to_string(i) + "\n";
  terminal.showScreen("---- screen at 1.000 s ----", screen);
  for (int i = 1; i <= 8; ++i) terminal.addMessage("message " + std::to_string(i));
  terminal.showTyping("tap \"A very long title that does not fit\"");
  const std::string drawn = out.str();
  EXPECT_EQ(rowText(drawn, 12), "> tap \"A very long title") << "cut at the width";
  EXPECT_EQ(rowText(drawn, 11), "message 8");
  EXPECT_EQ(rowText(drawn, 6), "message 3") << "the six latest messages";
  EXPECT_EQ(rowText(drawn, 5), "------------------------");
  EXPECT_EQ(rowText(drawn, 4), "(20 more lines)") << "the screen gives way to what is below it";
  EXPECT_EQ(rowText(drawn, 3), "---- screen at 1.000 s -");
  EXPECT_THAT(drawn, HasSubstr("\x1b[1;2r")) << "two rows still scroll";
  terminal.finish();
  // Scrolling gets the whole screen back and the cursor goes to a new line after the last row.
  EXPECT_THAT(out.str(), HasSubstr("\x1b[r\x1b[12;1H\r\n"));
  const std::size_t length = out.str().size();
  terminal.addMessage("after the end");
  EXPECT_EQ(out.str().size(), length) << "nothing is drawn once the terminal is given back";
  EXPECT_THAT(out.str(), Not(HasSubstr("after the end")));
}

// What a person sees on a terminal of 24 rows: the drawing grows and shrinks as the screens
// change, with the terminal's earlier lines and the application's own lines in the rows above.
TEST(TerminalScreenTest, NothingOfAnEarlierDrawingStaysWhenTheScreenGrowsOrShrinks) {
  std::ostringstream out;
  VirtualTerminal seen(24, 40);
  std::string before;
  for (int i = 1; i <= 23; ++i) before += "before " + std::to_string(i) + "\r\n";
  seen.write(before);  // the cursor on the last row, as after a shell's command
  TerminalScreen terminal(out, 24, 40);
  auto screenOf = [](const std::string& name, int lines) {
    std::string screen;
    for (int i = 1; i <= lines; ++i) screen += name + " line " + std::to_string(i) + "\n";
    return screen;
  };
  auto show = [&](const std::string& heading, const std::string& screen) {
    terminal.showScreen(heading, screen);
    seen.write(std::exchange(out, std::ostringstream()).str());
  };
  auto scroll = [&](const std::string& text) {
    terminal.scrollOut(text);
    seen.write(std::exchange(out, std::ostringstream()).str());
  };
  // All there is to read back, the lines that scrolled off the top included, without blank rows.
  auto written = [&] {
    std::vector<std::string> lines;
    for (const std::string& line : seen.history()) {
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  };
  const struct Step {
    const char* what;
    const char* heading;
    const char* name;
    int lines;
  } steps[] = {
      {"the first drawing", "---- screen at 0.100 s ----", "first", 4},
      {"a taller screen", "---- screen at 0.200 s ----", "tall", 12},
      {"a shorter screen", "---- screen at 0.300 s ----", "short", 1},
      {"taller again", "---- screen at 0.400 s ----", "again", 6},
  };
  std::vector<std::string> scrolled;
  for (int i = 1; i <= 23; ++i) scrolled.push_back("before " + std::to_string(i));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    show(step.heading, screenOf(step.name, step.lines));
    scroll(std::string("after ") + step.name + "\n");
    scrolled.push_back(std::string("after ") + step.name);
    // Read from the top: the lines written to the scrolling part in order, then this drawing
    // alone: its heading, its lines, the dashes and the line being typed.
    std::vector<std::string> expected = scrolled;
    expected.push_back(step.heading);
    for (int i = 1; i <= step.lines; ++i) {
      expected.push_back(std::string(step.name) + " line " + std::to_string(i));
    }
    expected.push_back(std::string(40, '-'));
    expected.push_back(">");
    EXPECT_EQ(written(), expected) << seen.dump();
    EXPECT_EQ(seen.row(24), ">");
  }
}

TEST(TerminalScreenTest, WrappedLinesKeepEveryWordWithinTheWidth) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t columns, firstIndent, indent;
    std::vector<std::string> lines;
  } const cases[] = {
      {"fits", "tap the button", 20, 2, 4, {"  tap the button"}},
      {"at spaces, later lines indented", "one two three four five six", 12, 0, 2,
       {"one two", "  three four", "  five six"}},
      {"a word as long as the line", "abcdefghij klm", 10, 0, 0, {"abcdefghij", "klm"}},
      {"a word longer than a line is cut", "ab cdefghijklmnopq r", 8, 2, 2,
       {"  ab", "  cdefgh", "  ijklmn", "  opq r"}},
      {"characters, not bytes", "\u201cDevizevivod\u201d Would Like", 13, 0, 0,
       {"\u201cDevizevivod\u201d", "Would Like"}},
      {"runs of blanks are one space", "a   b\t\tc", 10, 0, 0, {"a b c"}},
      {"nothing", "  ", 10, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wrapLines(c.text, c.columns, c.firstIndent, c.indent), c.lines);
  }
}

// A message wider than the terminal wraps over rows instead of being cut; when the first row of
// a message no longer fits, the rest of it goes too.
TEST(TerminalScreenTest, AWideMessageWrapsAndGoesWhole) {
  std::ostringstream out;
  VirtualTerminal seen(20, 30);
  TerminalScreen terminal(out, 20, 30);
  terminal.showScreen("---- screen at 1.000 s ----", "line\n");
  terminal.addMessage("terminal:1: tap \"Yes\": nothing titled \"Yes\" can be tapped");
  for (int i = 1; i <= 3; ++i) terminal.addMessage("message " + std::to_string(i));
  seen.write(out.str());
  const int dashes = seen.rowShowing(std::string(30, '-'));
  ASSERT_GT(dashes, 0) << seen.dump();
  EXPECT_EQ(seen.row(dashes + 1), "terminal:1: tap \"Yes\": nothing");
  EXPECT_EQ(seen.row(dashes + 2), "  titled \"Yes\" can be tapped");
  EXPECT_EQ(seen.row(dashes + 3), "message 1");
  terminal.addMessage("message 4");  // six rows: all still fit
  terminal.addMessage("message 5");
  seen.write(std::exchange(out, std::ostringstream()).str());
  EXPECT_EQ(seen.row(seen.rows() - 1), "message 5");
  EXPECT_EQ(seen.row(seen.rows() - 5), "message 1") << seen.dump();
  EXPECT_EQ(seen.row(seen.rows() - 6), std::string(30, '-')) << "no half message" << seen.dump();
}

}  // namespace
}  // namespace dvz
