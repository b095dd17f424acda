/*
 * Cancellation is checked when the queued task fires; the lambda's copy of the pointer keeps the
 * item alive.
 */
#include "platform/dispatch/work_item.h"

namespace dvz {

void DispatchWorkItem::perform() {
  if (!isCancelled() && block_) block_();
}

TaskId dispatchAfter(Duration delay, const DispatchWorkItemPtr& item) {
  return MainQueue::main().after(delay, [item] { item->perform(); });
}

}  // namespace dvz
