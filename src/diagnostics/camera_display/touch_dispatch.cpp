// The runner hears every touch that no button on a presented page keeps, and hands each phase to
// the one touch test that the page's title names; the title is read afresh for each branch.
#include "core/view_controller.h"
#include "diagnostics/camera_display/touch_tests.h"
#include "platform/ui/label.h"

namespace dvz {

void ViewController::touchesBegan_withEvent(const UITouchSet& touches, const UIEvent*) {
  if (titlelabelTest->text() == kMultitouchTitle) addTouchSpots(touches);
  if (titlelabelTest->text() == kScreenTouchTitle && !touchComplete) clearTouchedTile(touches);
}

void ViewController::touchesMoved_withEvent(const UITouchSet& touches, const UIEvent*) {
  if (titlelabelTest->text() == kMultitouchTitle) moveTouchSpots(touches);
  if (titlelabelTest->text() == kScreenTouchTitle && !touchComplete) clearTouchedTile(touches);
  if (titlelabelTest->text() == kForceTouchTitle && bTouch3D) trackForcePress(touches);
}

void ViewController::touchesEnded_withEvent(const UITouchSet& touches, const UIEvent*) {
  if (titlelabelTest->text() == kMultitouchTitle) removeTouchSpots(touches);
  if (titlelabelTest->text() == kScreenTouchTitle && !touchComplete) clearTouchedTile(touches);
  if (titlelabelTest->text() == kForceTouchTitle && bTouch3D) resetForceCircle(touches);
}

void ViewController::touchesCancelled_withEvent(const UITouchSet& touches, const UIEvent*) {
  if (titlelabelTest->text() == kMultitouchTitle) removeTouchSpots(touches);
}

}  // namespace dvz
