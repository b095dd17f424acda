/*
 * Keeps a button's titles, title colours and images per control state and works out what to show
 * from the state at the moment of asking. The setters only fill the maps; the label and the image
 * view are brought up to date when they are fetched through their accessors. A state change
 * therefore needs no refresh step here.
 */
#include "platform/ui/button.h"

#include <algorithm>

namespace dvz {

UIButton::UIButton(UIButtonType type) : UIButton(CGRectZero, type) {}

UIButton::UIButton(CGRect f, UIButtonType type)
    : UIControl(f),
      type_(type),
      titleLabel_(std::make_shared<UILabel>()),
      imageView_(std::make_shared<UIImageView>()) {
  titleLabel_->font = UIFont::systemFontOfSize(15);
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
  return std::make_shared<UIButton>(type);
}

// The exact state's value, else the selected state's for a selected combination, else normal's.
template <class T>
const T* UIButton::lookup(const std::map<UIControlState, T>& values, UIControlState state) {
  // Selected and highlighted is 4 | 1 = 5, so the keys tried are 5, 5 & 4 = 4, then 0. For
  // disabled alone (2) they are 2, 0 and 0.
  for (UIControlState s : {state, state & UIControlStateSelected, UIControlStateNormal}) {
    auto it = values.find(s);
    if (it != values.end()) return &it->second;
  }
  return nullptr;
}

void UIButton::setTitle(const std::string& title, UIControlState state) {
  titles_.insert_or_assign(state, title);
  noteScreenChange();
}

std::string UIButton::titleForState(UIControlState state) const {
  const auto* t = lookup(titles_, state);
  return t ? *t : std::string();
}

void UIButton::setTitleColor(const UIColor& color, UIControlState state) {
  titleColors_.insert_or_assign(state, color);
}

UIColor UIButton::titleColorForState(UIControlState state) const {
  if (const auto* c = lookup(titleColors_, state)) return *c;
  return type_ == UIButtonType::System ? UIColor::systemBlueColor() : UIColor::whiteColor();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
  // A null image is stored like any other value, so lookup stops at it and the state shows no
  // image instead of falling back to the normal one.
  images_.insert_or_assign(state, std::move(image));
  noteScreenChange();
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
  const auto* i = lookup(images_, state);
  return i ? *i : nullptr;
}

std::shared_ptr<UILabel> UIButton::titleLabel() const {
  // The same label is handed out each time. Text or colour set on it by a caller is overwritten by
  // the next call, while its font stays.
  titleLabel_->setText(currentTitle());
  titleLabel_->textColor = currentTitleColor();
  return titleLabel_;
}

std::shared_ptr<UIImageView> UIButton::imageView() const {
  imageView_->image = currentImage();
  return imageView_;
}

void UIButton::addTarget(std::weak_ptr<void> target, std::string selector, ButtonAction action,
                         UIControlEvents events) {
  UIControl::addTarget(
      std::move(target), std::move(selector),
      [action = std::move(action)](const std::shared_ptr<UIControl>& sender) {
        // The wrapper around an empty action is itself not empty, so the base class's check for a
        // missing action passes it and the test has to be made here.
        if (action) action(std::static_pointer_cast<UIButton>(sender));
      },
      events);
}

CGSize UIButton::intrinsicContentSize() const {
  CGSize size = estimatedTextSize(currentTitle(), titleLabel_->font, 1);
  // The height is at least one line of the font, so a button with an empty title still gets a full
  // line plus 12.
  return {size.width + 16, std::max(size.height, titleLabel_->font.lineHeight()) + 12};
}

std::string UIButton::renderLine() const {
  std::string title = currentTitle();
  if (title.empty()) {
    auto image = currentImage();
    title = image ? "image " + image->name() : std::string();
  }
  std::string line = "[" + title + "]";
  if (!enabled) line += " (disabled)";
  return line;
}

}  // namespace dvz
