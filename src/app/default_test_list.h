#pragma once

#include <string>

namespace dvz {

// The built-in test list: every automatic test, every manual test but Battery Drain (the Live Call
// token dials the `defaultLiveCallNumber` setting) and every grading item, each followed by "#".
std::string defaultTestList();

}  // namespace dvz
