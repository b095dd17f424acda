#include "platform/ui/table_view.h"

#include <algorithm>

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
  rowCounts_.clear();
  if (auto source = dataSource.lock()) {
    const std::int64_t sections = source->numberOfSectionsInTableView(*this);
    for (std::int64_t s = 0; s < sections; ++s) {
      const std::int64_t count = source->tableView_numberOfRowsInSection(*this, s);
      rowCounts_.push_back(std::max<std::int64_t>(0, count));
    }
  }
  loadVisibleRows();
}

void UITableView::loadVisibleRows() {
  for (auto& row : rows_) {
    row.cell->removeFromSuperview();
    pool_[row.cell->reuseIdentifier()].push_back(row.cell);
  }
  rows_.clear();
  loadedFor_ = frame.size;
  auto source = dataSource.lock();
  if (!source) return;
  auto d = delegate.lock();
  const double bottom = bounds().size.height;
  double y = 0;
  for (std::int64_t s = 0; s < static_cast<std::int64_t>(rowCounts_.size()) && y < bottom; ++s) {
    for (std::int64_t r = 0; r < rowCounts_[static_cast<std::size_t>(s)] && y < bottom; ++r) {
      const NSIndexPath path{r, s};
      double height = d ? d->tableView_heightForRowAtIndexPath(*this, path) : -1;
      if (height < 0) height = rowHeight;
      auto cell = source->tableView_cellForRowAtIndexPath(*this, path);
      if (!cell) continue;
      cell->frame = CGRectMake(0, y, frame.size.width, height);
      cell->layoutSubviews();
      y += height;
      addSubview(cell);
      rows_.push_back({path, cell});
    }
  }
}

void UITableView::layoutSubviews() {
  if (frame.size != loadedFor_) loadVisibleRows();
}

std::int64_t UITableView::numberOfSections() const {
  return static_cast<std::int64_t>(rowCounts_.size());
}

std::int64_t UITableView::numberOfRowsInSection(std::int64_t section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return rowCounts_[static_cast<std::size_t>(section)];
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
