#include "sim/terminal_screen.h"

#include "platform/foundation/string_encoding.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace dvz {
namespace {

// At most `columns` characters (not bytes: texts hold curly quotes), so that no row wraps.
std::string fitted(const std::string& line, int columns) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (isUtf8Continuation(line[i])) continue;
    if (chars++ == static_cast<std::size_t>(columns)) return line.substr(0, i);
  }
  return line;
}

std::string moveTo(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

}  // namespace

std::vector<std::string> wrapLines(const std::string& text, std::size_t columns,
                                   std::size_t firstIndent, std::size_t indent) {
  std::vector<std::string> lines;
  std::string line(firstIndent, ' ');
  std::size_t used = firstIndent;  // characters on `line`
  bool empty = true;               // no word on `line` yet
  auto endLine = [&] {
    lines.push_back(line);
    line.assign(indent, ' ');
    used = indent;
    empty = true;
  };
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    std::size_t length = utf8Length(word);
    if (!empty && used + 1 + length > columns) endLine();
    // A word longer than a whole line: as much of it as fits, then the rest on the next lines.
    while (used + length > columns && used < columns) {
      std::size_t cut = 0;
      for (std::size_t n = used; n < columns; ++n) {
        do ++cut;
        while (cut < word.size() && isUtf8Continuation(word[cut]));
      }
      line += word.substr(0, cut);
      word.erase(0, cut);
      length = utf8Length(word);
      endLine();
    }
    if (word.empty()) continue;
    if (!empty) {
      line += ' ';
      ++used;
    }
    line += word;
    used += length;
    empty = false;
  }
  if (!empty) lines.push_back(line);
  return lines;
}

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
  for (std::string part; std::getline(in, part);) {
    if (utf8Length(part) <= static_cast<std::size_t>(columns_)) {
      messages_.push_back({part, false});
      continue;
    }
    bool first = true;
    for (std::string& row : wrapLines(part, static_cast<std::size_t>(columns_), 0, 2)) {
      messages_.push_back({std::move(row), !std::exchange(first, false)});
    }
  }
  while (messages_.size() > kMessages) messages_.pop_front();
  // A message that lost its first row goes whole, unless it is the latest.
  const auto next = std::find_if(messages_.begin(), messages_.end(),
                                 [](const MessageRow& row) { return !row.continued; });
  if (next != messages_.end()) messages_.erase(messages_.begin(), next);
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
  if (finished_) return;
  std::vector<std::string> lines;
  lines.push_back(heading_);
  std::istringstream in(screen_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::string> below;
  below.push_back(std::string(static_cast<std::size_t>(columns_), '-'));
  for (const MessageRow& m : messages_) below.push_back(m.text);
  below.push_back("> " + typed_);
  // Two rows at least stay for scrolling; a screen too tall loses its last lines.
  const std::size_t room = static_cast<std::size_t>(rows_ - 2);
  if (lines.size() + below.size() > room) {
    const std::size_t keep = room > below.size() + 1 ? room - below.size() - 1 : 1;
    const std::size_t cut = lines.size() - keep;
    lines.resize(keep);
    lines.push_back("(" + std::to_string(cut) + " more lines)");
  }
  lines.insert(lines.end(), below.begin(), below.end());
  const int top = rows_ - static_cast<int>(lines.size());
  // The cursor rests in the scrolling part (rows 1 to its foot), and nothing is written below it
  // there. Before the first drawing the whole terminal scrolls.
  const int foot = scrollRows_ == 0 ? rows_ : scrollRows_;
  std::string frame;
  if (top < foot) {
    // The drawing grows: the scrolling part moves up by as many rows, so that what it shows
    // (and what the terminal showed before the first drawing) stays above the drawing. Index
    // keeps the cursor's column and scrolls once the cursor is at the foot.
    const int by = foot - top;
    for (int i = 0; i < by; ++i) frame += "\x1b" "D";
    frame += "\x1b[" + std::to_string(by) + "A";
  }
  // Setting the scrolling part moves the cursor home: it is saved first and put back last.
  frame += "\x1b" "7";
  if (top != scrollRows_) frame += "\x1b[1;" + std::to_string(top) + "r";
  // The drawing shrinks: the rows it leaves join the scrolling part empty.
  for (int row = foot + 1; row <= top; ++row) frame += moveTo(row) + "\x1b[2K";
  scrollRows_ = top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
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
