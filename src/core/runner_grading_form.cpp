// The runner's own grading form. No screen of the run shows it (the grading phase has its own
// screen); it grades the runner's own controls by the same rules and records into the runner.
#include "core/grading_form.h"
#include "core/view_controller.h"
#include "platform/ui/uikit.h"

namespace dvz {

// Makes new switches and labels, the same ones that buttonActionSubmitWithSender later gathers
// into the form, so a second call would swap the controls that the next submit reads. The picker
// views are not made here.
void ViewController::initGradingFormFields() {
  ChargerLabel = std::make_shared<UILabel>();
  chargerSwitch = std::make_shared<UISwitch>();
  EarphoneSwitch = std::make_shared<UISwitch>();
  OrignalPackingSwitch = std::make_shared<UISwitch>();
  EarphoneLabel = std::make_shared<UILabel>();
  OrignalPackingLabel = std::make_shared<UILabel>();
  BackCoverLabel = std::make_shared<UILabel>();
  BodyGradeLabel = std::make_shared<UILabel>();
  DisplayGradeLabel = std::make_shared<UILabel>();
}

void ViewController::buttonActionSubmitWithSender(UIButton& sender) {
  // Filled by position. Neighbouring switches and labels share a type, so two names in the wrong
  // order would still compile and grade the wrong control.
  const GradingFormControls form{chargerSwitch,       EarphoneSwitch,      OrignalPackingSwitch,
                                 ChargerLabel,        EarphoneLabel,       OrignalPackingLabel,
                                 BackCoverPickerView, BodyGradePickerView, DisplayGradePickerView,
                                 OverallPickerView,   BackCoverLabel,      BodyGradeLabel,
                                 DisplayGradeLabel};
  // A rejected form leaves the button enabled and records nothing, so the operator can correct the
  // entries and submit again.
  if (!validateGradingForm(form)) {
    auto alert = UIAlertController::alertControllerWithTitle(
        kInvalidGradingTitle, kInvalidGradingMessage, UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyle::Default, nullptr));
    GradingViewController->presentViewController(alert, true);
    return;
  }
  // Disabled before the grades go out, so that a second tap cannot submit them twice.
  sender.enabled = false;
  recordAndSendGrades(form, pickerData, TestResult, self());
}

std::int64_t ViewController::numberOfComponentsInPickerView(UIPickerView&) { return 1; }

std::int64_t ViewController::pickerView_numberOfRowsInComponent(UIPickerView&, std::int64_t) {
  return static_cast<std::int64_t>(pickerData.size());
}

// A row outside the list gives an empty title. With three grades, rows 0 to 2 have text while -1
// and 3 are empty; the sign is tested first because -1 cast to size_t would be a huge index.
std::string ViewController::pickerView_titleForRow_forComponent(UIPickerView&, std::int64_t row,
                                                                std::int64_t) {
  return row >= 0 && static_cast<std::size_t>(row) < pickerData.size()
             ? pickerData[static_cast<std::size_t>(row)]
             : std::string();
}

// Takes its text from the title method above, so a row outside the list is drawn with an empty
// text instead of reading past pickerData.
std::shared_ptr<UIView> ViewController::pickerView_viewForRow_forComponent_reusingView(
    UIPickerView& pickerView, std::int64_t row, std::int64_t component,
    const std::shared_ptr<UIView>& view) {
  return gradeRowView(pickerView_titleForRow_forComponent(pickerView, row, component), view);
}

double ViewController::pickerView_rowHeightForComponent(UIPickerView&, std::int64_t) {
  return kGradeRowHeight;
}

}  // namespace dvz
