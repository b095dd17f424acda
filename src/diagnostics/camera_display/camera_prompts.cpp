/*
 * Finds the verdict prompt's question and test name for a camera page by its title, in a fixed
 * table.
 */
#include "diagnostics/camera_display/camera_prompts.h"

#include <array>

namespace dvz {
namespace {

constexpr std::array<CameraPromptRow, 4> kRows = {{
    {"Camera (Front)", "Is front camera working?", "Camera Front"},
    {"Camera (Rear)", "Is rear camera working?", "Camera Rear"},
    {"Camera (Macro)", "Is macro camera working?", "Camera Macro"},
    {"Camera (Ultrawide)", "Is ultrawide camera working?", "Camera Ultrawide"},
}};

}  // namespace

const CameraPromptRow* cameraPromptRowForTitle(const std::string& pageTitle,
                                               bool withoutUltrawide) {
  // Ultrawide must stay the last row: cutting the count from 4 to 3 is what hides it.
  const std::size_t count = withoutUltrawide ? 3 : kRows.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (kRows[i].pageTitle == pageTitle) return &kRows[i];
  }
  return nullptr;
}

}  // namespace dvz
