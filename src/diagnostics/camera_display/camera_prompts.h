#pragma once

#include <string>
#include <string_view>

namespace dvz {

// One row of the verdict prompt's table: the page title that picks it, the question, and the
// test's list name.
struct CameraPromptRow {
  std::string_view pageTitle;
  std::string_view question;
  std::string_view testName;
};

// The row whose page title equals `pageTitle` exactly, in the order Front, Rear, Macro,
// Ultrawide; the photo path of system 10 knows only the first three. None when no row matches.
const CameraPromptRow* cameraPromptRowForTitle(const std::string& pageTitle, bool withoutUltrawide);

}  // namespace dvz
