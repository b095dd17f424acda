#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace dvz {

class UITableView;

struct NSIndexPath {
  std::int64_t row = 0;
  std::int64_t section = 0;
  bool operator==(const NSIndexPath&) const = default;
};

// A row: a text label, a detail label and an image view laid out left to right.
class UITableViewCell : public UIView {
 public:
  explicit UITableViewCell(std::string reuseIdentifier = {});
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<UILabel> textLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> detailTextLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UIImageView> imageView = std::make_shared<UIImageView>();
  // Views the application adds to the row.
  const std::shared_ptr<UIView> contentView = std::make_shared<UIView>();

  void layoutSubviews() override;

 private:
  std::string reuseIdentifier_;
};

class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  virtual std::int64_t numberOfSectionsInTableView(UITableView&) { return 1; }
  virtual std::int64_t tableView_numberOfRowsInSection(UITableView& tableView,
                                                       std::int64_t section) = 0;
  virtual std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
      UITableView& tableView, const NSIndexPath& indexPath) = 0;
};

class UITableViewDelegate {
 public:
  virtual ~UITableViewDelegate() = default;
  // A negative height means the table's rowHeight.
  virtual double tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) { return -1; }
  virtual void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) {}
};

// UITableView: reloadData asks the data source for every row and stacks the cells as subviews, so
// that the screen rendering and the operator's finders see them. No scrolling or reuse is modelled;
// dequeueReusableCellWithIdentifier always makes a new cell.
class UITableView : public UIView {
 public:
  using UIView::UIView;

  std::weak_ptr<UITableViewDataSource> dataSource;
  std::weak_ptr<UITableViewDelegate> delegate;
  double rowHeight = 44;
  bool scrollEnabled = true;

  void reloadData();
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  std::int64_t numberOfRowsInSection(std::int64_t section) const;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath) const;
  // The operator taps a row: the delegate hears of it.
  void selectRowAtIndexPath(const NSIndexPath& indexPath);

 private:
  struct Row {
    NSIndexPath path;
    std::shared_ptr<UITableViewCell> cell;
  };
  std::vector<Row> rows_;
};

}  // namespace dvz
