// Endings the radio and sensor tests share: the close of a test whose ending has reported already
// (the page stays a moment with the verdict's picture, then goes, and the next token starts), the
// verdict's picture, and the "NA" of a model without what the test needs.
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/uikit.h"

namespace dvz {

void ViewController::closeReportedTestAfter(Duration delay, const std::shared_ptr<UIView>& view) {
  std::weak_ptr<ViewController> weak = self();
  dispatchAfter(delay, [weak, attempt = currentAttempt(), view] {
    auto runner = weak.lock();
    if (!runner || runner->currentAttempt() != attempt) return;
    view->hidden = true;
    view->removeFromSuperview();
    runner->ManualViewController->dismissViewControllerAnimated(true);
    runner->startNextTest();
  });
}

std::shared_ptr<UIImageView> ViewController::addStatusPicture(const std::string& image) {
  auto status = std::make_shared<UIImageView>(
      CGRectMake(view()->center().x - 50, view()->center().y - 50, 100, 100));
  status->image = UIImage::imageNamed(image);
  ManualViewController->view()->addSubview(status);
  return status;
}

void ViewController::reportNotAvailable(const std::string& name, const std::string& description,
                                        const std::string& image) {
  titlelabelTest->setText(name);
  discriptionLabel->setText(description);
  auto picture = makeImageView(100, 100);
  picture->image = UIImage::imageNamed(image);
  picture->alpha = 0.45;
  sendMessage(hostMessage(name, "NA"));
  TestResult.push_back("M_" + name + "#NA");
  afterInAttempt(milliseconds(2000),
                 [picture](ViewController& runner) { runner.finishManualTest(picture); });
}

}  // namespace dvz
