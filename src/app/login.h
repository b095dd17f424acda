#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view_controller.h"

namespace dvz {

// The start screen: shown when no station delivered a list during the start-up progress. Its
// button starts a run with the built-in list while no station has ever connected.
class login : public UIViewController {
 public:
  login();
  struct FromArchive {};
  explicit login(FromArchive);

  std::shared_ptr<UIImageView> logoImageView;
  std::shared_ptr<UIButton> Manualbutton;

  void viewDidLoad() override;
  void buttonActionManualWithSender(UIButton& sender);
};

}  // namespace dvz
