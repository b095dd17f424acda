#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace dvz {

// The words of `text` on lines of at most `columns` characters (not bytes), the first after
// `firstIndent` spaces and the others after `indent`; a word longer than a line is cut over
// several lines. Runs of blanks become one space.
std::vector<std::string> wrapLines(const std::string& text, std::size_t columns,
                                   std::size_t firstIndent, std::size_t indent);

// The operator's terminal drawn in place. The bottom rows hold the screen (its heading first),
// the latest messages and the line being typed, and are drawn again whenever one of them
// changes; the rows above scroll as usual, for what else is written to the terminal (the
// application's own lines when stdout is the same terminal, the command list of `help`). When the
// drawing grows, the scrolling part moves up with it; when it shrinks, the rows it leaves are
// cleared: nothing of an earlier drawing stays on the terminal. A message wider than the terminal
// is wrapped over several rows, the rows after its first indented; the latest messages show, each
// whole.
class TerminalScreen {
 public:
  static constexpr std::size_t kMessages = 6;

  TerminalScreen(std::ostream& out, int rows, int columns);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void showScreen(const std::string& heading, const std::string& screen);
  void addMessage(const std::string& line);
  void showTyping(const std::string& typed);
  // Text for the scrolling rows above.
  void scrollOut(const std::string& text);
  // Gives the whole terminal back, the cursor below the last drawing.
  void finish();

  int columns() const { return columns_; }

 private:
  struct MessageRow {
    std::string text;
    bool continued;  // a later row of a message wrapped over several
  };

  void draw();

  std::ostream& out_;
  int rows_, columns_;
  std::string heading_, screen_, typed_;
  std::deque<MessageRow> messages_;
  int scrollRows_ = 0;  // the rows of the scrolling part, once set
  bool finished_ = false;
};

}  // namespace dvz
