#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/animation.h"
#include "platform/ui/color.h"
#include "platform/ui/view.h"

namespace dvz {

// A small 3-D scene kit: the scene graph a view shows and the animations of its nodes. Nothing is
// drawn. The view counts its frames (60 a second while it is in a window) and sets each animated
// node's presented value for the frame, so a test can see the scene move.

struct SCNVector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const SCNVector3&) const = default;
};
// An axis (x, y, z) and an angle w in radians.
struct SCNVector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const SCNVector4&) const = default;
};

struct SCNMaterialProperty {
  std::optional<UIColor> contents;
};

class SCNMaterial {
 public:
  static std::shared_ptr<SCNMaterial> material() { return std::make_shared<SCNMaterial>(); }
  SCNMaterialProperty diffuse;
};

class SCNGeometry {
 public:
  virtual ~SCNGeometry() = default;
  std::vector<std::shared_ptr<SCNMaterial>> materials;
};

class SCNBox : public SCNGeometry {
 public:
  static std::shared_ptr<SCNBox> boxWithWidth_height_length_chamferRadius(double width,
                                                                         double height,
                                                                         double length,
                                                                         double chamferRadius);
  double width = 1, height = 1, length = 1, chamferRadius = 0;
};

class SCNCamera {
 public:
  static std::shared_ptr<SCNCamera> camera() { return std::make_shared<SCNCamera>(); }
};

class SCNNode {
 public:
  static std::shared_ptr<SCNNode> node() { return std::make_shared<SCNNode>(); }
  static std::shared_ptr<SCNNode> nodeWithGeometry(std::shared_ptr<SCNGeometry> geometry);

  SCNVector3 position;
  SCNVector4 rotation;
  std::shared_ptr<SCNGeometry> geometry;
  std::shared_ptr<SCNCamera> camera;

  void addChildNode(const std::shared_ptr<SCNNode>& child) { childNodes.push_back(child); }
  std::vector<std::shared_ptr<SCNNode>> childNodes;

  // Animations by key; "rotation.w" animates the rotation angle from its value when added.
  void addAnimation_forKey(const std::shared_ptr<CABasicAnimation>& animation,
                           const std::string& key);
  std::shared_ptr<CABasicAnimation> animationForKey(const std::string& key) const;
  // The rotation as the last frame showed it (the model's own while nothing animates it).
  SCNVector4 presentationRotation() const { return presented_.value_or(rotation); }

 private:
  friend class SCNView;
  struct Running {
    std::shared_ptr<CABasicAnimation> animation;
    TimePoint start;
    float from;
  };
  void showFrame(TimePoint now);
  std::map<std::string, Running> animations_;
  std::optional<SCNVector4> presented_;
};

class SCNScene {
 public:
  static std::shared_ptr<SCNScene> scene() { return std::make_shared<SCNScene>(); }
  const std::shared_ptr<SCNNode>& rootNode() const { return root_; }

 private:
  std::shared_ptr<SCNNode> root_ = std::make_shared<SCNNode>();
};

enum class SCNAntialiasingMode { None, Multisampling2X, Multisampling4X };

// SCNView: shows a scene. From the moment it has a scene, and for as long as it lives, it shows
// a frame every 1/60 s while it is in a window.
class SCNView : public UIView {
 public:
  SCNView() = default;
  explicit SCNView(CGRect bounds) : UIView(bounds) {}
  ~SCNView() override;

  std::string className() const override { return "SCNView"; }
  std::string renderLine() const override;

  std::shared_ptr<SCNScene> scene() const { return scene_; }
  void setScene(std::shared_ptr<SCNScene> scene);
  bool isJitteringEnabled = false;
  bool autoenablesDefaultLighting = false;
  SCNAntialiasingMode antialiasingMode = SCNAntialiasingMode::Multisampling4X;

  // Frames shown so far.
  std::uint64_t framesShown() const { return frames_; }

 private:
  void armFrame();
  void showFrame();
  std::shared_ptr<SCNScene> scene_;
  std::optional<TaskId> nextFrame_;
  std::uint64_t frames_ = 0;
};

}  // namespace dvz
