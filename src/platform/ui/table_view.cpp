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

void UITableViewCell::layoutSubviews() {
  const CGSize size = frame.size;
  contentView->frame = bounds();
  const double imageSide = imageView->image ? size.height : 0;
  imageView->frame = CGRectMake(0, 0, imageSide, size.height);
  textLabel->frame = CGRectMake(imageSide + 8, 0, size.width / 2, size.height);
  detailTextLabel->frame =
      CGRectMake(imageSide + 8 + size.width / 2, 0, size.width / 2 - imageSide - 8, size.height);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier) {
  return std::make_shared<UITableViewCell>(identifier);
}

void UITableView::reloadData() {
  for (auto& row : rows_) row.cell->removeFromSuperview();
  rows_.clear();
  auto source = dataSource.lock();
  if (!source) return;
  auto d = delegate.lock();
  double y = 0;
  const std::int64_t sections = source->numberOfSectionsInTableView(*this);
  for (std::int64_t s = 0; s < sections; ++s) {
    const std::int64_t count = source->tableView_numberOfRowsInSection(*this, s);
    for (std::int64_t r = 0; r < count; ++r) {
      const NSIndexPath path{r, s};
      auto cell = source->tableView_cellForRowAtIndexPath(*this, path);
      if (!cell) continue;
      double height = d ? d->tableView_heightForRowAtIndexPath(*this, path) : -1;
      if (height < 0) height = rowHeight;
      cell->frame = CGRectMake(0, y, frame.size.width, height);
      cell->layoutSubviews();
      y += height;
      addSubview(cell);
      rows_.push_back({path, cell});
    }
  }
}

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

void UITableView::selectRowAtIndexPath(const NSIndexPath& path) {
  if (auto d = delegate.lock()) d->tableView_didSelectRowAtIndexPath(*this, path);
}

}  // namespace dvz
