#pragma once

#include <ostream>
#include <string>

namespace dvz {

// UIFont: an immutable (name, size, weight) triple, kept as a value. Every font name is known:
// no glyphs are drawn, so a name is only recorded.
class UIFont {
 public:
  static UIFont systemFontOfSize(double pointSize) { return {kSystemName, pointSize, false}; }
  static UIFont boldSystemFontOfSize(double pointSize) {
    return {kBoldSystemName, pointSize, true};
  }
  // Bold when the name says so ("Helvetica-Bold").
  static UIFont fontWithName(const std::string& name, double pointSize);

  const std::string& fontName() const { return name_; }
  double pointSize() const { return pointSize_; }
  bool isBold() const { return bold_; }
  // Height of one line of text, for the estimated sizes of labels and buttons.
  double lineHeight() const { return pointSize_ * 1.2; }
  UIFont fontWithSize(double pointSize) const { return {name_, pointSize, bold_}; }

  // "System 16.5", "System Bold 17".
  std::string description() const;

  bool operator==(const UIFont&) const = default;

 private:
  static constexpr const char* kSystemName = "System";
  static constexpr const char* kBoldSystemName = "System Bold";
  UIFont(std::string name, double pointSize, bool bold)
      : name_(std::move(name)), pointSize_(pointSize), bold_(bold) {}

  std::string name_;
  double pointSize_;
  bool bold_;
};

inline std::ostream& operator<<(std::ostream& os, const UIFont& f) { return os << f.description(); }

}  // namespace dvz
