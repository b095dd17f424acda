/*
 * Checks a grading form, records its grades and sends them to the station one after another.
 * recordAndSendGrades reads the controls at once, writes the records and schedules the messages;
 * each scheduled step disables its control before it sends. The validity check is separate and is
 * not made by recordAndSendGrades, so callers run it beforehand. Whether an item takes part is
 * read from its control's enabled state, so an item already sent is left out of a later pass.
 */
#include "core/grading_form.h"

#include "core/caption_label.h"
#include "core/pt_manager.h"
#include "core/screen_constants.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/font.h"

namespace dvz {
namespace {

constexpr std::int64_t kChargerDelayMs = 100;
constexpr std::int64_t kFirstItemDelayMs = 350;
constexpr std::int64_t kItemSpacingMs = 250;

// False for an absent control, so code behind this test may dereference it.
bool graded(const std::shared_ptr<UISwitch>& s) { return s && s->enabled; }
bool graded(const std::shared_ptr<UIPickerView>& p) { return p && p->userInteractionEnabled; }

void send(const std::string& message) {
  sharedPTManager()->sendObject(message, hostMessageFrameType);
}

}  // namespace

bool validateGradingForm(const GradingFormControls& form) {
  // Rows count from the best grade. With overall row 2, detail rows 0, 1 and 3 pass because 3 >=
  // 2, while 0, 1 and 1 fail.
  const std::int64_t overall =
      form.overallPicker ? form.overallPicker->selectedRowInComponent(0) : -1;
  bool anyDetail = false;
  for (const auto& picker : {form.backCoverPicker, form.bodyGradePicker, form.displayGradePicker}) {
    if (!graded(picker)) continue;
    anyDetail = true;
    if (picker->selectedRowInComponent(0) >= overall) return true;
  }
  return !anyDetail;
}

std::optional<std::string> selectedGrade(UIPickerView& picker,
                                         const std::vector<std::string>& pickerData) {
  const std::int64_t row = picker.selectedRowInComponent(0);
  if (row < 0 || static_cast<std::size_t>(row) >= pickerData.size()) return std::nullopt;
  return pickerData[static_cast<std::size_t>(row)];
}

void sendSwitchGrade(UISwitch& gradeSwitch, UILabel* label, const std::string& message) {
  gradeSwitch.enabled = false;
  setLabelEnabled(label, false);
  send(message);
}

void sendPickerGrade(UIPickerView& picker, UILabel* label, const std::string& prefix,
                     const std::string& grade) {
  picker.userInteractionEnabled = false;
  setLabelEnabled(label, false);
  send(prefix + grade + "#%*");
}

Duration recordAndSendGrades(const GradingFormControls& form,
                             const std::vector<std::string>& pickerData,
                             std::vector<std::string>& records, std::shared_ptr<void> keepAlive) {
  // Each step holds its own copy of keepAlive, so the owner lives until the last step is released.
  // With nothing scheduled it is let go on return.
  auto later = [&keepAlive](std::int64_t ms, std::function<void()> step) {
    dispatchAfter(milliseconds(ms), [keepAlive, step = std::move(step)] { step(); });
  };
  auto gradeSwitch = [&](const std::shared_ptr<UISwitch>& s, const std::shared_ptr<UILabel>& label,
                         const std::string& name, std::int64_t delayMs) {
    // Read now and not in the step, so the record and the later message agree even if the switch
    // is flipped in between.
    const std::string word = s->isOn() ? "Yes" : "No";
    records.push_back("G_" + name + "#" + word);
    const std::string message = "*%Hello#" + name + "#" + word + "#%*";
    later(delayMs, [s, label, message] { sendSwitchGrade(*s, label.get(), message); });
  };

  // The charger stands outside the chain and does not move base.
  if (graded(form.chargerSwitch)) {
    gradeSwitch(form.chargerSwitch, form.chargerLabel, "Charger", kChargerDelayMs);
  }
  // Offset of the next item in the chain; only items that are sent advance it, so a skipped one
  // leaves no gap. With Earphone, Original Packing and Back Cover graded, they go out at 350, 600
  // and 850 ms, and the function returns 1100 ms.
  std::int64_t base = 0;
  if (graded(form.earphoneSwitch)) {
    gradeSwitch(form.earphoneSwitch, form.earphoneLabel, "Earphone", kFirstItemDelayMs);
    base = kItemSpacingMs;
  }
  if (graded(form.originalPackingSwitch)) {
    gradeSwitch(form.originalPackingSwitch, form.originalPackingLabel, "Original Packing",
                base + kFirstItemDelayMs);
    base += kItemSpacingMs;
  }
  const std::pair<std::shared_ptr<UIPickerView>, std::shared_ptr<UILabel>> details[] = {
      {form.backCoverPicker, form.backCoverLabel},
      {form.bodyGradePicker, form.bodyGradeLabel},
      {form.displayGradePicker, form.displayGradeLabel},
  };
  const char* const detailNames[] = {"Back Cover", "Body Grade", "Display Grade"};
  for (std::size_t i = 0; i < std::size(details); ++i) {
    const std::shared_ptr<UIPickerView> picker = details[i].first;
    const std::shared_ptr<UILabel> label = details[i].second;
    if (!graded(picker)) continue;
    const auto grade = selectedGrade(*picker, pickerData);
    // Without a valid row the item gets no record, message or time slot, and its picker stays
    // enabled.
    if (!grade) continue;
    const std::string name = detailNames[i];
    records.push_back("G_" + name + "#" + *grade);
    later(base + kFirstItemDelayMs, [picker, label, name, grade = *grade] {
      sendPickerGrade(*picker, label.get(), "*%Hello#" + name + "#", grade);
    });
    base += kItemSpacingMs;
  }
  if (form.overallPicker) {
    const auto grade = selectedGrade(*form.overallPicker, pickerData);
    // Locked even when no grade can be read. The message is sent directly, ahead of the scheduled
    // ones, although its record comes last.
    form.overallPicker->userInteractionEnabled = false;
    if (grade) {
      records.push_back("G_Overall Grading#" + *grade);
      send("*%Hello#Overall Grading#" + *grade + "#%*");
    }
  }
  return milliseconds(base + kFirstItemDelayMs);
}

std::shared_ptr<UIView> gradeRowView(const std::string& grade,
                                     const std::shared_ptr<UIView>& reused) {
  // Null or a view of another kind gives a new label. Font and alignment are set only then, text
  // and colour on every call.
  auto label = std::dynamic_pointer_cast<UILabel>(reused);
  if (!label) {
    label = std::make_shared<UILabel>();
    label->font = UIFont::boldSystemFontOfSize(15);
    label->textAlignment = NSTextAlignment::Center;
  }
  label->setText(grade);
  label->textColor = themeBlue();
  return label;
}

}  // namespace dvz
