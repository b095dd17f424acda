#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dvz {

enum NSKeyValueObservingOptions : unsigned {
  NSKeyValueObservingOptionNew = 0x01,
  NSKeyValueObservingOptionOld = 0x02,
};

// The change dictionary handed to an observer; keys are the two below.
using NSKeyValueChange = std::map<std::string, std::any>;
inline const std::string NSKeyValueChangeNewKey = "new";
inline const std::string NSKeyValueChangeOldKey = "old";

// Key-value observing for one observed object. Observers are held weakly: a dead observer is never
// called and is dropped. Any key path may be registered; only the key paths the object reports
// changes for ever notify. Removing a registration that does not exist does nothing.
class NSKeyValueObservable {
 public:
  // observeValueForKeyPath:ofObject:change:context:
  using Handler = std::function<void(const std::string& keyPath, const void* object,
                                     const NSKeyValueChange& change, void* context)>;

  virtual ~NSKeyValueObservable() = default;
  NSKeyValueObservable(const NSKeyValueObservable&) = delete;
  NSKeyValueObservable& operator=(const NSKeyValueObservable&) = delete;

  void addObserver(const std::weak_ptr<void>& observer, const std::string& keyPath,
                   unsigned options, void* context, Handler handler);
  template <class T>
  void addObserver(const std::shared_ptr<T>& observer, const std::string& keyPath,
                   unsigned options, void* context, Handler handler) {
    addObserver(std::weak_ptr<void>(observer), keyPath, options, context, std::move(handler));
  }
  // Removes every registration of `observer` for `keyPath`.
  void removeObserver(const void* observer, const std::string& keyPath);

  // Live registrations of `observer` for `keyPath` (any key path when empty).
  std::size_t observerCount(const void* observer, const std::string& keyPath = {}) const;

 protected:
  // `object` is the observed object as its observers see it (the derived object's address).
  explicit NSKeyValueObservable(const void* object) : object_(object) {}
  // Tells the observers of `keyPath` that it changed; called by the observed object after the
  // change. Handlers run synchronously, in registration order.
  void didChangeValueForKey(const std::string& keyPath, const std::any& newValue,
                            const std::any& oldValue = {});
  void removeAllObservers() { registrations_.clear(); }

 private:
  struct Registration {
    std::weak_ptr<void> observer;
    const void* key;
    std::string keyPath;
    unsigned options;
    void* context;
    std::shared_ptr<Handler> handler;
    std::uint64_t id;
  };
  const void* object_;
  std::vector<Registration> registrations_;
  std::uint64_t nextId_ = 1;
};

}  // namespace dvz
