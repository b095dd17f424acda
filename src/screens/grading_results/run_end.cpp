// The submit of the results screen: the congratulation page, the final message and the end of the
// process.
#include "core/pt_manager.h"
#include "core/screen_constants.h"
#include "platform/device/device_info.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/application.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "screens/grading_results/result_vc.h"

namespace dvz {
namespace {

constexpr Duration kFinalPageTime = milliseconds(4000);

std::shared_ptr<UIViewController> makeFinalPage(double topInset) {
  auto page = std::make_shared<UIViewController>();
  page->modalTransitionStyle = UIModalTransitionStyle::CrossDissolve;
  page->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  const auto pageView = page->view();
  pageView->backgroundColor = UIColor::whiteColor();

  auto titleBar = std::make_shared<UILabel>(
      CGRectMake(0, topInset, UIScreen::mainScreen().bounds().width(), 50));
  titleBar->backgroundColor = themeBlue();
  titleBar->textColor = UIColor::whiteColor();
  titleBar->textAlignment = NSTextAlignment::Center;
  titleBar->font = UIFont::boldSystemFontOfSize(22);
  titleBar->setText(kFinalPageTitle);

  auto message = std::make_shared<UILabel>();
  message->textColor = UIColor::blackColor();
  message->textAlignment = NSTextAlignment::Center;
  message->font = UIFont::systemFontOfSize(infoFontSize());
  message->numberOfLines = 0;
  message->setText(kFinalPageMessage);
  message->translatesAutoresizingMaskIntoConstraints = false;

  pageView->addSubview(titleBar);
  pageView->addSubview(message);
  NSLayoutConstraint::activateConstraints({
      message->centerXAnchor().constraintEqualToAnchor(pageView->centerXAnchor()),
      message->centerYAnchor().constraintEqualToAnchor(pageView->centerYAnchor()),
      message->widthAnchor().constraintEqualToAnchor(pageView->widthAnchor()),
  });
  return page;
}

}  // namespace

void ResultVC::submitButtonAction(UIButton&) {
  // The final page covers the table at once, so the rows are not reloaded.
  ResultArr.clear();
  const double topInset =
      systemVersionAtLeast(11) ? view()->safeAreaInsets().top : topLayoutGuide().length;
  auto page = makeFinalPage(topInset);
  std::weak_ptr<UIViewController> weakPage = page;
  std::weak_ptr<ResultVC> weakSelf = self();
  presentViewController(page, true, [weakPage, weakSelf] {
    dispatchAfter(kFinalPageTime,
                  [weakPage, weakSelf] { finishRunAndExit(weakPage.lock(), weakSelf.lock()); });
  });
}

void finishRunAndExit(const std::shared_ptr<UIViewController>& finalPage,
                      const std::shared_ptr<UIViewController>& results) {
  // The process must outlive the final frame: it ends once the host link has written it, or has
  // lost the station, and never later than the wait limit.
  auto ended = std::make_shared<bool>(false);
  auto endProcess = [ended] {
    if (*ended) return;
    *ended = true;
    UIApplication::sharedApplication().exitProcess(0);
  };
  const TaskId limit = dispatchAfter(kFinalMessageWaitLimit, endProcess);
  sharedPTManager()->sendObject(allTestDoneMessage, hostMessageFrameType,
                                [endProcess, limit](bool) {
                                  // Told at once when no station is connected: end after the
                                  // dismissals below, in a task of its own.
                                  MainQueue::main().cancel(limit);
                                  dispatchAsync(endProcess);
                                });
  if (finalPage) finalPage->dismissViewControllerAnimated(false);
  if (results) results->dismissViewControllerAnimated(false);
}

}  // namespace dvz
