#pragma once

#include <optional>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/view.h"

namespace dvz {

enum class NSTextAlignment { Left, Center, Right, Justified, Natural };

// UILabel. Setting the text drops the attributed text; setting the attributed text sets the text
// to its plain string.
class UILabel : public UIView {
 public:
  UILabel();
  explicit UILabel(CGRect frame);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<NSAttributedString> text);

  UIFont font = UIFont::systemFontOfSize(17);
  UIColor textColor = UIColor::blackColor();
  NSTextAlignment textAlignment = NSTextAlignment::Natural;
  long numberOfLines = 1;  // 0: any number
  // Kept for whoever reads it: no glyphs are measured, so the text never actually shrinks.
  bool adjustsFontSizeToFitWidth = false;

  // Estimated from the text and the font: no glyphs are measured.
  CGSize intrinsicContentSize() const override;
  std::string renderLine() const override { return text_; }
  bool renderSubviews() const override { return false; }

 private:
  std::string text_;
  std::optional<NSAttributedString> attributedText_;
};

using UILabelPtr = std::shared_ptr<UILabel>;

// The estimated size of `text` in `font`: half the point size per character, one line height per
// line.
CGSize estimatedTextSize(const std::string& text, const UIFont& font, long maxLines);

}  // namespace dvz
