#pragma once

namespace dvz {

// The data source of a collection view: the number of items and the cell of each.
// Every operation is optional: an adopter overrides those it handles.
class UICollectionViewDataSource {
 public:
  virtual ~UICollectionViewDataSource() = default;
};

}  // namespace dvz
