/*
 * Helpers with which the camera tests wire buttons to the runner and clear buttons, inputs and
 * outputs from objects that are used again by later tests.
 */
#include "diagnostics/camera_display/camera_kit_support.h"

#include <algorithm>

#include "platform/capture/capture_session.h"
#include "platform/ui/uikit.h"

namespace dvz {

void addRunnerAction(UIButton& button, ViewController& runner, const char* selector,
                     void (ViewController::*method)(UIButton&)) {
  // The button holds the runner weakly, so it does not keep it alive, and a tap after the runner
  // is gone does nothing.
  std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(runner.shared_from_this());
  button.addTarget(weak, selector, [weak, method](const std::shared_ptr<UIButton>& sender) {
    if (auto r = weak.lock()) (r.get()->*method)(*sender);
  });
}

void removeButtons(UIView& page) {
  for (const auto& view : page.subviews()) {
    if (std::dynamic_pointer_cast<UIButton>(view)) view->removeFromSuperview();
  }
}

void removeDeviceInputs(AVCaptureSession& session) {
  const auto inputs = session.inputs();
  const bool allDeviceInputs = std::all_of(inputs.begin(), inputs.end(), [](const auto& input) {
    return std::dynamic_pointer_cast<AVCaptureDeviceInput>(input) != nullptr;
  });
  // All or nothing: a single input of another kind leaves every input in place. An empty session
  // passes the check and the loop has nothing to do.
  if (!allDeviceInputs) return;
  for (const auto& input : inputs) session.removeInput(input);
}

}  // namespace dvz

namespace dvz {

void removeOutputs(AVCaptureSession& session) {
  const auto outputs = session.outputs();
  for (const auto& output : outputs) session.removeOutput(output);
}

}  // namespace dvz
