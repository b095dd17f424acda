#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace dvz {

// How a row reads a record "M_GPS#Skip": the icon key "M_GPS", the name "GPS", the word "Skip".
struct ResultRecordParts {
  std::string iconKey;  // up to the first "#", prefix included
  std::string name;     // after the two-letter prefix, up to the next "#"
  std::string word;     // between the first and the second "#", or to the end
};
ResultRecordParts parseResultRecord(const std::string& record);

// The status colour of a result word, by exact comparison.
UIColor resultWordColor(const std::string& word);

// Whether the results show "Face ID" in place of "Fingerprint Sensor" on this device (a list of
// the results screen's own, which differs from the one the biometric test picks its method by).
bool resultsHasFaceID();
bool resultsHasFaceIDFor(const std::string& model);

// The name of the row icon for an icon key ("Logo" for a key no section knows), and its image.
std::string resultIconName(const std::string& key, bool hasFaceID);
std::shared_ptr<UIImage> resultIconImage(const std::string& key);
// Every image name resultIconName can give, for the application's asset list.
const std::vector<std::string>& resultIconNames();

// The height of every results row on this device: 38 on a small iPhone, 52 on an iPad, else 45.
double resultRowHeight();

// Flashes a view's background: dark grey to its own colour in 0.25 s, under "ColorPulse".
void tabColorPulse(UIView& view);

}  // namespace dvz
