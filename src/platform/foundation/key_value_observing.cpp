/*
 * Keeps registrations in the order they were added and, when a key path changes, calls the
 * matching handlers one after another. Removal and counting identify an observer by its raw
 * address, while a notification pass follows ids, which stay good when the vector shifts or
 * reallocates. The list has no lock of its own, so calls on one object must not overlap across
 * threads.
 */
#include "platform/foundation/key_value_observing.h"

#include <algorithm>

namespace dvz {

void NSKeyValueObservable::addObserver(const std::weak_ptr<void>& observer,
                                       const std::string& keyPath, unsigned options,
                                       void* context, Handler handler) {
  const std::shared_ptr<void> alive = observer.lock();
  if (!alive || !handler) return;
  // The same observer and key path added twice make two entries, so the handler side hears each
  // change twice; removeObserver drops both at once.
  registrations_.push_back(Registration{observer, alive.get(), keyPath, options, context,
                                        std::make_shared<Handler>(std::move(handler)), nextId_++});
}

void NSKeyValueObservable::removeObserver(const void* observer, const std::string& keyPath) {
  std::erase_if(registrations_,
                [&](const Registration& r) { return r.key == observer && r.keyPath == keyPath; });
}

std::size_t NSKeyValueObservable::observerCount(const void* observer,
                                                const std::string& keyPath) const {
  return static_cast<std::size_t>(
      std::count_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
        return r.key == observer && !r.observer.expired() &&
               (keyPath.empty() || r.keyPath == keyPath);
      }));
}

void NSKeyValueObservable::didChangeValueForKey(const std::string& keyPath,
                                                const std::any& newValue,
                                                const std::any& oldValue) {
  std::erase_if(registrations_, [](const Registration& r) { return r.observer.expired(); });
  // Ids rather than iterators, because a handler that adds an observer may reallocate the vector.
  // An observer added during the pass is not in this list and first hears the next change.
  std::vector<std::uint64_t> matching;
  for (const Registration& r : registrations_) {
    if (r.keyPath == keyPath) matching.push_back(r.id);
  }
  // A handler may remove registrations; those removed before their turn are skipped.
  for (std::uint64_t id : matching) {
    auto it = std::find_if(registrations_.begin(), registrations_.end(),
                           [&](const Registration& r) { return r.id == id; });
    if (it == registrations_.end()) continue;
    const std::shared_ptr<void> alive = it->observer.lock();
    if (!alive) continue;
    NSKeyValueChange change;
    if ((it->options & NSKeyValueObservingOptionNew) != 0) change[NSKeyValueChangeNewKey] = newValue;
    // An empty old value leaves its key out of the change, whereas the new value is stored even
    // when empty.
    if ((it->options & NSKeyValueObservingOptionOld) != 0 && oldValue.has_value()) {
      change[NSKeyValueChangeOldKey] = oldValue;
    }
    // Copied out because `it` may dangle once the handler changes the registrations; the shared
    // pointer also keeps the running function alive if it removes itself.
    const std::shared_ptr<Handler> handler = it->handler;
    void* const context = it->context;
    (*handler)(keyPath, object_, change, context);
  }
}

}  // namespace dvz
