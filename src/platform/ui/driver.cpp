/*
 * Finds and operates what is visible on the current screen, as a test would in place of a user.
 * The searches start from the key window, follow the chain of presented controllers to the topmost
 * one that is not an alert, and filter its visible views by type and text. Taps also check for an
 * alert on top, which blocks the buttons beneath it.
 */
#include "platform/ui/driver.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/render.h"

namespace dvz {
namespace {

template <class T>
std::vector<std::shared_ptr<T>> visibleOnTopScreen() {
  std::vector<std::shared_ptr<T>> out;
  auto screen = topScreenController();
  // Checked before view() is used, so that a mere search does not cause a screen to load its view.
  if (!screen || !screen->isViewLoaded()) return out;
  for (auto& v : visibleViews(screen->view())) {
    if (auto t = std::dynamic_pointer_cast<T>(v)) out.push_back(t);
  }
  return out;
}

void collectVisible(const std::shared_ptr<UIView>& view,
                    std::vector<std::shared_ptr<UIView>>& out) {
  // A hidden or fully transparent view takes its whole subtree with it. The others are listed
  // parent first, then children in subview order.
  if (view->hidden || view->alpha <= 0) return;
  out.push_back(view);
  for (auto& child : view->subviews()) collectVisible(child, out);
}

}  // namespace

std::shared_ptr<UIViewController> topViewController() {
  auto window = UIApplication::sharedApplication().keyWindow();
  if (!window) return nullptr;
  auto top = window->rootViewController();
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

std::shared_ptr<UIViewController> topScreenController() {
  auto window = UIApplication::sharedApplication().keyWindow();
  if (!window) return nullptr;
  std::shared_ptr<UIViewController> screen;
  for (auto c = window->rootViewController(); c; c = c->presentedViewController()) {
    // With root, A and an alert presented in turn, this ends at A, while topViewController gives
    // the alert.
    if (!std::dynamic_pointer_cast<UIAlertController>(c)) screen = c;
  }
  return screen;
}

std::shared_ptr<UIAlertController> topAlert() {
  return std::dynamic_pointer_cast<UIAlertController>(topViewController());
}

std::vector<std::shared_ptr<UIView>> visibleViews(const std::shared_ptr<UIView>& root) {
  std::vector<std::shared_ptr<UIView>> out;
  // collectVisible looks only downwards from the root, so a hidden ancestor has to be ruled out
  // here.
  if (root && root->isVisibleInWindow()) collectVisible(root, out);
  return out;
}

bool tapAlertAction(const std::string& title) {
  auto alert = topAlert();
  return alert && alert->tapAction(title);
}

bool tapButton(const std::shared_ptr<UIButton>& button) {
  if (!button || !button->enabled || !button->isVisibleInWindow() || topAlert()) return false;
  auto screen = topScreenController();
  // A button on a screen covered by another one may still be in the window, but it cannot be
  // tapped.
  if (!screen || !screen->isViewLoaded() || !button->isDescendantOfView(screen->view().get())) {
    return false;
  }
  auto keep = button;
  // Same order as UIControl's touch handlers: highlighted during touch-down and cleared before
  // touch-up-inside, so actions see the state a real touch would give.
  button->highlighted = true;
  button->sendActionsForControlEvents(UIControlEventTouchDown);
  button->highlighted = false;
  button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  return true;
}

bool tapButtonWithTitle(const std::string& title) {
  if (topAlert()) return tapAlertAction(title);
  auto buttons = findButtonsWithTitle(title);
  // Goes from the last match back, as later siblings lie in front of earlier ones. If the last of
  // three matches is disabled, the second is tried.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if ((*it)->enabled) return tapButton(*it);
  }
  return false;
}

std::vector<std::shared_ptr<UIButton>> findButtonsWithTitle(const std::string& title) {
  std::vector<std::shared_ptr<UIButton>> out;
  for (auto& b : visibleOnTopScreen<UIButton>()) {
    if (b->currentTitle() == title) out.push_back(b);
  }
  return out;
}

std::string buttonCaption(const UIButton& button) {
  std::string title = button.currentTitle();
  if (!title.empty()) return title;
  auto image = button.currentImage();
  return image ? image->name() : std::string();
}

std::vector<std::shared_ptr<UIButton>> findButtonsShowing(const std::string& caption) {
  std::vector<std::shared_ptr<UIButton>> out;
  for (auto& b : visibleOnTopScreen<UIButton>()) {
    // Unlike findButtonsWithTitle, this also finds a button without a title by the name of its
    // image.
    if (buttonCaption(*b) == caption) out.push_back(b);
  }
  return out;
}

std::vector<std::shared_ptr<UIButton>> findButtonsShowingInReadingOrder(
    const std::string& caption) {
  if (auto screen = topScreenController(); screen && screen->isViewLoaded()) {
    screen->view()->layoutIfNeeded();  // the positions the screen's text is laid out from
  }
  auto out = findButtonsShowing(caption);
  // A stable sort keeps buttons at equal positions in view order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return readingPosition(*a) < readingPosition(*b);
  });
  return out;
}

std::shared_ptr<UILabel> findLabelWithText(const std::string& text) {
  for (auto& l : visibleOnTopScreen<UILabel>()) {
    if (l->text() == text) return l;
  }
  return nullptr;
}

std::shared_ptr<UILabel> findLabelContaining(const std::string& fragment) {
  for (auto& l : visibleOnTopScreen<UILabel>()) {
    // The match is case-sensitive, and the first label in view order wins.
    if (l->text().find(fragment) != std::string::npos) return l;
  }
  return nullptr;
}

std::vector<std::string> visibleLabelTexts() {
  std::vector<std::string> out;
  for (auto& l : visibleOnTopScreen<UILabel>()) {
    if (!l->text().empty()) out.push_back(l->text());
  }
  return out;
}

}  // namespace dvz
