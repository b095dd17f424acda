/*
 * Turns the data source's counts into item frames and keeps cells for the items that meet the
 * bounds. The frames are computed afresh on each call of items(), section after section, while the
 * cells are loaded once and kept in cells_. reloadData moves them to pool_, where the next dequeue
 * looks first, and clears loaded_ so that the next need loads again.
 */
#include "platform/ui/collection_view.h"

#include <algorithm>

namespace dvz {
namespace {

constexpr double kFitTolerance = 1e-3;

}  // namespace

std::vector<CGRect> UICollectionViewFlowLayout::frames(std::int64_t count, CGSize viewSize,
                                                       double start, double& next) const {
  std::vector<CGRect> out;
  const double left = sectionInset.left;
  const double right = viewSize.width - sectionInset.right;
  double x = left;
  double y = start + sectionInset.top;
  for (std::int64_t i = 0; i < count; ++i) {
    // With a width of 320, no insets, items 100 wide and 10 apart, x runs 0, 110, 220; the third
    // item ends at exactly 320 and fits, and the fourth, at 330, wraps. The x > left test keeps an
    // item wider than the view on its line instead of leaving an empty line above it.
    if (x > left && x + itemSize.width > right + kFitTolerance) {
      x = left;
      y += itemSize.height + minimumLineSpacing;
    }
    out.push_back(CGRectMake(x, y, itemSize.width, itemSize.height));
    x += itemSize.width + minimumInteritemSpacing;
  }
  // y is the top of the last line, so its height is still to be added. An empty section has no
  // line and takes up just its top and bottom insets.
  next = (count > 0 ? y + itemSize.height : y) + sectionInset.bottom;
  return out;
}

UICollectionViewCell::UICollectionViewCell() { addSubview(contentView); }

UICollectionView::UICollectionView(CGRect f, std::shared_ptr<UICollectionViewLayout> layout)
    : UIView(f), collectionViewLayout(std::move(layout)) {}

void UICollectionView::registerClass_forCellWithReuseIdentifier(
    std::function<std::shared_ptr<UICollectionViewCell>()> make, const std::string& identifier) {
  makers_[identifier] = std::move(make);
}

std::shared_ptr<UICollectionViewCell>
UICollectionView::dequeueReusableCellWithReuseIdentifier_forIndexPath(const std::string& identifier,
                                                                      const NSIndexPath&) {
  if (auto& pooled = pool_[identifier]; !pooled.empty()) {
    auto cell = pooled.back();
    pooled.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto it = makers_.find(identifier);
  auto cell = it != makers_.end() && it->second ? it->second() : nullptr;
  if (!cell) cell = std::make_shared<UICollectionViewCell>();
  // The identifier decides which pool reloadData returns the cell to.
  cell->reuseIdentifier_ = identifier;
  return cell;
}

void UICollectionView::reloadData() {
  for (auto& [path, cell] : cells_) {
    cell->removeFromSuperview();
    pool_[cell->reuseIdentifier()].push_back(cell);
  }
  cells_.clear();
  loaded_ = false;
}

std::int64_t UICollectionView::numberOfSections() {
  auto source = dataSource.lock();
  return source ? source->numberOfSectionsInCollectionView(*this) : 0;
}

std::int64_t UICollectionView::numberOfItemsInSection(std::int64_t section) {
  auto source = dataSource.lock();
  // Out-of-range sections count as empty, and the data source is not asked about them.
  if (!source || section < 0 || section >= numberOfSections()) return 0;
  return source->collectionView_numberOfItemsInSection(*this, section);
}

std::vector<UICollectionView::Item> UICollectionView::items() {
  std::vector<Item> out;
  if (!collectionViewLayout) return out;
  double start = 0;
  const std::int64_t sections = numberOfSections();
  for (std::int64_t s = 0; s < sections; ++s) {
    double next = start;
    const auto frames =
        collectionViewLayout->frames(numberOfItemsInSection(s), frame.size, start, next);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      out.push_back({{static_cast<std::int64_t>(i), s}, frames[i]});
    }
    start = next;
  }
  return out;
}

void UICollectionView::loadCellsIfNeeded() {
  // Leaving before loaded_ is set, here or for want of a data source, lets a later call try again.
  if (loaded_ || !window()) return;
  auto source = dataSource.lock();
  if (!source) return;
  // Set before the data source is asked for cells, so that a lookup it makes on this view
  // meanwhile does not start a second load.
  loaded_ = true;
  const CGRect shown = bounds();
  for (const Item& item : items()) {
    if (!item.frame.intersects(shown)) continue;
    auto cell = source->collectionView_cellForItemAtIndexPath(*this, item.path);
    if (!cell) continue;
    cell->frame = item.frame;
    // Sizes contentView to the cell's new frame right away.
    cell->layoutSubviews();
    // The cells take the first subview indices in item order. An item without a cell is skipped
    // and uses up no index.
    insertSubviewAtIndex(cell, cells_.size());
    cells_.emplace_back(item.path, cell);
  }
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
  for (const Item& item : items()) {
    if (item.frame.contains(point)) return item.path;
  }
  return std::nullopt;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(
    const NSIndexPath& path) {
  loadCellsIfNeeded();
  for (const auto& [at, cell] : cells_) {
    if (at == path) return cell;
  }
  return nullptr;
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() {
  loadCellsIfNeeded();
  std::vector<std::shared_ptr<UICollectionViewCell>> out;
  for (const auto& [path, cell] : cells_) out.push_back(cell);
  return out;
}

void UICollectionView::layoutSubviews() { loadCellsIfNeeded(); }

std::shared_ptr<UIView> UICollectionView::hitTest(CGPoint point, const UIEvent* event) {
  // The cells have to exist as subviews before the base search can find them.
  loadCellsIfNeeded();
  return UIView::hitTest(point, event);
}

}  // namespace dvz
