/*
 * Maps the words for cameras to the platform's values, for both the profile reader and the
 * operator's commands. Each table is built on its first use and lives until the program ends, so
 * references to it can be kept. Commands look rows up by index through words taken from the same
 * table, so the words and values of a row must stay together.
 */
#include "sim/camera_names.h"

namespace dvz {

const NameTable<AVCaptureDeviceType>& cameraTypeNames() {
  static const NameTable<AVCaptureDeviceType> names = {
      {"wideAngle", AVCaptureDeviceTypeBuiltInWideAngleCamera},
      {"telephoto", AVCaptureDeviceTypeBuiltInTelephotoCamera},
      {"ultraWide", AVCaptureDeviceTypeBuiltInUltraWideCamera},
  };
  return names;
}

const NameTable<AVCaptureDevicePosition>& cameraPositionNames() {
  static const NameTable<AVCaptureDevicePosition> names = {
      {"front", AVCaptureDevicePosition::Front},
      {"back", AVCaptureDevicePosition::Back},
  };
  return names;
}

const NameTable<PhotoCaptureOutcome>& captureOutcomeNames() {
  static const NameTable<PhotoCaptureOutcome> names = {
      {"ok", PhotoCaptureOutcome::Ok},
      {"empty", PhotoCaptureOutcome::Empty},
      {"error", PhotoCaptureOutcome::Error},
  };
  return names;
}

const NameTable<AVAuthorizationStatus>& cameraStatusNames() {
  static const NameTable<AVAuthorizationStatus> names = {
      {"notDetermined", AVAuthorizationStatus::NotDetermined},
      {"restricted", AVAuthorizationStatus::Restricted},
      {"denied", AVAuthorizationStatus::Denied},
      {"authorized", AVAuthorizationStatus::Authorized},
  };
  return names;
}

// The operator's words differ from the profile's: "rear" here is position "back" there, and
// "ultrawide" is "ultraWide". Front and rear share a lens type, so a camera is identified only by
// type and position together.
const std::vector<NamedCamera>& namedCameras() {
  static const std::vector<NamedCamera> cameras = {
      {"front", AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Front},
      {"rear", AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Back},
      {"telephoto", AVCaptureDeviceTypeBuiltInTelephotoCamera, AVCaptureDevicePosition::Back},
      {"ultrawide", AVCaptureDeviceTypeBuiltInUltraWideCamera, AVCaptureDevicePosition::Back},
  };
  return cameras;
}

}  // namespace dvz
