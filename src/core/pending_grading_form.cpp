// Temporary: stands in for the runner's own grading form until it is written (delete this file then).
#include "core/view_controller.h"

namespace dvz {

std::int64_t ViewController::numberOfComponentsInPickerView(UIPickerView&) { return 1; }
std::int64_t ViewController::pickerView_numberOfRowsInComponent(UIPickerView&, std::int64_t) {
  return 0;
}
std::string ViewController::pickerView_titleForRow_forComponent(UIPickerView&, std::int64_t,
                                                                std::int64_t) {
  return {};
}

}  // namespace dvz
