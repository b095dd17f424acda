/*
 * Feeds a program's output to libvterm and turns the resulting screen cells back into UTF-8 text.
 * While write() runs, libvterm calls pushLine() for lines leaving the top, and their text gathers
 * in scrolledOff_. The rows themselves are not kept here: row() asks libvterm anew at each call,
 * and the other text functions build on it. Rows count from 1 on this side and from 0 in libvterm.
 */
#include "support/virtual_terminal.h"

#include <vterm.h>

#include "platform/foundation/string_encoding.h"

namespace dvz {
namespace {

std::string cellsText(const VTermScreenCell* cells, int columns) {
  std::string line;
  for (int c = 0; c < columns; ++c) {
    if (cells[c].chars[0] == 0) {
      // An empty cell, or the second half of a wide character.
      if (cells[c].width != 0 || c == 0 || cells[c - 1].width != 2) line += ' ';
      continue;
    }
    // A cell can hold several code points, a base character and its combining marks; a zero ends a
    // list shorter than the maximum.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cells[c].chars[i] != 0; ++i) {
      appendUtf8(line, static_cast<char32_t>(cells[c].chars[i]));
    }
  }
  // For a line of blanks find_last_not_of() gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
  terminal_ = vterm_new(rows, columns);
  vterm_set_utf8(terminal_, 1);
  screen_ = vterm_obtain_screen(terminal_);
  // libvterm keeps the pointer to this table and makes no copy, so the table must outlive the
  // terminals. One serves them all, as each passes its own `this` beside it.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.sb_pushline = [](int width, const VTermScreenCell* cells, void* self) {
      return pushLine(width, cells, self);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

// Frees the screen too, which belongs to the terminal.
VirtualTerminal::~VirtualTerminal() { vterm_free(terminal_); }

// The cells come as a void pointer because libvterm's cell type is an unnamed struct, which the
// header could not declare ahead.
int VirtualTerminal::pushLine(int width, const void* cells, void* self) {
  auto* terminal = static_cast<VirtualTerminal*>(self);
  // Turned into text at once: the cells are libvterm's and hold good for this call alone.
  terminal->scrolledOff_.push_back(cellsText(static_cast<const VTermScreenCell*>(cells), width));
  return 1;
}

void VirtualTerminal::write(const std::string& bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
  // Answers to the program's queries (none of ours asks) would pile up unread.
  char answers[256];
  while (vterm_output_read(terminal_, answers, sizeof answers) > 0) {
  }
}

std::string VirtualTerminal::row(int row) const {
  std::vector<VTermScreenCell> cells(static_cast<std::size_t>(columns_));
  for (int c = 0; c < columns_; ++c) {
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c}, &cells[static_cast<std::size_t>(c)]);
  }
  return cellsText(cells.data(), columns_);
}

std::vector<std::string> VirtualTerminal::screen() const {
  std::vector<std::string> out;
  for (int r = 1; r <= rows_; ++r) out.push_back(row(r));
  return out;
}

std::string VirtualTerminal::dump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += std::to_string(r) + "|" + row(r) + "\n";
  return out;
}

std::vector<std::string> VirtualTerminal::history() const {
  std::vector<std::string> out = scrolledOff_;
  for (int r = 1; r <= rows_; ++r) out.push_back(row(r));
  return out;
}

int VirtualTerminal::cursorRow() const {
  VTermPos at{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &at);
  return at.row + 1;
}

// Looks at one row at a time, so text that wraps onto the next row is not found, nor are blanks at
// a row's end, which row() has cut. An empty text matches row 1.
int VirtualTerminal::rowShowing(const std::string& text) const {
  for (int r = 1; r <= rows_; ++r) {
    if (row(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

}  // namespace dvz
