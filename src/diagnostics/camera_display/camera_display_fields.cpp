// The first values of the camera and display tests' fields of the runner.
#include "core/view_controller.h"
#include "diagnostics/camera_display/touch_views.h"
#include "platform/capture/capture_device.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/movie_file_output.h"
#include "platform/capture/still_image_output.h"
#include "platform/ui/uikit.h"

namespace dvz {

// Must run before any of these tests starts: startCameraAutofocusTest, for one, uses previewView,
// AutofocusGIF and AutofocusSession without a null check. The objects are reused from run to run,
// so tests empty them instead of replacing them.
void ViewController::initCameraDisplayFields() {
  previewView = std::make_shared<UIView>();
  AutofocusSession = std::make_shared<AVCaptureSession>();
  cameraoutput_8_10 = std::make_shared<AVCaptureStillImageOutput>();
  AutofocusGIF = std::make_shared<UIImageView>();
  // Kept apart from AutofocusSession, so the code reader of the autofocus test never shares a
  // session with the photo and movie outputs.
  CameraSession = std::make_shared<AVCaptureSession>();
  video_output = std::make_shared<AVCaptureMovieFileOutput>();

  collectionView =
      std::make_shared<CollectionView>(CGRectZero, std::make_shared<UICollectionViewFlowLayout>());
  multiTouchVC = std::make_shared<UIViewController>();
  circleView = std::make_shared<UIView>();
  circle_label = std::make_shared<UILabel>();
  brightnessLabel = std::make_shared<UILabel>();
  brightProgressBar = std::make_shared<UIProgressView>(UIProgressViewStyle::Default);
  buttonOne = UIButton::buttonWithType(UIButtonType::System);
  buttonTwo = UIButton::buttonWithType(UIButtonType::System);
}

}  // namespace dvz
