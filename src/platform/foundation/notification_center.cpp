/*
 * Routes notifications by name to handlers through one mutex-guarded list of registrations.
 * Adding, removing and counting work on the list under the lock. Posting takes two phases: it
 * collects the ids of the matches, then looks each one up again and calls its handler with the
 * lock released. An expired observer stays in the list until a post sweeps it out or a removal or
 * reset takes it.
 */
#include "platform/foundation/notification_center.h"

#include <algorithm>

namespace dvz {

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
  // Lives as long as the process, so that observers released at exit can still unregister.
  static auto& center = *new NSNotificationCenter;
  return center;
}

void NSNotificationCenter::addObserver(const std::shared_ptr<void>& observer,
                                       const std::string& name, Handler handler,
                                       const void* object) {
  addObserver(std::weak_ptr<void>(observer), name, std::move(handler), object);
}

void NSNotificationCenter::addObserver(const std::weak_ptr<void>& observer,
                                       const std::string& name, Handler handler,
                                       const void* object) {
  const std::shared_ptr<void> alive = observer.lock();
  if (!alive || !handler) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // The address is stored beside the weak pointer because removal gets only a raw pointer to
  // compare. Repeated registrations are kept apart, each with its own id and its own call.
  registrations_.push_back(Registration{observer, alive.get(), name, object,
                                        std::make_shared<Handler>(std::move(handler)), nextId_++});
}

void NSNotificationCenter::removeObserver(const void* observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(registrations_, [&](const Registration& r) { return r.key == observer; });
}

void NSNotificationCenter::removeObserver(const void* observer, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(registrations_,
                [&](const Registration& r) { return r.key == observer && r.name == name; });
}

void NSNotificationCenter::post(const std::string& name, const void* object) {
  post(NSNotification{name, object, {}});
}

void NSNotificationCenter::post(const NSNotification& notification) {
  // Handlers may add or remove observers (themselves included), so the matching registrations are
  // taken first and each is checked again just before it runs: one removed meanwhile is skipped.
  std::vector<std::uint64_t> matching;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(registrations_, [](const Registration& r) { return r.observer.expired(); });
    for (const Registration& r : registrations_) {
      // A registration without an object hears every post of its name; one made for object A is
      // passed over when the post carries B or null.
      if (r.name == notification.name && (r.object == nullptr || r.object == notification.object)) {
        matching.push_back(r.id);
      }
    }
  }
  for (std::uint64_t id : matching) {
    // Both outlive the locked block below. The strong reference keeps the observer alive during
    // the call and, if it turns out to be the last one, lets the observer's destructor run
    // unlocked, where it can still call removeObserver. The handler pointer keeps the function
    // alive if it unregisters itself.
    std::shared_ptr<void> alive;
    std::shared_ptr<Handler> handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = std::find_if(registrations_.begin(), registrations_.end(),
                             [&](const Registration& r) { return r.id == id; });
      if (it == registrations_.end()) continue;
      alive = it->observer.lock();
      handler = it->handler;
    }
    if (alive) (*handler)(notification);
  }
}

std::size_t NSNotificationCenter::observerCount(const void* observer,
                                                const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
        // The expiry check also keeps a dead observer's entry from being counted for a new object
        // at the same address.
        return r.key == observer && !r.observer.expired() && (name.empty() || r.name == name);
      }));
}

void NSNotificationCenter::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  // nextId_ keeps running, so an id collected by a post still in progress cannot match a
  // registration made after the reset.
  registrations_.clear();
}

}  // namespace dvz
