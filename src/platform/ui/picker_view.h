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
  // The view that shows a row; `view` is the one this row showed before, to reuse. None: the
  // picker shows the row's title.
  virtual std::shared_ptr<UIView> pickerView_viewForRow_forComponent_reusingView(
      UIPickerView&, std::int64_t, std::int64_t, const std::shared_ptr<UIView>&) {
    return nullptr;
  }
  // A negative height means the picker's own.
  virtual double pickerView_rowHeightForComponent(UIPickerView&, std::int64_t) { return -1; }
  virtual void pickerView_didSelectRow_inComponent(UIPickerView&, std::int64_t, std::int64_t) {}
};

// UIPickerView: rows per component come from the data source; the selection is kept here. Only
// the selected row of each component is on show, so only its view is asked for.
class UIPickerView : public UIView {
 public:
  static constexpr double kDefaultRowHeight = 32;

  UIPickerView() { frame.size = {320, 216}; }

  std::weak_ptr<UIPickerViewDataSource> dataSource;
  std::weak_ptr<UIPickerViewDelegate> delegate;

  std::int64_t numberOfComponents();
  std::int64_t numberOfRowsInComponent(std::int64_t component);
  // -1 when the component has no rows; otherwise the selected row (0 until one is selected),
  // within the rows the data source has now.
  std::int64_t selectedRowInComponent(std::int64_t component);
  void selectRow(std::int64_t row, std::int64_t component, bool animated);
  void reloadAllComponents() { refreshShownRows(); }
  double rowHeightForComponent(std::int64_t component);

  // What a row shows: the text of the delegate's view for it when that is a label, else the
  // delegate's title.
  std::string titleForRow(std::int64_t row, std::int64_t component);
  // The view on show for a row (the selected one), once the picker has been laid out.
  std::shared_ptr<UIView> viewForRow_forComponent(std::int64_t row, std::int64_t component) const;

  // The operator turns the wheel to a row: only on a picker that takes touches and only to a row
  // it has. The selection changes and the delegate hears of it.
  bool pickRow(std::int64_t row, std::int64_t component);
  // The same by the row's shown text; false when no row of the component shows `title`.
  bool pickRowWithTitle(const std::string& title, std::int64_t component = 0);

  void layoutSubviews() override { refreshShownRows(); }
  // "(picker A)" with the shown text of each component's selected row; " (disabled)" follows when
  // the picker takes no touches.
  std::string renderLine() const override;
  bool renderSubviews() const override { return false; }

 private:
  struct Shown {
    std::int64_t row;
    std::string title;
    std::shared_ptr<UIView> view;
  };
  void refreshShownRows();

  std::map<std::int64_t, std::int64_t> selected_;
  std::map<std::int64_t, Shown> shown_;
  std::map<std::pair<std::int64_t, std::int64_t>, std::shared_ptr<UIView>> rowViews_;
};

}  // namespace dvz
