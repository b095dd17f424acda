#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/index_path.h"

namespace dvz {

class UICollectionView;
class UICollectionViewCell;

// The data source of a collection view: the number of items and the cell of each.
// Every operation is optional: an adopter overrides those it handles.
class UICollectionViewDataSource {
 public:
  virtual ~UICollectionViewDataSource() = default;
  virtual std::int64_t numberOfSectionsInCollectionView(UICollectionView& collectionView) {
    (void)collectionView;
    return 1;
  }
  virtual std::int64_t collectionView_numberOfItemsInSection(UICollectionView& collectionView,
                                                             std::int64_t section) {
    (void)collectionView, (void)section;
    return 0;
  }
  virtual std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(
      UICollectionView& collectionView, const NSIndexPath& indexPath) {
    (void)collectionView, (void)indexPath;
    return nullptr;
  }
};

}  // namespace dvz
