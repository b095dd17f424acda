/*
 * Keeps the layer animations in one table for the whole process, by view and then by key, with the
 * time each was added. Lookups do the upkeep: they drop the entries of views that are gone and
 * remove the animation asked for once its duration has passed on the main queue's clock. Block
 * animations do not use the table.
 */
#include "platform/ui/animation.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/view.h"

namespace dvz {
namespace {

struct Running {
  std::shared_ptr<CABasicAnimation> animation;
  TimePoint start;
};

// Kept beside the views, each entry watching its view weakly, so that an entry never outlives its
// view or passes to a later view at the same address.
struct LayerAnimations {
  std::weak_ptr<const UIResponder> view;
  std::map<std::string, Running> byKey;
};

std::vector<LayerAnimations>& table() {
  static std::vector<LayerAnimations> entries;
  return entries;
}

// The pointer leads into the table's vector, so it holds only until an entry is next added or
// erased.
LayerAnimations* entryFor(const UIView& view) {
  auto& entries = table();
  std::erase_if(entries, [](const LayerAnimations& e) { return e.view.expired(); });
  for (auto& e : entries) {
    if (e.view.lock().get() == &view) return &e;
  }
  return nullptr;
}

const Running* running(const UIView& view, const std::string& key) {
  LayerAnimations* entry = entryFor(view);
  if (!entry) return nullptr;
  auto it = entry->byKey.find(key);
  if (it == entry->byKey.end()) return nullptr;
  const auto end =
      it->second.start + std::chrono::duration_cast<Duration>(
                             std::chrono::duration<double>(it->second.animation->duration));
  // The exact end counts as finished: an animation of 0.25 s added at 10 s is gone at 10.25 s.
  if (MainQueue::main().now() >= end) {
    entry->byKey.erase(it);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

void addLayerAnimation(UIView& view, std::shared_ptr<CABasicAnimation> animation,
                       const std::string& key) {
  if (!animation) return;
  LayerAnimations* entry = entryFor(view);
  if (!entry) {
    // The view must be owned by a shared_ptr: otherwise weak_from_this gives an empty pointer, and
    // the next lookup drops the entry as expired.
    table().push_back({view.weak_from_this(), {}});
    entry = &table().back();
  }
  entry->byKey[key] = {std::move(animation), MainQueue::main().now()};
}

std::shared_ptr<CABasicAnimation> layerAnimationForKey(const UIView& view, const std::string& key) {
  const Running* r = running(view, key);
  return r ? r->animation : nullptr;
}

void UIView::animateWithDuration_animations_completion(double duration,
                                                      const std::function<void()>& animations,
                                                      std::function<void(bool)> completion) {
  if (animations) animations();
  if (!completion) return;
  // The changes were applied at once above; only the completion waits for the duration, with a
  // negative one taken as 0.
  MainQueue::main().after(seconds(std::max(duration, 0.0)),
                          [completion = std::move(completion)] { completion(true); });
}

std::optional<TimePoint> layerAnimationStart(const UIView& view, const std::string& key) {
  const Running* r = running(view, key);
  if (!r) return std::nullopt;
  return r->start;
}

}  // namespace dvz
