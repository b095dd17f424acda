/*
 * Installs a root controller's view in the window and runs the appearance transitions when the
 * root changes. Until makeKeyAndVisible has run, a new root is only stored; afterwards a change
 * installs it at once.
 */
#include "platform/ui/window.h"

#include "platform/dispatch/main_queue.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

namespace dvz {

UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen().bounds()) {}

UIWindow::UIWindow(CGRect f) : UIView(f) { hidden = true; }

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
  if (controller == root_) return;
  auto old = root_;
  root_ = controller;
  noteScreenChange();
  if (installed_) installRoot(old);
}

void UIWindow::installRoot(const std::shared_ptr<UIViewController>& old) {
  installed_ = true;
  std::uint64_t going = 0, coming = 0;
  if (old) {
    going = old->beginAppearance(false, false);
    // The old view may have moved to another parent, in which case it stays there.
    if (old->view_ && old->view_->superview().get() == this) old->view_->removeFromSuperview();
  }
  auto root = root_;
  if (root) {
    auto view = root->view();
    view->frame = bounds();
    // Index 0 keeps the window's other subviews in front. The view is inserted before
    // beginAppearance so that viewWillAppear and the layout pass find it in the window at its
    // final size.
    insertSubviewAtIndex(view, 0);
    coming = root->beginAppearance(true, false);
  }
  if (going == 0 && coming == 0) return;
  // The captured pointers keep both controllers alive until their did-callbacks have run, the old
  // one's first. A token of 0 is ignored by endAppearance.
  MainQueue::main().async([old, root, going, coming] {
    if (old) old->endAppearance(going, false);
    if (root) root->endAppearance(coming, false);
  });
}

std::shared_ptr<UIViewController> UIWindow::statusBarAppearanceController() const {
  std::shared_ptr<UIViewController> decides = root_;
  if (!root_) return decides;
  for (auto c = root_->presentedViewController(); c; c = c->presentedViewController()) {
    // If the root presents a full-screen controller that presents a page sheet, the full-screen
    // one decides, since the sheet covers nothing.
    if (c->coversPresenter()) decides = c;
  }
  return decides;
}

bool UIWindow::statusBarHidden() const {
  auto decides = statusBarAppearanceController();
  return decides && decides->prefersStatusBarHidden();
}

bool UIWindow::homeIndicatorHidden() const {
  auto decides = statusBarAppearanceController();
  return decides && decides->prefersHomeIndicatorAutoHidden();
}

void UIWindow::makeKeyWindow() {
  UIApplication::sharedApplication().setKeyWindow(sharedAs<UIWindow>());
}

bool UIWindow::isKeyWindow() const {
  return UIApplication::sharedApplication().keyWindow().get() == this;
}

void UIWindow::makeKeyAndVisible() {
  makeKeyWindow();
  hidden = false;
  if (!installed_) installRoot(nullptr);
}

}  // namespace dvz
