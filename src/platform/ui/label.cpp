/*
 * Keeps a label's plain string and its optional attributed form in step, and estimates the room
 * the text takes. Both setters compare before storing, so noteScreenChange runs only when the
 * plain string differs.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

namespace dvz {

UILabel::UILabel() { userInteractionEnabled = false; }
UILabel::UILabel(CGRect f) : UIView(f) { userInteractionEnabled = false; }

void UILabel::setText(std::string text) {
  if (text != text_) noteScreenChange();
  text_ = std::move(text);
  attributedText_.reset();
}

void UILabel::setAttributedText(std::optional<NSAttributedString> text) {
  std::string plain = text ? text->string() : std::string();
  if (plain != text_) noteScreenChange();
  text_ = std::move(plain);
  attributedText_ = std::move(text);
}

CGSize UILabel::intrinsicContentSize() const {
  return estimatedTextSize(text_, font, numberOfLines);
}

CGSize estimatedTextSize(const std::string& text, const UIFont& font, long maxLines) {
  if (text.empty()) return {0, 0};
  std::size_t lines = 0, longest = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    ++lines;
    longest = std::max(longest, end - at);
    at = end + 1;
  }
  // The loop stops past the last character, so the empty line after a trailing newline is added
  // here: "ab\ncde\n" at 17 points has 3 lines, the longest of 3 bytes, giving 26 by 62.
  if (text.back() == '\n') ++lines;
  if (maxLines > 0) lines = std::min(lines, static_cast<std::size_t>(maxLines));
  return {std::ceil(static_cast<double>(longest) * font.pointSize() * 0.5),
          std::ceil(static_cast<double>(lines) * font.lineHeight())};
}

}  // namespace dvz
