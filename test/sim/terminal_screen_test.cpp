/*
 * Reads back what TerminalScreen draws on a small terminal: the output goes to a string, and
 * rowText() picks a row's latest text out of its escape sequences.
 */
#include "sim/terminal_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace
}  // namespace dvz
