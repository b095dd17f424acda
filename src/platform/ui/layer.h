#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace dvz {

// CALayer: the drawing parameters of a view, recorded and never drawn. A layer belongs to at most
// one superlayer, which owns it; the sublayer knows its superlayer without owning it.
class CALayer {
 public:
  CALayer() = default;
  CALayer(const CALayer&) = delete;
  CALayer& operator=(const CALayer&) = delete;
  virtual ~CALayer() {
    for (auto& layer : sublayers) layer->superlayer_ = nullptr;
  }

  std::string name;
  bool hidden = false;
  CGRect frame;
  CGRect bounds() const { return {{0, 0}, frame.size}; }
  double cornerRadius = 0;
  double borderWidth = 0;
  UIColor borderColor = UIColor::blackColor();
  bool masksToBounds = false;
  // In drawing order; change it through addSublayer and removeFromSuperlayer.
  std::vector<std::shared_ptr<CALayer>> sublayers;

  // Adds `layer` on top, taking it from its earlier superlayer.
  void addSublayer(std::shared_ptr<CALayer> layer) {
    if (!layer || layer.get() == this) return;
    const auto keep = layer;
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    sublayers.push_back(std::move(layer));
  }
  // Adds `layer` at `index` in the drawing order (0: below every other), or on top past the end.
  void insertSublayer_atIndex(std::shared_ptr<CALayer> layer, std::size_t index) {
    addSublayer(layer);
    if (!layer || layer->superlayer_ != this || index >= sublayers.size() - 1) return;
    std::rotate(sublayers.begin() + static_cast<std::ptrdiff_t>(index), sublayers.end() - 1, sublayers.end());
  }
  CALayer* superlayer() const { return superlayer_; }
  void removeFromSuperlayer() {
    CALayer* parent = superlayer_;
    if (!parent) return;
    superlayer_ = nullptr;
    auto& list = parent->sublayers;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [this](const std::shared_ptr<CALayer>& l) { return l.get() == this; });
    if (it == list.end()) return;
    const std::shared_ptr<CALayer> keep = *it;  // this layer may have no other owner
    list.erase(it);
  }

  // What a person sees of this layer's own content, for the text rendering of the screen; empty
  // for layers that only style their view.
  virtual std::string renderLine() const { return {}; }

 private:
  CALayer* superlayer_ = nullptr;
};

}  // namespace dvz
