/*
 * Declares a screen whose controls are outlets: loadView creates them, viewDidLoad configures
 * them, and controls() bundles them for validation and for sending. The object is also data source
 * and delegate of its four pickers, which therefore show the same rows. Submitting leads through
 * validation and sending to presentResultScreen, which runs later from a delayed task.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout.h"
#include "platform/ui/picker_view.h"
#include "core/grading_form.h"
#include "platform/ui/view_controller.h"
#include "screens/grading_results/switch.h"

namespace dvz {

// Registration and lookup must use this same string, or the scene isn't found.
inline constexpr const char* kGradingScene = "gradingStoryboard";

// The cosmetic grading screen that ends the test phase: accessories by switch, grades by picker,
// the items on offer named by the shared runner's GradingList.
class GradingVC : public UIViewController,
                  public UIPickerViewDataSource,
                  public UIPickerViewDelegate {
 public:
  ~GradingVC() override;

  // Outlets of the scene.
  NSLayoutConstraintPtr accessoriesTopConstraint;
  NSLayoutConstraintPtr gradingTopConstraint;
  // Null until loadView has run, as are the other outlets; the methods below use them unchecked.
  std::shared_ptr<UIPickerView> backCoverPickerView;
  std::shared_ptr<UIPickerView> bodyGradePickerView;
  std::shared_ptr<UIPickerView> displayGradePickerView;
  std::shared_ptr<UIPickerView> overallGradingPickerView;
  std::shared_ptr<Switch> chargerSwitch;
  std::shared_ptr<Switch> earphoneSwitch;
  std::shared_ptr<Switch> originalPackingSwitch;
  std::shared_ptr<UILabel> chargerLabel, earphoneLabel, OriginalpackingLabel;
  std::shared_ptr<UILabel> backcoverLabel, bodygradeLabel, displaygradeLabel, overallGradingLabel;
  // Maps a picker row to its grade: row 0 is "A+", row 3 is "C". It is empty until viewDidLoad, so
  // the row count before that is 0.
  std::vector<std::string> pickerData;

  // The scene builds the view with its outlets.
  void loadView() override;
  void viewDidLoad() override;

  // Needs the outlets, so it can't run before loadView.
  void enableGradingItems();
  bool validateGrading();
  // Virtual, and the NEXT button's handler calls it on the screen object, so an override in a
  // subclass receives the tap.
  virtual void buttonActionSubmitWithSender(UIButton& sender);
  void sendSwitchGrade(UISwitch& gradeSwitch, UILabel& label, const std::string& message);
  void sendPickerGrade(UIPickerView& picker, UILabel& label, const std::string& prefix,
                       const std::string& grade);
  // Either argument may be null: a null loadingView skips the removal and a null results skips the
  // presentation.
  void presentResultScreen(const std::shared_ptr<UIView>& loadingView,
                           const std::shared_ptr<UIViewController>& results);

  std::int64_t numberOfComponentsInPickerView(UIPickerView& pickerView) override;
  std::int64_t pickerView_numberOfRowsInComponent(UIPickerView& pickerView,
                                                  std::int64_t component) override;
  std::string pickerView_titleForRow_forComponent(UIPickerView& pickerView, std::int64_t row,
                                                  std::int64_t component) override;
  double pickerView_rowHeightForComponent(UIPickerView& pickerView,
                                          std::int64_t component) override;
  std::shared_ptr<UIView> pickerView_viewForRow_forComponent_reusingView(
      UIPickerView& pickerView, std::int64_t row, std::int64_t component,
      const std::shared_ptr<UIView>& view) override;

  // The "NEXT" button, once the view has loaded.
  std::shared_ptr<UIButton> nextButton() const { return nextButton_; }

 private:
  // Built afresh on each call from the current outlets.
  GradingFormControls controls() const;
  std::shared_ptr<UIButton> nextButton_;
};

// The scene "gradingStoryboard" of the storyboard "Main".
void registerGradingScene();

}  // namespace dvz
