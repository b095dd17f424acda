/*
 * Loads a controller's view on demand and moves the controller through its appearance cycle.
 * beginAppearance runs the will-callback and returns a token, and a later endAppearance with that
 * token runs the matching did-callback. The view's owner_ points back at its controller, and
 * setView and the destructor keep that link in step with view_.
 */
#include "platform/ui/view_controller.h"

#include "platform/device/device_info.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/class_name.h"

namespace dvz {
namespace {
// Shared by all controllers and incremented before use, so the first token is 1 and 0 stays free
// to mean that there is nothing to end.
std::uint64_t gLastAppearanceToken = 0;
}

UIViewController::UIViewController() = default;

UIViewController::~UIViewController() {
  if (view_ && view_->owner_ == this) view_->owner_ = nullptr;
}

std::string UIViewController::className() const { return platformClassName(typeid(*this)); }

std::string UIViewController::description() const {
  return "<" + className() + (title.empty() ? "" : " \"" + title + "\"") + ">";
}

std::shared_ptr<UIView> UIViewController::view() {
  if (!view_) {
    loadView();
    // Covers a loadView override that sets no view. view_ is in place before viewDidLoad, so
    // calling view() from there returns it instead of loading again.
    if (!view_) setView(std::make_shared<UIView>());
    viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
  // Only a link that is still ours is cleared, as another controller may have taken the view
  // since.
  if (view_ && view_->owner_ == this) view_->owner_ = nullptr;
  view_ = std::move(view);
  if (view_) view_->owner_ = this;
}

void UIViewController::loadView() {
  const DeviceInfo& device = currentDeviceInfo();
  setView(std::make_shared<UIView>(CGRectMake(0, 0, device.screenWidth, device.screenHeight)));
}

UILayoutSupport UIViewController::topLayoutGuide() const {
  return {currentDeviceInfo().topLayoutGuideLength};
}

bool UIViewController::coversPresenter() const {
  switch (modalPresentationStyle) {
    case UIModalPresentationStyle::FullScreen:
    case UIModalPresentationStyle::CurrentContext:
      return true;
    case UIModalPresentationStyle::Automatic:
      return !systemVersionAtLeast(13);
    default:
      return false;
  }
}

// Constraints are resolved again after the callback, which may have added some.
void UIViewController::layoutViewIfNeeded() {
  // Layout never triggers loading.
  if (!view_) return;
  viewWillLayoutSubviews();
  view_->layoutIfNeeded();
  viewDidLayoutSubviews();
  view_->layoutIfNeeded();
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
  if (auto presenter = presenting_.lock()) return presenter;
  return view_ ? view_->superview() : nullptr;
}

std::uint64_t UIViewController::beginAppearance(bool appearing, bool animated) {
  if (appearing) {
    if (appearance_ == UIAppearance::Appeared || appearance_ == UIAppearance::Appearing) return 0;
    appearance_ = UIAppearance::Appearing;
    appearanceToken_ = ++gLastAppearanceToken;
    // Copied because viewWillAppear may begin another transition and overwrite the member;
    // returning the newer token would let this transition's end finish the other one.
    const auto token = appearanceToken_;
    viewWillAppear(animated);
    layoutViewIfNeeded();
    return token;
  }
  if (appearance_ == UIAppearance::Disappeared || appearance_ == UIAppearance::Disappearing)
    return 0;
  appearance_ = UIAppearance::Disappearing;
  appearanceToken_ = ++gLastAppearanceToken;
  const auto token = appearanceToken_;
  viewWillDisappear(animated);
  return token;
}

void UIViewController::endAppearance(std::uint64_t token, bool animated) {
  // If appearing got token 5 and disappearing then got 6, the end with 5 is ignored and only 6
  // completes, so viewDidAppear is skipped. The state changes before each did-callback, which
  // therefore sees the final one.
  if (token == 0 || token != appearanceToken_) return;
  if (appearance_ == UIAppearance::Appearing) {
    appearance_ = UIAppearance::Appeared;
    viewDidAppear(animated);
  } else if (appearance_ == UIAppearance::Disappearing) {
    appearance_ = UIAppearance::Disappeared;
    viewDidDisappear(animated);
  }
}

void UIViewController::afterTransition(bool animated, std::function<void()> step) {
  if (animated) {
    MainQueue::main().after(kUITransitionDuration, std::move(step));
  } else {
    MainQueue::main().async(std::move(step));
  }
}

}  // namespace dvz
