/*
 * Gives the capture code its shared names and error numbers. Media types, device types, presets
 * and gravities are all plain strings compared by value, so the compiler does not notice one kind
 * passed for another; such a value just matches nothing.
 */
#pragma once

#include <string>

namespace dvz {

using AVMediaType = std::string;
// Devices and connections are matched by these exact strings, and connections are also keyed by
// them.
inline const AVMediaType AVMediaTypeVideo = "vide";
inline const AVMediaType AVMediaTypeAudio = "soun";

// The platform's numbering: 1 back, 2 front.
enum class AVCaptureDevicePosition { Unspecified = 0, Back = 1, Front = 2 };

using AVCaptureDeviceType = std::string;
// Each device type's value repeats its constant's name, so it stays readable when printed.
inline const AVCaptureDeviceType AVCaptureDeviceTypeBuiltInWideAngleCamera =
    "AVCaptureDeviceTypeBuiltInWideAngleCamera";
inline const AVCaptureDeviceType AVCaptureDeviceTypeBuiltInTelephotoCamera =
    "AVCaptureDeviceTypeBuiltInTelephotoCamera";
inline const AVCaptureDeviceType AVCaptureDeviceTypeBuiltInUltraWideCamera =
    "AVCaptureDeviceTypeBuiltInUltraWideCamera";
inline const AVCaptureDeviceType AVCaptureDeviceTypeBuiltInMicrophone =
    "AVCaptureDeviceTypeBuiltInMicrophone";

using AVCaptureSessionPreset = std::string;
inline const AVCaptureSessionPreset AVCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";
inline const AVCaptureSessionPreset AVCaptureSessionPresetPhoto = "AVCaptureSessionPresetPhoto";

using AVLayerVideoGravity = std::string;
inline const AVLayerVideoGravity AVLayerVideoGravityResize = "AVLayerVideoGravityResize";
inline const AVLayerVideoGravity AVLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline const AVLayerVideoGravity AVLayerVideoGravityResizeAspectFill =
    "AVLayerVideoGravityResizeAspectFill";

// Keys and values of the output settings and photo formats.
inline const std::string AVVideoCodecKey = "AVVideoCodecKey";
inline const std::string AVVideoCodecJPEG = "jpeg";

inline const std::string AVFoundationErrorDomain = "AVFoundationErrorDomain";
// A code has meaning only together with the domain above. Making an input for a camera that is
// gone, for example, reports AVFoundationErrorDomain with -11814.
inline constexpr long AVErrorUnknown = -11800;
inline constexpr long AVErrorDeviceNotConnected = -11814;
inline constexpr long AVErrorApplicationIsNotAuthorizedToUseDevice = -11852;
inline constexpr long AVErrorNoActiveVideoConnection = -11866;

}  // namespace dvz
