#pragma once

#include <optional>

#include "platform/ui/view.h"

namespace dvz {

enum class UIActivityIndicatorViewStyle { Medium, Large, WhiteLarge, White, Gray };

// UIActivityIndicatorView. With hidesWhenStopped (the default) the view is hidden whenever it is
// not animating, so a new indicator starts hidden.
class UIActivityIndicatorView : public UIView {
 public:
  explicit UIActivityIndicatorView(
      UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::Medium);

  UIActivityIndicatorViewStyle activityIndicatorViewStyle = UIActivityIndicatorViewStyle::Medium;
  std::optional<UIColor> color;

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  CGSize intrinsicContentSize() const override;
  // "(activity indicator, spinning)" or "(activity indicator, stopped)".
  std::string renderLine() const override;
  bool renderSubviews() const override { return false; }

 private:
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
};

using UIActivityIndicatorViewPtr = std::shared_ptr<UIActivityIndicatorView>;

}  // namespace dvz
