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

// UITableView: reloadData asks the data source for every row of every section and stacks the
// cells as subviews, so that the screen rendering and the operator's finders see them; no
// scrolling is modelled. Cells of a reload go back to a pool by reuse identifier and are handed
// out again by the dequeue calls before new ones are made. Subviews the application adds (an
// empty-state view) stay where they are across reloads.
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
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath) const;
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
  // The operator taps a row: the delegate hears of it, unless rows cannot be selected.
  void selectRowAtIndexPath(const NSIndexPath& indexPath);

 private:
  struct Row {
    NSIndexPath path;
    std::shared_ptr<UITableViewCell> cell;
  };
  std::vector<Row> rows_;
  std::int64_t sections_ = 0;
  std::map<std::string, std::shared_ptr<UINib>> nibs_;
  std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> pool_;
};

}  // namespace dvz
