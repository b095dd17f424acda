// The 3-D scene view: it shows a frame every 1/60 s while it is in a window, each frame setting
// the presented rotation of an animated node; a finished animation gives the model's value back,
// and a view that is gone shows nothing more.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "platform/scene/scene_view.h"
#include "platform/ui/uikit.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

// Keeps a window with a plain root on screen, so a test decides when its scene view enters the
// window and the frames begin.
class SceneViewTest : public UITest {
 protected:
  SceneViewTest() : window_(show(controller("root"))) {}
  std::shared_ptr<UIView> rootView() { return window_->rootViewController()->view(); }
  void advance(std::int64_t ms) { advanceMs(ms); }
  std::shared_ptr<UIWindow> window_;

  // The angle `w` of the box's own rotation is 0, so any other angle that is presented must come
  // from an animation. The node is returned because the tests read it directly.
  std::shared_ptr<SCNNode> boxIn(SCNView& view) {
    auto scene = SCNScene::scene();
    auto box =
        SCNNode::nodeWithGeometry(SCNBox::boxWithWidth_height_length_chamferRadius(4, 4, 4, 0.25));
    box->rotation = {1, 2, 0, 0};
    scene->rootNode()->addChildNode(box);
    view.setScene(scene);
    return box;
  }
  // One run turns the box from its own angle to a full circle in 6 seconds. A count of `FLT_MAX`
  // is in effect endless, while 2 ends after 12 seconds.
  static std::shared_ptr<CABasicAnimation> spin(float repeatCount) {
    auto animation = CABasicAnimation::animationWithKeyPath("rotation.w");
    animation->toNumber = 6.28318530717958;
    animation->duration = 6;
    animation->repeatCount = repeatCount;
    return animation;
  }
};

TEST_F(SceneViewTest, FramesComeWhileInAWindowAndTurnTheBoxOnceEverySixSeconds) {
  auto view = std::make_shared<SCNView>();
  auto box = boxIn(*view);
  // The animation's time starts here, a second before the view enters the window, and that second
  // counts in the angles below.
  box->addAnimation_forKey(spin(FLT_MAX), "spin around");
  advance(1000);
  EXPECT_EQ(view->framesShown(), 0u) << "not in a window";

  rootView()->addSubview(view);
  advance(1500);
  // 1.5 seconds at 60 frames each give 90; one frame either way is allowed for the edges.
  EXPECT_NEAR(static_cast<double>(view->framesShown()), 90, 1);
  // 1 + 1.5 seconds of a 6-second turn is about 2.62 radians. The tolerance is slightly more than
  // one frame's turn, 2π / 360 or about 0.0175.
  EXPECT_NEAR(box->presentationRotation().w, 2.5 / 6 * 6.28318530717958, 0.02);
  EXPECT_EQ(box->rotation.w, 0.0f) << "the model keeps its own value";
  // Six more seconds make exactly one turn, so the same angle is expected again.
  advance(6000);
  EXPECT_NEAR(box->presentationRotation().w, 2.5 / 6 * 6.28318530717958, 0.02);
  ASSERT_NE(box->animationForKey("spin around"), nullptr);

  // A weak pointer watches the view without keeping it alive. Both the superview's reference and
  // the test's own must go, after which a waiting frame must not hold it.
  std::weak_ptr<SCNView> gone = view;
  view->removeFromSuperview();
  view.reset();
  advance(1000);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(queue_.pendingTasks(), 0u) << "no frame outlives its view";
}

TEST_F(SceneViewTest, AFinishedAnimationGivesTheModelsValueBack) {
  auto view = std::make_shared<SCNView>();
  rootView()->addSubview(view);
  auto box = boxIn(*view);
  box->addAnimation_forKey(spin(2), "twice");
  // At 11 seconds the second turn is 5 seconds in, at about 5.24 radians. The next step passes the
  // end at 12 seconds with 100 ms to spare for a frame to notice it.
  advance(11'000);
  EXPECT_GT(box->presentationRotation().w, 5.0f);
  advance(1100);
  EXPECT_EQ(box->animationForKey("twice"), nullptr);
  EXPECT_EQ(box->presentationRotation().w, 0.0f);
}

}  // namespace
}  // namespace dvz::uitest
