#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"

namespace dvz {

// CALayer: the drawing parameters of a view, recorded and never drawn.
class CALayer {
 public:
  virtual ~CALayer() = default;

  double cornerRadius = 0;
  double borderWidth = 0;
  UIColor borderColor = UIColor::blackColor();
  bool masksToBounds = false;
  std::vector<std::shared_ptr<CALayer>> sublayers;

  void addSublayer(std::shared_ptr<CALayer> layer) { sublayers.push_back(std::move(layer)); }
};

}  // namespace dvz
