#pragma once

#include <string>
#include <vector>

namespace dvz {

// The application's console (NSLog/print). Every line goes to stdout unless muted. The lines are
// kept only while recording is on, which tests switch on to assert on them: a running device
// keeps nothing of what it printed, however long it runs and however much stations send.
class Console {
 public:
  static void print(const std::string& line);
  // Lines recorded since the last clear.
  static const std::vector<std::string>& lines();
  static void clear();
  // Whether lines are also written to stdout (on by default; tests turn it off).
  static void setEcho(bool echo);
  // Whether printed lines are kept for lines() and contains() (off by default; tests turn it on).
  static void setRecording(bool record);
  // True when some recorded line equals `line`.
  static bool contains(const std::string& line);
};

}  // namespace dvz
