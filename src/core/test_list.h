#pragma once

#include <string>
#include <vector>

namespace dvz {

// The entry that closes the automatic and the manual list of a run.
inline const std::string listEndMarker = "Not";

// Cuts `text` at every "#" and appends each recognised token's name to its list, in order:
// "A_" automatic, "M_" manual, "G_" grading. Nothing is trimmed and prefixes are case-sensitive.
// A manual name containing "Live" needs an "@": without one it is dropped, with one `liveCallNum`
// takes the text after the first "@" (up to a second one). The end markers are not appended here.
void appendTestListTokens(const std::string& text, std::vector<std::string>& automatic,
                          std::vector<std::string>& manual, std::vector<std::string>& grading,
                          std::string& liveCallNum);

// True when some "#"-separated piece starts with "M_" and the rest of it contains "GPS".
bool listRequestsGPS(const std::string& text);

// "*%Hello#<name>#<word>#%*", the text of every message to the station.
std::string hostMessage(const std::string& name, const std::string& word);

// Splits at every separator, keeping empty pieces (as the platform's componentsSeparatedByString).
std::vector<std::string> componentsSeparatedBy(const std::string& text, char separator);

}  // namespace dvz
