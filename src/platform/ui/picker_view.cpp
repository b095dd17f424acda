/*
 * Answers row and selection queries for a picker by asking the weakly held data source and
 * delegate each time, falling back to defaults when either is gone. Selecting, reloading and
 * laying out all end in refreshShownRows, which rebuilds the snapshot of selected rows. Rendering
 * reads that snapshot alone, so a change in the data shows only after one of those calls.
 */
#include "platform/ui/picker_view.h"

#include <algorithm>

#include "platform/ui/label.h"

namespace dvz {

std::int64_t UIPickerView::numberOfComponents() {
  auto source = dataSource.lock();
  return source ? source->numberOfComponentsInPickerView(*this) : 0;
}

std::int64_t UIPickerView::numberOfRowsInComponent(std::int64_t component) {
  auto source = dataSource.lock();
  return source ? source->pickerView_numberOfRowsInComponent(*this, component) : 0;
}

std::int64_t UIPickerView::selectedRowInComponent(std::int64_t component) {
  const std::int64_t rows = numberOfRowsInComponent(component);
  if (rows <= 0) return -1;
  auto it = selected_.find(component);
  const std::int64_t row = it == selected_.end() ? 0 : it->second;
  // The stored row is clamped on reading and left as it was: a stored 7 reads as 4 while there are
  // 5 rows, and as 7 again once there are 10.
  return std::clamp<std::int64_t>(row, 0, rows - 1);
}

void UIPickerView::selectRow(std::int64_t row, std::int64_t component, bool) {
  selected_[component] = row;
  refreshShownRows();
}

double UIPickerView::rowHeightForComponent(std::int64_t component) {
  auto d = delegate.lock();
  const double height = d ? d->pickerView_rowHeightForComponent(*this, component) : -1;
  return height < 0 ? kDefaultRowHeight : height;
}

std::string UIPickerView::titleForRow(std::int64_t row, std::int64_t component) {
  auto d = delegate.lock();
  if (!d) return {};
  const auto key = std::make_pair(component, row);
  // The first request for a row creates an empty cache entry, so the delegate gets a null view to
  // reuse; later requests pass back what it returned last.
  auto view =
      d->pickerView_viewForRow_forComponent_reusingView(*this, row, component, rowViews_[key]);
  rowViews_[key] = view;
  if (auto label = std::dynamic_pointer_cast<UILabel>(view)) return label->text();
  return d->pickerView_titleForRow_forComponent(*this, row, component);
}

std::shared_ptr<UIView> UIPickerView::viewForRow_forComponent(std::int64_t row,
                                                              std::int64_t component) const {
  auto it = shown_.find(component);
  return it != shown_.end() && it->second.row == row ? it->second.view : nullptr;
}

bool UIPickerView::pickRow(std::int64_t row, std::int64_t component) {
  if (!userInteractionEnabled || row < 0 || row >= numberOfRowsInComponent(component)) {
    return false;
  }
  // Selecting comes before the delegate call, so a delegate that asks for the selected row gets
  // the new one. selectRow by itself does not tell the delegate.
  selectRow(row, component, true);
  if (auto d = delegate.lock()) d->pickerView_didSelectRow_inComponent(*this, row, component);
  return true;
}

bool UIPickerView::pickRowWithTitle(const std::string& title, std::int64_t component) {
  const std::int64_t rows = numberOfRowsInComponent(component);
  for (std::int64_t row = 0; row < rows; ++row) {
    if (titleForRow(row, component) == title) return pickRow(row, component);
  }
  return false;
}

void UIPickerView::refreshShownRows() {
  // The rendered text is compared before and after, so a layout pass that alters nothing visible
  // does not count as a screen change.
  const std::string before = renderLine();
  shown_.clear();
  const std::int64_t components = numberOfComponents();
  for (std::int64_t c = 0; c < components; ++c) {
    const std::int64_t row = selectedRowInComponent(c);
    if (row < 0) continue;
    std::string title = titleForRow(row, c);
    // Relies on titleForRow having just stored this row's view in rowViews_.
    shown_[c] = {row, std::move(title), rowViews_[{c, row}]};
  }
  if (renderLine() != before) noteScreenChange();
}

std::string UIPickerView::renderLine() const {
  std::string out = "(picker";
  for (const auto& [component, shown] : shown_) out += " " + shown.title;
  return out + (userInteractionEnabled ? ")" : ") (disabled)");
}

}  // namespace dvz
