#include "platform/ui/picker_view.h"

namespace dvz {

std::int64_t UIPickerView::numberOfComponents() {
  auto source = dataSource.lock();
  return source ? source->numberOfComponentsInPickerView(*this) : 0;
}

std::int64_t UIPickerView::numberOfRowsInComponent(std::int64_t component) {
  auto source = dataSource.lock();
  return source ? source->pickerView_numberOfRowsInComponent(*this, component) : 0;
}

std::int64_t UIPickerView::selectedRowInComponent(std::int64_t component) const {
  auto it = selected_.find(component);
  return it == selected_.end() ? 0 : it->second;
}

void UIPickerView::selectRow(std::int64_t row, std::int64_t component, bool) {
  selected_[component] = row;
}

void UIPickerView::pickRow(std::int64_t row, std::int64_t component) {
  selectRow(row, component, true);
  if (auto d = delegate.lock()) d->pickerView_didSelectRow_inComponent(*this, row, component);
}

}  // namespace dvz
