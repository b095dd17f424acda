#pragma once

#include <memory>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace dvz {

// A terminal of a given size that takes what a program writes to it (libvterm), and tells what a
// person would see: the text of each row, and the lines that scrolled off its top.
class VirtualTerminal {
 public:
  VirtualTerminal(int rows, int columns);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void write(const std::string& bytes);

  int rows() const { return rows_; }
  // Row `row` (1 at the top), without its trailing blanks.
  std::string row(int row) const;
  // Every row, top to bottom.
  std::vector<std::string> screen() const;
  // The rows as one text, each followed by a line feed: for failure messages.
  std::string dump() const;
  // The lines that scrolled off the top, oldest first, then the rows: all there is to read back.
  std::vector<std::string> history() const;
  // The row the cursor is on (1 at the top).
  int cursorRow() const;
  // The 1-based row of the first row holding `text`, 0 when none does.
  int rowShowing(const std::string& text) const;

 private:
  static int pushLine(int columns, const void* cells, void* self);

  int rows_, columns_;
  VTerm* terminal_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::vector<std::string> scrolledOff_;
};

}  // namespace dvz
