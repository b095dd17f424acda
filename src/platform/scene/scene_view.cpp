/*
 * Runs a scene's animations on the main queue. Giving a view a scene arms one delayed task, which
 * shows a frame and arms the next, so the chain keeps itself going while the view lives and has a
 * scene. A frame walks the node tree with one shared time, and each node works out its presented
 * rotation, leaving the model's rotation unchanged.
 */
#include "platform/scene/scene_view.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

constexpr Duration kFrameInterval = Duration(16'667);

// The member comes as a pointer because SCNNode::showFrame is private: SCNView, a friend, may name
// it, but this free function may not.
void showTree(SCNNode& node, TimePoint now, void (SCNNode::*show)(TimePoint)) {
  (node.*show)(now);
  for (const auto& child : node.childNodes) showTree(*child, now, show);
}

}  // namespace

std::shared_ptr<SCNBox> SCNBox::boxWithWidth_height_length_chamferRadius(double width,
                                                                        double height,
                                                                        double length,
                                                                        double chamferRadius) {
  auto box = std::make_shared<SCNBox>();
  box->width = width;
  box->height = height;
  box->length = length;
  box->chamferRadius = chamferRadius;
  box->materials = {SCNMaterial::material()};
  return box;
}

std::shared_ptr<SCNNode> SCNNode::nodeWithGeometry(std::shared_ptr<SCNGeometry> geometry) {
  auto node = std::make_shared<SCNNode>();
  node->geometry = std::move(geometry);
  return node;
}

void SCNNode::addAnimation_forKey(const std::shared_ptr<CABasicAnimation>& animation,
                                  const std::string& key) {
  if (!animation) return;
  // The model's angle is captured now as the start value; adding again under the same key starts
  // afresh from it.
  animations_[key] = Running{animation, MainQueue::main().now(), rotation.w};
}

std::shared_ptr<CABasicAnimation> SCNNode::animationForKey(const std::string& key) const {
  auto it = animations_.find(key);
  return it == animations_.end() ? nullptr : it->second.animation;
}

void SCNNode::showFrame(TimePoint now) {
  SCNVector4 shown = rotation;
  for (auto it = animations_.begin(); it != animations_.end();) {
    const CABasicAnimation& a = *it->second.animation;
    const double elapsed = std::chrono::duration<double>(now - it->second.start).count();
    const double rounds = a.duration > 0 ? elapsed / a.duration : 1.0;
    // At least one round is played, so a repeatCount of 0 acts as 1.
    if (rounds >= std::max(1.0, static_cast<double>(a.repeatCount))) {
      it = animations_.erase(it);  // finished: the model's value shows again
      continue;
    }
    if (a.keyPath == "rotation.w" && a.toNumber) {
      // Whole rounds are dropped, so a repeat starts again from the captured angle: going from 0
      // to 6 in 2 s, twice, at 3 s rounds is 1.5, part is 0.5 and the angle is 3.
      const double part = rounds - std::floor(rounds);
      shown.w = static_cast<float>(it->second.from + (*a.toNumber - it->second.from) * part);
    }
    ++it;
  }
  presented_ = shown;
}

// A frame still pending finds the view gone and does nothing; cancelling it here could reach a
// queue installed after the one it was posted on.
SCNView::~SCNView() = default;

std::string SCNView::renderLine() const {
  return scene_ ? "(3-D scene)" : "(3-D scene, empty)";
}

void SCNView::setScene(std::shared_ptr<SCNScene> scene) {
  scene_ = std::move(scene);
  noteScreenChange();
  armFrame();
}

void SCNView::armFrame() {
  // One frame is pending at a time, so a second setScene does not start a second chain.
  if (nextFrame_ || !scene_) return;
  std::weak_ptr<UIView> weak = sharedAs<UIView>();
  nextFrame_ = MainQueue::main().after(kFrameInterval, [weak] {
    auto view = std::static_pointer_cast<SCNView>(weak.lock());
    if (!view) return;
    // Cleared first, or armFrame would take this frame for one still pending and the chain would
    // stop.
    view->nextFrame_.reset();
    view->showFrame();
    view->armFrame();
  });
}

void SCNView::showFrame() {
  // Out of a window the frame is not counted, but the task still arms the next one, so showing
  // resumes once a window is back.
  if (!scene_ || !window()) return;
  ++frames_;
  showTree(*scene_->rootNode(), MainQueue::main().now(), &SCNNode::showFrame);
}

}  // namespace dvz
