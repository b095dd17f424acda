#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace dvz {

class UIPickerView;

// The picker's data source and delegate protocols (the delegate's methods are optional).
class UIPickerViewDataSource {
 public:
  virtual ~UIPickerViewDataSource() = default;
  virtual std::int64_t numberOfComponentsInPickerView(UIPickerView& pickerView) = 0;
  virtual std::int64_t pickerView_numberOfRowsInComponent(UIPickerView& pickerView,
                                                          std::int64_t component) = 0;
};

class UIPickerViewDelegate {
 public:
  virtual ~UIPickerViewDelegate() = default;
  virtual std::string pickerView_titleForRow_forComponent(UIPickerView&, std::int64_t,
                                                          std::int64_t) {
    return {};
  }
  virtual void pickerView_didSelectRow_inComponent(UIPickerView&, std::int64_t, std::int64_t) {}
};

// UIPickerView: rows per component come from the data source; the selection is kept here.
class UIPickerView : public UIView {
 public:
  UIPickerView() { frame.size = {320, 216}; }

  std::weak_ptr<UIPickerViewDataSource> dataSource;
  std::weak_ptr<UIPickerViewDelegate> delegate;

  std::int64_t numberOfComponents();
  std::int64_t numberOfRowsInComponent(std::int64_t component);
  std::int64_t selectedRowInComponent(std::int64_t component) const;
  void selectRow(std::int64_t row, std::int64_t component, bool animated);
  void reloadAllComponents() {}

  // The operator picks a row: the selection changes and the delegate hears of it.
  void pickRow(std::int64_t row, std::int64_t component);

 private:
  std::map<std::int64_t, std::int64_t> selected_;
};

}  // namespace dvz
