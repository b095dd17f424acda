#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/collection_view_data_source.h"
#include "platform/ui/index_path.h"
#include "platform/ui/view.h"

namespace dvz {

class UICollectionView;

enum class UICollectionViewScrollDirection { Vertical, Horizontal };

class UICollectionViewLayout {
 public:
  virtual ~UICollectionViewLayout() = default;
  // Where each item of a section goes, given the view's size and where the section starts (along
  // the scrolling axis); the next section starts at `next`.
  virtual std::vector<CGRect> frames(std::int64_t count, CGSize viewSize, double start,
                                     double& next) const = 0;
};

// UICollectionViewFlowLayout, vertical: each section's items run left to right from the section's
// left inset, `minimumInteritemSpacing` apart, and wrap to a new line, `minimumLineSpacing`
// below, when the next item would pass the right inset. Items are packed from the left (the
// platform spreads a line's spare room between its items; the grids here leave none). A
// thousandth of a point of overhang still fits, so that sizes computed as fractions of the width
// fill a line exactly.
class UICollectionViewFlowLayout : public UICollectionViewLayout {
 public:
  UICollectionViewScrollDirection scrollDirection = UICollectionViewScrollDirection::Vertical;
  CGSize itemSize{50, 50};
  UIEdgeInsets sectionInset;
  double minimumInteritemSpacing = 10;
  double minimumLineSpacing = 10;

  std::vector<CGRect> frames(std::int64_t count, CGSize viewSize, double start,
                             double& next) const override;
};

// A cell of the grid; the application styles it and adds its views to `contentView`.
class UICollectionViewCell : public UIView {
 public:
  UICollectionViewCell();
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<UIView> contentView = std::make_shared<UIView>();
  // A cell taken from the reuse pool hears this before it is handed out again.
  virtual void prepareForReuse() {}
  void layoutSubviews() override { contentView->frame = bounds(); }

 private:
  friend class UICollectionView;
  std::string reuseIdentifier_;
};

// UICollectionView. The items are laid out by the layout from the data source's counts; the cells
// of the items that lie within the view's bounds are asked of the data source when the view is in
// a window and something first needs them (a layout pass, a hit test, a cell lookup), and stay
// until reloadData, which sends them back to the reuse pool so that the next need asks again.
// Only those on-screen cells exist. Nothing scrolls.
class UICollectionView : public UIView {
 public:
  UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);

  std::shared_ptr<UICollectionViewLayout> collectionViewLayout;
  std::weak_ptr<UICollectionViewDataSource> dataSource;
  bool scrollEnabled = true;

  // Cells for `identifier` are made by `make` when the pool has none (registerClass: the class's
  // plain initialiser). Registering again replaces the maker.
  void registerClass_forCellWithReuseIdentifier(
      std::function<std::shared_ptr<UICollectionViewCell>()> make, const std::string& identifier);
  template <class Cell>
  void registerClass_forCellWithReuseIdentifier(const std::string& identifier) {
    registerClass_forCellWithReuseIdentifier([] { return std::make_shared<Cell>(); }, identifier);
  }
  // A pooled cell, else a new one from the registered maker, else a plain cell.
  std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier_forIndexPath(
      const std::string& identifier, const NSIndexPath& indexPath);

  void reloadData();
  std::int64_t numberOfSections();
  std::int64_t numberOfItemsInSection(std::int64_t section);
  // The item whose frame holds `point` (in this view's coordinates), whether or not its cell
  // exists.
  std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
  // The item's cell while it is on screen; none otherwise.
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath);
  std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();

  void layoutSubviews() override;
  std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

 private:
  struct Item {
    NSIndexPath path;
    CGRect frame;
  };
  std::vector<Item> items();
  void loadCellsIfNeeded();

  std::map<std::string, std::function<std::shared_ptr<UICollectionViewCell>()>> makers_;
  std::map<std::string, std::vector<std::shared_ptr<UICollectionViewCell>>> pool_;
  std::vector<std::pair<NSIndexPath, std::shared_ptr<UICollectionViewCell>>> cells_;
  bool loaded_ = false;
};

}  // namespace dvz
