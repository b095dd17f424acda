/*
 * Runs the manual grading form, from setup to the hand-over to the results screen. Loading the
 * view enables the controls named in the shared GradingList, fills the four pickers from
 * pickerData and adds the submit button in code. A tap validates the form, then records and sends
 * the grades, and presents the results once the returned delay has passed. The picker callbacks
 * read pickerData, so it must stay filled while the pickers are in use.
 */
#include "screens/grading_results/grading_vc.h"

#include "core/loading_animation.h"
#include "core/caption_label.h"
#include "core/device_model.h"
#include "core/screen_constants.h"
#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/foundation/localized.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/image.h"
#include "platform/ui/storyboard.h"
#include "screens/grading_results/result_vc.h"

namespace dvz {
GradingVC::~GradingVC() {
  Console::print("Grading VC is deintialised");
  pickerData.clear();
}

void GradingVC::viewDidLoad() {
  UIViewController::viewDidLoad();
  UIApplication::sharedApplication().idleTimerDisabled = true;
  // A substring match, so a longer name such as "iPhone 4s" gets the tighter spacing too.
  if (modelName().find("iPhone 4") != std::string::npos) {
    accessoriesTopConstraint->constant = 10;
    gradingTopConstraint->constant = 20;
  }
  enableGradingItems();
  // The screen holds the button through nextButton_ and the button holds the closure below. A
  // strong pointer in that closure would close a cycle, and the screen would never be destroyed.
  std::weak_ptr<GradingVC> weak = sharedAs<GradingVC>();
  for (const auto& picker : {backCoverPickerView, bodyGradePickerView, displayGradePickerView,
                             overallGradingPickerView}) {
    picker->dataSource = weak;
    picker->delegate = weak;
  }
  // Filled before the selection below, so that row 1 exists: each picker starts on "A", not on
  // "A+".
  pickerData = {"A+", "A", "B", "C"};
  for (const auto& picker : {backCoverPickerView, bodyGradePickerView, displayGradePickerView,
                             overallGradingPickerView}) {
    picker->selectRow(1, 0, true);
  }

  auto next = UIButton::buttonWithType(UIButtonType::System);
  // Centred, with its top at 85% of the height: a 320 by 600 screen gives x = (320 - 90) / 2 = 115
  // and y = 510.
  next->frame = CGRectMake((screenWidth() - 90) / 2, screenHeight() * 85 / 100, 90, 45);
  next->backgroundColor = themeBlue();
  next->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  next->layer().cornerRadius = 6;
  next->layer().borderWidth = 1;
  next->layer().borderColor = themeBlue();
  next->setTitle(NSLocalizedString("NEXT", ""), UIControlStateNormal);
  next->titleLabel()->font =
      UIFont::boldSystemFontOfSize(modelIsIPad() ? 17.5 : 16.5);
  next->addTarget(weak,
                  "buttonActionSubmitWithSender:", [weak](const std::shared_ptr<UIButton>& sender) {
                    if (auto screen = weak.lock()) screen->buttonActionSubmitWithSender(*sender);
                  });
  view()->addSubview(next);
  nextButton_ = next;
}

// Only switches things on: a control whose item is not in the list keeps the state it already had.
// Names are compared exactly, case included.
void GradingVC::enableGradingItems() {
  for (const std::string& item : sharedViewController()->GradingList) {
    if (item == "Charger") {
      chargerSwitch->enabled = true;
      setLabelEnabled(chargerLabel.get(), true);
    } else if (item == "Earphone") {
      earphoneSwitch->enabled = true;
      setLabelEnabled(earphoneLabel.get(), true);
    } else if (item == "Original Packing") {
      setLabelEnabled(OriginalpackingLabel.get(), true);
      originalPackingSwitch->enabled = true;
    } else if (item == "Back Cover") {
      setLabelEnabled(backcoverLabel.get(), true);
      backCoverPickerView->userInteractionEnabled = true;
    } else if (item == "Body Grade") {
      setLabelEnabled(bodygradeLabel.get(), true);
      bodyGradePickerView->userInteractionEnabled = true;
    } else if (item == "Display Grade") {
      setLabelEnabled(displaygradeLabel.get(), true);
      displayGradePickerView->userInteractionEnabled = true;
    } else {
      // Every name not matched above ends here, so a new item needs its own branch before this
      // one.
      overallGradingPickerView->userInteractionEnabled = true;
    }
  }
}

// The values are positional and must stay in the field order of GradingFormControls. Validation
// and sending both take their controls from here.
GradingFormControls GradingVC::controls() const {
  return {
      chargerSwitch,          earphoneSwitch,           originalPackingSwitch, chargerLabel,
      earphoneLabel,          OriginalpackingLabel,     backCoverPickerView,   bodyGradePickerView,
      displayGradePickerView, overallGradingPickerView, backcoverLabel,        bodygradeLabel,
      displaygradeLabel};
}

bool GradingVC::validateGrading() { return validateGradingForm(controls()); }

void GradingVC::buttonActionSubmitWithSender(UIButton& sender) {
  // An invalid form returns before anything is sent or disabled, so the user can correct it and
  // tap again.
  if (!validateGrading()) {
    auto alert = UIAlertController::alertControllerWithTitle(
        kInvalidGradingTitle, kInvalidGradingMessage, UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyle::Default, nullptr));
    presentViewController(alert, true);
    return;
  }
  auto loading = makeLoadingView();
  loading->alpha = 0.75;
  view()->addSubview(loading);
  // Blocks a second tap during the wait, which would record and send the grades again.
  sender.enabled = false;

  auto self = sharedAs<GradingVC>();
  // The returned delay decides when the results appear, so sending must be started before the
  // presentation is scheduled.
  const Duration scheduleEnd =
      recordAndSendGrades(controls(), pickerData, sharedViewController()->TestResult, self);
  auto results = UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
      kResultScene);
  if (results) results->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  // The strong pointers keep this screen, the overlay and the results alive until the task runs.
  // With no results screen, the overlay is still removed and this screen stays up.
  dispatchAfter(scheduleEnd,
                [self, loading, results] { self->presentResultScreen(loading, results); });
}

void GradingVC::sendSwitchGrade(UISwitch& gradeSwitch, UILabel& label, const std::string& message) {
  // The dvz:: is needed: inside the class the plain name finds this method, which hides the free
  // function.
  dvz::sendSwitchGrade(gradeSwitch, &label, message);
}

void GradingVC::sendPickerGrade(UIPickerView& picker, UILabel& label, const std::string& prefix,
                                const std::string& grade) {
  dvz::sendPickerGrade(picker, &label, prefix, grade);
}

void GradingVC::presentResultScreen(const std::shared_ptr<UIView>& loadingView,
                                    const std::shared_ptr<UIViewController>& results) {
  if (loadingView) loadingView->removeFromSuperview();
  if (results) presentViewController(results, true);
}

std::int64_t GradingVC::numberOfComponentsInPickerView(UIPickerView&) { return 1; }

std::int64_t GradingVC::pickerView_numberOfRowsInComponent(UIPickerView&, std::int64_t) {
  return static_cast<std::int64_t>(pickerData.size());
}

// Row 3 gives "C"; a row outside the list, such as -1 or 4, gives an empty string instead of
// reading past the data.
std::string GradingVC::pickerView_titleForRow_forComponent(UIPickerView&, std::int64_t row,
                                                           std::int64_t) {
  return row >= 0 && static_cast<std::size_t>(row) < pickerData.size()
             ? pickerData[static_cast<std::size_t>(row)]
             : std::string();
}

double GradingVC::pickerView_rowHeightForComponent(UIPickerView&, std::int64_t) {
  return kGradeRowHeight;
}

// Takes its text from the title method, so an out-of-range row shows empty text. The view to reuse
// is passed on to gradeRowView.
std::shared_ptr<UIView> GradingVC::pickerView_viewForRow_forComponent_reusingView(
    UIPickerView& picker, std::int64_t row, std::int64_t component,
    const std::shared_ptr<UIView>& view) {
  return gradeRowView(pickerView_titleForRow_forComponent(picker, row, component), view);
}

}  // namespace dvz
