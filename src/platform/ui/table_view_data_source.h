#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/index_path.h"

namespace dvz {

class UITableView;
class UITableViewCell;

// The table's questions to the object that fills it: how many rows, and the cell of each.
class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  virtual std::int64_t numberOfSectionsInTableView(UITableView&) { return 1; }
  virtual std::int64_t tableView_numberOfRowsInSection(UITableView& tableView,
                                                       std::int64_t section) = 0;
  virtual std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
      UITableView& tableView, const NSIndexPath& indexPath) = 0;
};

// What the table asks of, and tells, the object that manages it.
class UITableViewDelegate {
 public:
  virtual ~UITableViewDelegate() = default;
  // A negative height means the table's rowHeight.
  virtual double tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) { return -1; }
  virtual void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) {}
};

}  // namespace dvz
