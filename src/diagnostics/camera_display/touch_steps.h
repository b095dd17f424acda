#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/clock.h"

namespace dvz {

class UIAlertController;
class ViewController;

// A step of the running attempt that a later countdown tick performs on the runner: a delayed
// selector, cancelled by (runner, selector), that does nothing once its attempt has ended.
void performInAttempt(ViewController& runner, const std::string& selector, Duration delay,
                      std::function<void(ViewController&)> step);

// The prompt "Do you want to retry?" titled `title`, with "Yes" and then "No"; an answer counts
// only for the attempt that asked.
std::shared_ptr<UIAlertController> makeRetryPrompt(ViewController& runner, const std::string& title,
                                                   std::function<void(ViewController&)> yes,
                                                   std::function<void(ViewController&)> no);

}  // namespace dvz
