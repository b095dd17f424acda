#pragma once

#include <memory>

#include "platform/dispatch/main_queue.h"

namespace dvz {

// NSOperationQueue, as far as services take one to deliver their updates on. Everything here is
// delivered on the main queue: the main operation queue is the only one there is.
class NSOperationQueue {
 public:
  static std::shared_ptr<NSOperationQueue> mainQueue() {
    static auto& queue = *new std::shared_ptr<NSOperationQueue>(new NSOperationQueue);
    return queue;
  }
  void addOperationWithBlock(Task block) { dispatchAsync(std::move(block)); }

 private:
  NSOperationQueue() = default;
};

using NSOperationQueuePtr = std::shared_ptr<NSOperationQueue>;

}  // namespace dvz
