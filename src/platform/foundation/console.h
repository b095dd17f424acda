#pragma once

#include <string>
#include <vector>

namespace dvz {

// The application's console (NSLog/print). Every line goes to stdout unless muted; tests capture
// the lines to assert on them.
class Console {
 public:
  static void print(const std::string& line);
  // Captured lines since the last clear (always recorded).
  static const std::vector<std::string>& lines();
  static void clear();
  // Whether lines are also written to stdout (on by default; tests turn it off).
  static void setEcho(bool echo);
  // True when some captured line equals `line`.
  static bool contains(const std::string& line);
};

}  // namespace dvz
