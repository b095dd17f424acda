#pragma once

#include <cstdint>

namespace dvz {

// NSIndexPath of a table row or a collection item: the row (item) within its section.
struct NSIndexPath {
  std::int64_t row = 0;
  std::int64_t section = 0;

  static NSIndexPath indexPathForItem_inSection(std::int64_t item, std::int64_t section) {
    return {item, section};
  }
  std::int64_t item() const { return row; }
  bool operator==(const NSIndexPath&) const = default;
};

}  // namespace dvz
