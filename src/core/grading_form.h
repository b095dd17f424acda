#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"
#include "platform/ui/label.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/switch.h"

namespace dvz {

inline constexpr const char* kInvalidGradingTitle = "Invalid Grading";
inline constexpr const char* kInvalidGradingMessage =
    "Overall grading should be equal or higher than lowest grading";

// The controls of a grading form: the grading screen's and the runner's own. A switch item is
// graded when its switch is enabled, a detail picker when it takes touches; the overall grade
// always is. Absent controls grade nothing.
struct GradingFormControls {
  std::shared_ptr<UISwitch> chargerSwitch, earphoneSwitch, originalPackingSwitch;
  std::shared_ptr<UILabel> chargerLabel, earphoneLabel, originalPackingLabel;
  std::shared_ptr<UIPickerView> backCoverPicker, bodyGradePicker, displayGradePicker, overallPicker;
  std::shared_ptr<UILabel> backCoverLabel, bodyGradeLabel, displayGradeLabel;
};

// The overall grade must be equal to or better than the worst enabled detail grade (rows count
// from the best, so the overall row may not exceed every enabled detail row). Without an enabled
// detail picker any overall grade is valid.
bool validateGradingForm(const GradingFormControls& form);

// The grade a picker shows, read from the grade list; none when its row is outside the list
// (nothing selected, or a list that was emptied).
std::optional<std::string> selectedGrade(UIPickerView& picker,
                                         const std::vector<std::string>& pickerData);

// Disables the switch and its caption, then sends the fixed message to the station.
void sendSwitchGrade(UISwitch& gradeSwitch, UILabel* label, const std::string& message);
// Stops touches on the picker, disables its caption, then sends prefix + grade + "#%*".
void sendPickerGrade(UIPickerView& picker, UILabel* label, const std::string& prefix,
                     const std::string& grade);

// Records every graded item in `records` now, in the order Charger, Earphone, Original Packing,
// Back Cover, Body Grade, Display Grade, Overall Grading, and schedules its message: Overall
// Grading at once, Charger after 100 ms, each later item 250 ms after the one before, starting at
// 350 ms. Each message carries what the control showed now. `keepAlive` is held until the last
// message has gone. Returns when the schedule is over: 350 ms after the last start of that chain.
Duration recordAndSendGrades(const GradingFormControls& form,
                             const std::vector<std::string>& pickerData,
                             std::vector<std::string>& records, std::shared_ptr<void> keepAlive);

// The picker rows of every grading form: a label in bold 15, centred, in the theme's blue.
std::shared_ptr<UIView> gradeRowView(const std::string& grade,
                                     const std::shared_ptr<UIView>& reused);
inline constexpr double kGradeRowHeight = 20;

}  // namespace dvz
