#pragma once

#include <memory>

#include "platform/ui/label.h"

namespace dvz {

// A caption that can be shown disabled (dimmed), as the platform's labels can. The UI layer's
// labels carry no enabled state, so the grading captions keep their own.
class CaptionLabel : public UILabel {
 public:
  using UILabel::UILabel;
  bool enabled = true;
};

// Enables or disables a caption; a label without an enabled state is left as it is.
inline void setLabelEnabled(UILabel* label, bool enabled) {
  if (auto* caption = dynamic_cast<CaptionLabel*>(label)) caption->enabled = enabled;
}
// A label without an enabled state always counts as enabled.
inline bool isLabelEnabled(const UILabel& label) {
  const auto* caption = dynamic_cast<const CaptionLabel*>(&label);
  return !caption || caption->enabled;
}

}  // namespace dvz
