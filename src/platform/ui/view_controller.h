#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/clock.h"
#include "platform/ui/responder.h"
#include "platform/ui/view.h"

namespace dvz {

class UIWindow;

enum class UIModalPresentationStyle {
  Automatic,  // full screen before system 13, a page sheet from 13 on
  FullScreen,
  PageSheet,
  FormSheet,
  CurrentContext,
  Custom,
  OverFullScreen,
  OverCurrentContext,
  Popover,
};

enum class UIModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

// Where a controller is in its appearance cycle.
enum class UIAppearance { Disappeared, Appearing, Appeared, Disappearing };

struct UILayoutSupport {
  double length = 0;
};

// How long an animated presentation or dismissal takes before its did-appear, did-disappear and
// completion run. Without animation they run in the next main-queue task.
inline constexpr Duration kUITransitionDuration = milliseconds(300);

// UIViewController with lazy view loading, appearance callbacks and modal presentation.
//
// Presentation: who presents whom changes at once; will-appear and will-disappear run at once; did-
// appear, did-disappear and then the completion run in a later main-queue task (after
// kUITransitionDuration when animated). A full-screen presentation makes the presenter disappear;
// other styles (alerts, sheets) leave it on screen. A presentation is refused, with one console
// line and without its completion, when the presenter already presents, when its view is not in a
// window, or when the controller is already presented. Dismissing a controller that is neither
// presenting nor presented does nothing but runs the completion at once.
class UIViewController : public UIResponder {
 public:
  using Completion = std::function<void()>;

  UIViewController();
  ~UIViewController() override;

  // The platform class name, from the C++ type ("UIViewController", "ViewController").
  virtual std::string className() const;
  // "<ClassName>", or "<ClassName "title">" when the controller has a title; used in console lines.
  std::string description() const;

  // The view, made by loadView and followed by viewDidLoad on first access.
  std::shared_ptr<UIView> view();
  std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<UIView> view);

  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) { (void)animated; }
  virtual void viewDidAppear(bool animated) { (void)animated; }
  virtual void viewWillDisappear(bool animated) { (void)animated; }
  virtual void viewDidDisappear(bool animated) { (void)animated; }
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}

  // The status bar and the home indicator: the front-most full-screen controller decides (see
  // UIWindow::statusBarHidden); the platform asks again at every presentation and dismissal.
  virtual bool prefersStatusBarHidden() const { return false; }
  virtual bool prefersHomeIndicatorAutoHidden() const { return false; }
  // The screen shows the status bar's state: a preference that changed counts as a change.
  void setNeedsStatusBarAppearanceUpdate() { noteScreenChange(); }

  std::string title;
  UIModalPresentationStyle modalPresentationStyle = UIModalPresentationStyle::Automatic;
  UIModalTransitionStyle modalTransitionStyle = UIModalTransitionStyle::CoverVertical;

  std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<UIViewController> presentingViewController() const { return presenting_.lock(); }
  void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                             Completion completion = {});
  void dismissViewControllerAnimated(bool animated, Completion completion = {});

  // No containment is modelled: a controller never has a parent.
  std::shared_ptr<UIViewController> parentViewController() const { return nullptr; }
  void removeFromParentViewController() {}

  // The top and bottom bars' lengths of systems before 11 (the device's top layout guide).
  UILayoutSupport topLayoutGuide() const;
  UILayoutSupport bottomLayoutGuide() const { return {}; }

  UIAppearance appearance() const { return appearance_; }
  // Whether presenting this controller hides its presenter.
  bool coversPresenter() const;

  // Resolves the view's constraints and runs the layout callbacks (a layout pass of the view).
  void layoutViewIfNeeded();

  std::shared_ptr<UIResponder> nextResponder() const override;

 private:
  friend class UIWindow;

  // Appearance transitions. begin runs will-appear or will-disappear when the controller is not
  // already going that way, and returns a token for the matching end (0: nothing to end). An end
  // whose token was overtaken by a newer begin does nothing.
  std::uint64_t beginAppearance(bool appearing, bool animated);
  void endAppearance(std::uint64_t token, bool animated);
  static void afterTransition(bool animated, std::function<void()> step);

  std::shared_ptr<UIView> view_;
  std::shared_ptr<UIViewController> presented_;
  std::weak_ptr<UIViewController> presenting_;
  UIAppearance appearance_ = UIAppearance::Disappeared;
  std::uint64_t appearanceToken_ = 0;
};

using UIViewControllerPtr = std::shared_ptr<UIViewController>;

}  // namespace dvz
