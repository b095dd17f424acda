#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace dvz {

// The two attributes the application styles text with (font and foreground colour).
struct NSAttributedStringAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
  bool operator==(const NSAttributedStringAttributes&) const = default;
};

// NSAttributedString as a list of runs, each a text with its attributes. Appending keeps every run
// as given (runs with equal attributes are not merged), so a test sees the runs that were built.
class NSAttributedString {
 public:
  struct Run {
    std::string text;
    NSAttributedStringAttributes attributes;
    bool operator==(const Run&) const = default;
  };

  NSAttributedString() = default;
  explicit NSAttributedString(std::string text, NSAttributedStringAttributes attributes = {});

  void appendAttributedString(const NSAttributedString& other);

  // The plain text of all runs.
  std::string string() const;
  std::size_t length() const { return string().size(); }
  const std::vector<Run>& runs() const { return runs_; }

  bool operator==(const NSAttributedString&) const = default;

 private:
  std::vector<Run> runs_;
};

// Built in place by appending, as the mutable class is used.
using NSMutableAttributedString = NSAttributedString;

std::ostream& operator<<(std::ostream& os, const NSAttributedString& s);

}  // namespace dvz
