#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dvz {

// The executable's command line.
struct Options {
  std::optional<std::string> deviceFile;  // --device FILE; none: the built-in profile
  std::optional<std::string> scriptFile;  // --script FILE
  bool virtualTime = false;               // --virtual-time
  int port = 2345;                        // --port N: where the application listens for a station
  bool log = false;  // --log: the operator console is a log even on a terminal
};

struct ParsedOptions {
  Options options;
  // Set when the program ends at once: 0 after --help (`text` is the usage, for stdout), 2 for a
  // bad command line (`text` is the message, for stderr).
  std::optional<int> exitStatus;
  std::string text;
};

// Accepts "--device FILE" and "--device=FILE" alike; a later option overrides an earlier one.
ParsedOptions parseOptions(const std::vector<std::string>& arguments);
ParsedOptions parseOptions(int argc, const char* const* argv);

std::string usageText();

}  // namespace dvz
