/*
 * Cuts the station's list into pieces and sorts them by two-character prefix, and builds the text
 * of messages to the station. The same splitter serves the "#" between tokens and the "@" inside a
 * Live name.
 */
#include "core/test_list.h"

namespace dvz {

std::vector<std::string> componentsSeparatedBy(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  for (;;) {
    const auto at = text.find(separator, start);
    if (at == std::string::npos) {
      // The last piece is added even when empty, so the result has at least one entry: "" gives
      // {""}, and "A_x#" gives {"A_x", ""}.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

namespace {
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

void appendTestListTokens(const std::string& text, std::vector<std::string>& automatic,
                          std::vector<std::string>& manual, std::vector<std::string>& grading,
                          std::string& liveCallNum) {
  for (const std::string& piece : componentsSeparatedBy(text, '#')) {
    // Keeps substr(2) in range, as it throws on a shorter piece. A bare "A_" passes and adds an
    // empty name.
    if (piece.size() < 2) continue;
    const std::string name = piece.substr(2);
    if (startsWith(piece, "A_")) {
      automatic.push_back(name);
    } else if (startsWith(piece, "M_")) {
      if (name.find("Live") != std::string::npos) {
        const auto parts = componentsSeparatedBy(name, '@');
        if (parts.size() < 2) continue;
        // "Live@123@x" sets the number to "123", yet the whole name goes into the list. A later
        // Live token overwrites the number.
        liveCallNum = parts[1];
      }
      manual.push_back(name);
    } else if (startsWith(piece, "G_")) {
      grading.push_back(name);
    }
  }
}

bool listRequestsGPS(const std::string& text) {
  for (const std::string& piece : componentsSeparatedBy(text, '#')) {
    if (startsWith(piece, "M_") && piece.find("GPS", 2) != std::string::npos) return true;
  }
  return false;
}

std::string hostMessage(const std::string& name, const std::string& word) {
  return "*%Hello#" + name + "#" + word + "#%*";
}

}  // namespace dvz
