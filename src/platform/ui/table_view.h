#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/index_path.h"
#include "platform/ui/label.h"
#include "platform/ui/nib.h"
#include "platform/ui/table_view_data_source.h"
#include "platform/ui/view.h"

namespace dvz {

// A row: a text label, a detail label and an image view laid out left to right.
class UITableViewCell : public UIView {
 public:
  explicit UITableViewCell(std::string reuseIdentifier = {});
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  const std::shared_ptr<UILabel> textLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> detailTextLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UIImageView> imageView = std::make_shared<UIImageView>();
  // Views the application adds to the row.
  const std::shared_ptr<UIView> contentView = std::make_shared<UIView>();

  // A cell taken from the reuse pool hears this before it is handed out again.
  virtual void prepareForReuse() {}
  void layoutSubviews() override;

 private:
  std::string reuseIdentifier_;
};

using UITableViewCellPtr = std::shared_ptr<UITableViewCell>;

enum class UITableViewCellSeparatorStyle { None, SingleLine };

// UITableView: reloadData asks the data source how many rows each section has and the delegate
// how high each row is, and makes cells, stacked from the top, only for the rows that lie within
// the table's bounds, as the phone's table does; the cells are subviews, so the screen rendering
// and the operator's finders see them. No scrolling is modelled, so the rows below the bounds never
// get a cell. When a layout pass gives the table another size, the cells are made afresh for it.
// Cells of a reload go back to a pool by reuse identifier and are handed out again by the dequeue
// calls before new ones are made. Subviews the application adds (an empty-state view) stay where
// they are across reloads.
class UITableView : public UIView {
 public:
  using UIView::UIView;

  std::weak_ptr<UITableViewDataSource> dataSource;
  std::weak_ptr<UITableViewDelegate> delegate;
  double rowHeight = 44;
  bool scrollEnabled = true;
  bool allowsSelection = true;
  UITableViewCellSeparatorStyle separatorStyle = UITableViewCellSeparatorStyle::SingleLine;
  UIEdgeInsets separatorInset{0, 15, 0, 0};

  // Cells for `identifier` come from the nib's first top-level view, which must be a cell.
  void registerNib_forCellReuseIdentifier(const std::shared_ptr<UINib>& nib,
                                          const std::string& identifier);
  void reloadData();
  // A pooled cell, else one from the registered nib, else a plain cell.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier_forIndexPath(
      const std::string& identifier, const NSIndexPath& indexPath);

  std::int64_t numberOfSections() const;
  std::int64_t numberOfRowsInSection(std::int64_t section) const;
  // The row's cell while it is within the bounds; none otherwise.
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath) const;
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
  void layoutSubviews() override;
  // The operator taps a row: the delegate hears of it, unless rows cannot be selected.
  void selectRowAtIndexPath(const NSIndexPath& indexPath);

 private:
  struct Row {
    NSIndexPath path;
    std::shared_ptr<UITableViewCell> cell;
  };
  // Sends the cells back to the pool and asks for those of the rows within the bounds.
  void loadVisibleRows();

  std::vector<Row> rows_;  // the rows that have cells, in order
  std::vector<std::int64_t> rowCounts_;  // per section, as the last reload found them
  CGSize loadedFor_;  // the size the cells were made for
  std::map<std::string, std::shared_ptr<UINib>> nibs_;
  std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> pool_;
};

}  // namespace dvz
