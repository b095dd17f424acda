#pragma once

namespace dvz {

// Titles of the manual-test page that more than one part of the application compares: the touch
// dispatch and the return from the background pick the running test by them.
inline constexpr const char* kTitleGPS = "GPS";
inline constexpr const char* kTitleFingerprintSensor = "Fingerprint Sensor";
inline constexpr const char* kTitleFaceID = "Face ID";
inline constexpr const char* kTitleWifi = "WIFI";
inline constexpr const char* kTitleBluetooth = "Bluetooth";
inline constexpr const char* kTitleVolumeKeys = "Volume Keys";
inline constexpr const char* kTitleLiveCall = "Live Call";
inline constexpr const char* kTitleMultitouch = "Multitouch";
inline constexpr const char* kTitleScreenTouch = "Screen Touch";
inline constexpr const char* kTitleForceTouch = "Force Touch";

}  // namespace dvz
