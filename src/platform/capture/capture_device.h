#pragma once

#include <functional>
#include <string>

namespace dvz {

enum class AVAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

using AVMediaType = std::string;
inline const AVMediaType AVMediaTypeVideo = "vide";
inline const AVMediaType AVMediaTypeAudio = "soun";

// AVCaptureDevice: for now only the capture permission. Video is the camera permission; audio is
// the microphone permission that the audio session's record permission also reports. Other media
// types carry no permission and report Authorized.
class AVCaptureDevice {
 public:
  static AVAuthorizationStatus authorizationStatusForMediaType(const AVMediaType& mediaType);
  // Asks the user while the status is not determined; the handler gets whether access is granted,
  // always in a later main-queue task.
  static void requestAccessForMediaType(const AVMediaType& mediaType,
                                        std::function<void(bool granted)> handler);
};

}  // namespace dvz
