// Modal presentation and dismissal of view controllers (the rules are in view_controller.h).
#include <vector>

#include "platform/foundation/console.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace dvz {

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller,
                                             bool animated, Completion completion) {
  if (!controller) return;
  auto refuse = [&](const std::string& why) {
    Console::print("Attempt to present " + controller->description() + " on " + description() +
                   " " + why);
  };
  if (presented_) {
    refuse("which is already presenting " + presented_->description() + ".");
    return;
  }
  // Refuses the controller itself, one that already has a presenter, and one whose view is in a
  // window by another route, such as a window's root.
  if (controller.get() == this || controller->presentingViewController() ||
      (controller->view_ && controller->view_->window())) {
    refuse("while " + controller->description() + " is already presented.");
    return;
  }
  auto window = view_ ? view_->window() : nullptr;
  if (!window) {
    refuse("whose view is not in the window hierarchy.");
    return;
  }

  auto self = sharedAs<UIViewController>();
  // The presenter owns the presented controller, while the link back is weak, so the pair does not
  // keep itself alive.
  presented_ = controller;
  controller->presenting_ = self;
  noteScreenChange();
  // A token of 0 means the presenter began no disappearance because it stays visible behind the
  // new controller.
  const std::uint64_t going = controller->coversPresenter() ? beginAppearance(false, animated) : 0;
  auto shown = controller->view();
  shown->frame = window->bounds();
  window->addSubview(shown);
  const std::uint64_t coming = controller->beginAppearance(true, animated);
  // Capturing both controllers by shared pointer keeps them alive until the transition ends; the
  // completion runs after both appearance changes have finished.
  afterTransition(animated, [self, controller, going, coming, animated, completion] {
    self->endAppearance(going, animated);
    controller->endAppearance(coming, animated);
    if (completion) completion();
  });
}

void UIViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
  auto self = sharedAs<UIViewController>();
  std::shared_ptr<UIViewController> base, first;
  // With A presenting B and B presenting C, a call on A removes B and C, while a call on B or on C
  // removes C alone.
  if (presented_) {
    base = self;
    first = presented_;
  } else if (auto presenter = presenting_.lock()) {
    base = presenter;
    first = self;
  } else {
    // With nothing to dismiss, the completion still runs, immediately.
    if (completion) completion();
    return;
  }

  // Must be gathered before the links are cut: the walk follows presented_, and the list then
  // holds the controllers that those links owned.
  std::vector<std::shared_ptr<UIViewController>> chain;  // bottom to top
  for (auto c = first; c; c = c->presented_) chain.push_back(c);
  base->presented_.reset();
  noteScreenChange();
  for (auto& c : chain) {
    c->presenting_.reset();
    c->presented_.reset();
  }

  std::vector<std::pair<std::shared_ptr<UIViewController>, std::uint64_t>> going;
  // Disappearance begins from the topmost controller down, while the views are still in the
  // window.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    going.emplace_back(*it, (*it)->beginAppearance(false, animated));
  }
  for (auto& c : chain) {
    if (c->view_) c->view_->removeFromSuperview();
  }
  // Checked once the dismissed views are gone; a base whose own view is in no window gets no
  // appearance call.
  const bool baseShown = base->view_ && base->view_->window();
  const std::uint64_t back = baseShown ? base->beginAppearance(true, animated) : 0;

  afterTransition(animated, [going, base, back, animated, completion] {
    for (const auto& [c, token] : going) c->endAppearance(token, animated);
    base->endAppearance(back, animated);
    if (completion) completion();
  });
}

}  // namespace dvz
