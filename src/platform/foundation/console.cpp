/*
 * Sends each line to a kept list and to stdout, each behind its own switch; all three states are
 * function-local statics, made on first use.
 */
#include "platform/foundation/console.h"

#include <algorithm>
#include <cstdio>

namespace dvz {
namespace {
std::vector<std::string>& captured() {
  static std::vector<std::string> lines;
  return lines;
}
bool& echo() {
  static bool on = true;
  return on;
}
bool& recording() {
  static bool on = false;
  return on;
}
}  // namespace

void Console::print(const std::string& line) {
  if (recording()) captured().push_back(line);
  if (echo()) {
    // Written by length, so a line holding null bytes comes out whole.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Without the flush, lines could sit in the buffer when stdout is a pipe or a file.
    std::fflush(stdout);
  }
}

const std::vector<std::string>& Console::lines() { return captured(); }
void Console::clear() { captured().clear(); }
void Console::setEcho(bool on) { echo() = on; }
void Console::setRecording(bool on) { recording() = on; }
bool Console::contains(const std::string& line) {
  const auto& l = captured();
  return std::find(l.begin(), l.end(), line) != l.end();
}

}  // namespace dvz
