#pragma once

#include <memory>
#include <string>

#include "core/view_controller.h"
#include "platform/ui/button.h"

namespace dvz {

// The per-test Skip button: carries the list name of the test it skips and the test's icon.
class ViewController::MyMainSkipButton : public UIButton {
 public:
  MyMainSkipButton();
  std::string name;
  std::shared_ptr<UIButton> button = std::make_shared<UIButton>();
};

}  // namespace dvz
