#pragma once

#include <memory>

#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace dvz {

// UIWindow. A window starts hidden; its root controller's view is put in it when it becomes
// visible, or at once when the root is replaced on a visible window. Either way the new root's view
// loads, appears (will-appear and a layout pass at once, did-appear in the next task) and the old
// root disappears. Controllers the old root presented are left as they are.
class UIWindow : public UIView {
 public:
  UIWindow();  // the main screen's bounds
  explicit UIWindow(CGRect frame);

  std::shared_ptr<UIViewController> rootViewController() const { return root_; }
  void setRootViewController(const std::shared_ptr<UIViewController>& controller);

  // The controller whose preferences the status bar and the home indicator follow: the last one
  // along the presented chain from the root that covers what it was presented on (the root when
  // none does).
  std::shared_ptr<UIViewController> statusBarAppearanceController() const;
  bool statusBarHidden() const;
  bool homeIndicatorHidden() const;

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;

 private:
  void installRoot(const std::shared_ptr<UIViewController>& old);

  std::shared_ptr<UIViewController> root_;
  bool installed_ = false;  // the root's view has been put in the window
};

using UIWindowPtr = std::shared_ptr<UIWindow>;

}  // namespace dvz
