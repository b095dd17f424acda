#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dvz {

struct NSNotification {
  std::string name;
  const void* object = nullptr;
  std::map<std::string, std::any> userInfo;
};

// NSNotificationCenter. Observers are held weakly: a handler runs only while its observer lives,
// and a dead observer is dropped. Removing an observer that is not registered does nothing.
// Handlers run synchronously inside post(), in registration order, on the posting thread (the
// registry is locked, handlers are not).
class NSNotificationCenter {
 public:
  using Handler = std::function<void(const NSNotification&)>;

  static NSNotificationCenter& defaultCenter();

  // `object` filters on the posting object (null: any object).
  void addObserver(const std::shared_ptr<void>& observer, const std::string& name, Handler handler,
                   const void* object = nullptr);
  void addObserver(const std::weak_ptr<void>& observer, const std::string& name, Handler handler,
                   const void* object = nullptr);
  // Any shared object: without this, a std::shared_ptr<T> converts equally well to both of the
  // above and the call is ambiguous.
  template <class T>
  void addObserver(const std::shared_ptr<T>& observer, const std::string& name, Handler handler,
                   const void* object = nullptr) {
    addObserver(std::weak_ptr<void>(observer), name, std::move(handler), object);
  }
  void removeObserver(const void* observer);
  void removeObserver(const void* observer, const std::string& name);
  void post(const NSNotification& notification);
  void post(const std::string& name, const void* object = nullptr);

  // How many live registrations `observer` has for `name` (any name when empty).
  std::size_t observerCount(const void* observer, const std::string& name = {}) const;
  // Drops every registration (test isolation).
  void reset();

 private:
  struct Registration {
    std::weak_ptr<void> observer;
    const void* key;
    std::string name;
    const void* object;
    std::shared_ptr<Handler> handler;
    std::uint64_t id;
  };
  mutable std::mutex mutex_;
  std::vector<Registration> registrations_;
  std::uint64_t nextId_ = 1;
};

// Names of the application notifications the platform posts.
inline const std::string UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline const std::string UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline const std::string UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline const std::string UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline const std::string UIApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";
// Posted on the main thread when the user has taken a screenshot (with the device's keys).
inline const std::string UIApplicationUserDidTakeScreenshotNotification =
    "UIApplicationUserDidTakeScreenshotNotification";

}  // namespace dvz
