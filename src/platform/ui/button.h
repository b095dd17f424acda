#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace dvz {

enum class UIButtonType { Custom, System };

// UIButton with a title, a title colour and an image per control state. A state without its own
// value shows the normal state's. Subclasses are made with make_shared and a type.
class UIButton : public UIControl {
 public:
  using ButtonAction = std::function<void(const std::shared_ptr<UIButton>& sender)>;

  explicit UIButton(UIButtonType type = UIButtonType::Custom);
  explicit UIButton(CGRect frame, UIButtonType type = UIButtonType::Custom);

  static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
  UIButtonType buttonType() const { return type_; }

  void setTitle(const std::string& title, UIControlState state);
  std::string titleForState(UIControlState state) const;
  std::string currentTitle() const { return titleForState(state()); }

  void setTitleColor(const UIColor& color, UIControlState state);
  UIColor titleColorForState(UIControlState state) const;
  UIColor currentTitleColor() const { return titleColorForState(state()); }

  void setImage(std::shared_ptr<UIImage> image, UIControlState state);
  std::shared_ptr<UIImage> imageForState(UIControlState state) const;
  std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }

  // The label that shows the current title; set its font to style the title.
  std::shared_ptr<UILabel> titleLabel() const;
  // The view that shows the current image; set its content mode to fit the image.
  std::shared_ptr<UIImageView> imageView() const;

  // Target-action for buttons: the sender arrives as a button.
  void addTarget(std::weak_ptr<void> target, std::string selector, ButtonAction action,
                 UIControlEvents events = UIControlEventTouchUpInside);

  CGSize intrinsicContentSize() const override;
  // "[Title]", "[image name]" without a title; "(disabled)" follows a disabled button.
  std::string renderLine() const override;
  bool renderSubviews() const override { return false; }

 private:
  template <class T>
  static const T* lookup(const std::map<UIControlState, T>& values, UIControlState state);

  UIButtonType type_;
  std::map<UIControlState, std::string> titles_;
  std::map<UIControlState, UIColor> titleColors_;
  std::map<UIControlState, std::shared_ptr<UIImage>> images_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIImageView> imageView_;
};

using UIButtonPtr = std::shared_ptr<UIButton>;

}  // namespace dvz
