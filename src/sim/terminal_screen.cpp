/*
 * Keeps a block at the foot of a terminal up to date with escape sequences while other output
 * scrolls above it. Each setter stores its part and calls draw(), which rebuilds the whole block.
 * scrollRows_ links the two areas: it is 0 until the first drawing, and scrollOut() and finish()
 * go by it.
 */
#include "sim/terminal_screen.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace dvz {
namespace {

// At most `columns` characters (not bytes: texts hold curly quotes), so that no row wraps.
std::string fitted(const std::string& line, int columns) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
    // Cuts just before the first character too many, so a character of several bytes stays whole:
    // with 3 columns, "abcd" stops at "d" and gives "abc".
    if (chars++ == static_cast<std::size_t>(columns)) return line.substr(0, i);
  }
  return line;
}

std::string moveTo(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

}  // namespace

TerminalScreen::TerminalScreen(std::ostream& out, int rows, int columns)
    : out_(out), rows_(std::max(rows, 6)), columns_(std::max(columns, 20)) {}

TerminalScreen::~TerminalScreen() { finish(); }

void TerminalScreen::showScreen(const std::string& heading, const std::string& screen) {
  heading_ = heading;
  screen_ = screen;
  draw();
}

void TerminalScreen::addMessage(const std::string& line) {
  std::istringstream in(line);
  // Each entry takes one row in draw(), so a message of two lines becomes two entries and counts
  // twice towards kMessages.
  for (std::string part; std::getline(in, part);) messages_.push_back(part);
  while (messages_.size() > kMessages) messages_.pop_front();
  draw();
}

void TerminalScreen::showTyping(const std::string& typed) {
  typed_ = typed;
  draw();
}

void TerminalScreen::scrollOut(const std::string& text) {
  if (scrollRows_ == 0) {
    out_ << text << std::flush;
    return;
  }
  // The cursor rests in the scrolling part between drawings.
  std::string lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines += fitted(line, columns_) + "\r\n";
  out_ << lines << std::flush;
}

void TerminalScreen::draw() {
  // After finish() the terminal is no longer ours to draw on; the setters still store their
  // values.
  if (finished_) return;
  std::vector<std::string> lines;
  lines.push_back(heading_);
  std::istringstream in(screen_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::string> below;
  below.push_back(std::string(static_cast<std::size_t>(columns_), '-'));
  for (const auto& m : messages_) below.push_back(m);
  below.push_back("> " + typed_);
  // Two rows at least stay for scrolling; a screen too tall loses its last lines.
  const std::size_t room = static_cast<std::size_t>(rows_ - 2);
  if (lines.size() + below.size() > room) {
    // One row is kept for the note. With 24 rows, 31 lines and 4 below: room is 22, keep 17, cut
    // 14, and the block takes 22 rows, leaving 2 to scroll.
    const std::size_t keep = room > below.size() + 1 ? room - below.size() - 1 : 1;
    const std::size_t cut = lines.size() - keep;
    lines.resize(keep);
    lines.push_back("(" + std::to_string(cut) + " more lines)");
  }
  lines.insert(lines.end(), below.begin(), below.end());
  const int top = rows_ - static_cast<int>(lines.size());
  std::string frame;
  if (top != scrollRows_) {
    // Setting the scrolling part moves the cursor home: put it back at that part's foot.
    frame += "\x1b[1;" + std::to_string(top) + "r" + moveTo(top) + "\x1b" "7";
    scrollRows_ = top;
  } else {
    // Saves the cursor where the scrolled text left it, so that later output goes on from there
    // once the frame's end restores it.
    frame += "\x1b" "7";
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The row is cleared first, or the end of a longer old line would remain.
    frame += moveTo(top + 1 + static_cast<int>(i)) + "\x1b[2K" + fitted(lines[i], columns_);
  }
  frame += "\x1b" "8";
  out_ << frame << std::flush;
}

void TerminalScreen::finish() {
  if (finished_ || scrollRows_ == 0) {
    finished_ = true;
    return;
  }
  finished_ = true;
  // Resetting the scrolling part also moves the cursor home, so the move to the last row must come
  // after it.
  out_ << "\x1b[r" << moveTo(rows_) << "\r\n" << std::flush;
}

}  // namespace dvz
