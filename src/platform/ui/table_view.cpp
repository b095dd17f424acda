/*
 * Fills the table from its data source, stacks the cells from top to bottom and answers later
 * queries from the rows the last reload placed. A reload first moves the old cells into pools by
 * identifier, where the data source can pick them up again through the dequeue calls while it
 * builds its rows. Changed data shows only after another reloadData.
 */
#include "platform/ui/table_view.h"

namespace dvz {

UITableViewCell::UITableViewCell(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)) {
  addSubview(contentView);
  for (const UIViewPtr& v :
       {UIViewPtr(imageView), UIViewPtr(textLabel), UIViewPtr(detailTextLabel)}) {
    contentView->addSubview(v);
  }
}

// The image takes a square as high as the row, or no width when there is none. In a 320 by 44 row
// with an image, the text starts at 52 and is 160 wide, and the detail runs from 212 to 320.
void UITableViewCell::layoutSubviews() {
  const CGSize size = frame.size;
  contentView->frame = bounds();
  const double imageSide = imageView->image ? size.height : 0;
  imageView->frame = CGRectMake(0, 0, imageSide, size.height);
  textLabel->frame = CGRectMake(imageSide + 8, 0, size.width / 2, size.height);
  detailTextLabel->frame =
      CGRectMake(imageSide + 8 + size.width / 2, 0, size.width / 2 - imageSide - 8, size.height);
}

void UITableView::registerNib_forCellReuseIdentifier(const std::shared_ptr<UINib>& nib,
                                                     const std::string& identifier) {
  // A null nib withdraws the registration.
  if (nib) {
    nibs_[identifier] = nib;
  } else {
    nibs_.erase(identifier);
  }
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier) {
  if (auto& pooled = pool_[identifier]; !pooled.empty()) {
    auto cell = pooled.back();
    pooled.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  if (auto it = nibs_.find(identifier); it != nibs_.end()) {
    const auto views = it->second->instantiateWithOwner(nullptr);
    if (!views.empty()) {
      if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(views.front())) {
        // Reloading files a cell under its own identifier, so without this line the next dequeue
        // of `identifier` would look in a different pool.
        cell->setReuseIdentifier(identifier);
        return cell;
      }
    }
  }
  return std::make_shared<UITableViewCell>(identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier_forIndexPath(
    const std::string& identifier, const NSIndexPath&) {
  return dequeueReusableCellWithIdentifier(identifier);
}

void UITableView::reloadData() {
  // Pooling comes before the data source is asked, or its dequeue calls would find none of these
  // cells to reuse.
  for (auto& row : rows_) {
    row.cell->removeFromSuperview();
    pool_[row.cell->reuseIdentifier()].push_back(row.cell);
  }
  rows_.clear();
  sections_ = 0;
  auto source = dataSource.lock();
  // Without a data source the table stays empty, with the old cells kept in their pools.
  if (!source) return;
  auto d = delegate.lock();
  double y = 0;
  sections_ = source->numberOfSectionsInTableView(*this);
  for (std::int64_t s = 0; s < sections_; ++s) {
    const std::int64_t count = source->tableView_numberOfRowsInSection(*this, s);
    for (std::int64_t r = 0; r < count; ++r) {
      const NSIndexPath path{r, s};
      auto cell = source->tableView_cellForRowAtIndexPath(*this, path);
      // A row without a cell takes no height and is not listed, so numberOfRowsInSection counts
      // the cells placed, not the number the data source gave.
      if (!cell) continue;
      double height = d ? d->tableView_heightForRowAtIndexPath(*this, path) : -1;
      // Covers both a missing delegate and a negative answer; a height of zero is kept.
      if (height < 0) height = rowHeight;
      cell->frame = CGRectMake(0, y, frame.size.width, height);
      // Needs the frame set just above, since a cell places its parts from its frame's size.
      cell->layoutSubviews();
      y += height;
      addSubview(cell);
      rows_.push_back({path, cell});
    }
  }
}

std::int64_t UITableView::numberOfSections() const { return sections_; }

std::int64_t UITableView::numberOfRowsInSection(std::int64_t section) const {
  std::int64_t n = 0;
  for (const auto& row : rows_) n += row.path.section == section ? 1 : 0;
  return n;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& path) const {
  for (const auto& row : rows_) {
    if (row.path == path) return row.cell;
  }
  return nullptr;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
  std::vector<std::shared_ptr<UITableViewCell>> out;
  for (const auto& row : rows_) out.push_back(row.cell);
  return out;
}

// Passes the path on as given; no selection is stored in the table.
void UITableView::selectRowAtIndexPath(const NSIndexPath& path) {
  if (!allowsSelection) return;
  if (auto d = delegate.lock()) d->tableView_didSelectRowAtIndexPath(*this, path);
}

}  // namespace dvz
