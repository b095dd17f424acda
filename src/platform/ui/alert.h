#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace dvz {

enum class UIAlertActionStyle { Default, Cancel, Destructive };
enum class UIAlertControllerStyle { ActionSheet, Alert };

class UIAlertAction {
 public:
  using Handler = std::function<void(const std::shared_ptr<UIAlertAction>& action)>;

  static std::shared_ptr<UIAlertAction> actionWithTitle(const std::string& title,
                                                        UIAlertActionStyle style, Handler handler);
  UIAlertAction(std::string title, UIAlertActionStyle style, Handler handler)
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

  const std::string& title() const { return title_; }
  UIAlertActionStyle style() const { return style_; }
  const Handler& handler() const { return handler_; }
  bool enabled = true;

 private:
  std::string title_;
  UIAlertActionStyle style_;
  Handler handler_;
};

using UIAlertActionPtr = std::shared_ptr<UIAlertAction>;

// UIAlertController: a title, a message and actions in the order added. It is presented like any
// controller but never hides its presenter.
class UIAlertController : public UIViewController {
 public:
  static std::shared_ptr<UIAlertController> alertControllerWithTitle(const std::string& title,
                                                                     const std::string& message,
                                                                     UIAlertControllerStyle style);
  UIAlertController(std::string title, std::string message, UIAlertControllerStyle style);

  std::string message;
  UIAlertControllerStyle preferredStyle() const { return style_; }
  void addAction(const std::shared_ptr<UIAlertAction>& action) { actions_.push_back(action); }
  const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }

  // The operator's tap on the first enabled action titled `title` of this presented alert: the
  // alert is dismissed (animated), then the handler runs at once. False when the alert is not
  // presented or has no such action.
  bool tapAction(const std::string& actionTitle);
  // The same for one of its actions, when it is enabled.
  bool tapAction(const std::shared_ptr<UIAlertAction>& action);

  // The alert as a box: title, message and [actions].
  std::string renderBox() const;

 private:
  UIAlertControllerStyle style_;
  std::vector<std::shared_ptr<UIAlertAction>> actions_;
};

using UIAlertControllerPtr = std::shared_ptr<UIAlertController>;

}  // namespace dvz
