#pragma once

#include <memory>
#include <optional>

#include "platform/ui/view.h"

namespace dvz {

// A ring: a filled disc with a thin track and a thicker progress stroke on one circle. Nothing in
// the application creates one yet; a scene may.
class CircularProgressView : public UIView {
 public:
  // A circular arc, angles in radians.
  struct Arc {
    CGPoint center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    bool clockwise = true;
    bool operator==(const Arc&) const = default;
  };
  // A layer that fills and strokes one path (the path is only recorded).
  class ShapeLayer : public CALayer {
   public:
    std::optional<Arc> path;
    std::optional<UIColor> fillColor;
    std::optional<UIColor> strokeColor;
    double lineWidth = 1;
    double strokeEnd = 1;
  };

  explicit CircularProgressView(CGRect rect);
  // The storyboard's initialiser: the same ring for the archived frame.
  struct FromArchive {
    CGRect frame;
  };
  explicit CircularProgressView(FromArchive archived);

  const std::shared_ptr<ShapeLayer> progressLayer = std::make_shared<ShapeLayer>();
  const std::shared_ptr<ShapeLayer> trackLayer = std::make_shared<ShapeLayer>();
  UIColor progressColor = UIColor::lightGrayColor();
  UIColor trackColor = UIColor::clearColor();

 private:
  void createCircularPath();
};

}  // namespace dvz
