#pragma once

#include <functional>
#include <string>

#include "platform/foundation/error.h"

namespace dvz {

enum class LAPolicy : long {
  DeviceOwnerAuthenticationWithBiometrics = 1,
  DeviceOwnerAuthentication = 2,
};

// The kind of biometric sensor a device has.
enum class LABiometryType : long { None = 0, TouchID = 1, FaceID = 2 };

// The codes of the errors evaluations and their checks hand back.
inline const std::string LAErrorDomain = "LAErrorDomain";
enum class LAError : long {
  AuthenticationFailed = -1,
  UserCancel = -2,
  UserFallback = -3,
  SystemCancel = -4,
  PasscodeNotSet = -5,
  BiometryNotAvailable = -6,
  BiometryNotEnrolled = -7,
  BiometryLockout = -8,
  AppCancel = -9,
};

// LAContext: one conversation with the device's biometric sensor. canEvaluatePolicy says at once
// whether the sensor can be asked (it has one, and a finger or face is enrolled), with the reason
// when not. evaluatePolicy puts up the system's sheet with the reason and waits, without a time
// limit of its own, for the finger or the face; the reply comes on a queue of the platform's (here:
// a main-queue task of its own, never inside the call that asked). A second evaluation while one
// waits ends the first with SystemCancel.
class LAContext {
 public:
  bool canEvaluatePolicy(LAPolicy policy, NSErrorPtr* error);
  void evaluatePolicy(LAPolicy policy, const std::string& localizedReason,
                      std::function<void(bool success, const NSErrorPtr& error)> reply);

  // The title of the sheet's fallback button; empty: no such button.
  const std::string& localizedFallbackTitle() const { return fallbackTitle_; }
  void setLocalizedFallbackTitle(std::string title) { fallbackTitle_ = std::move(title); }

  // The device's kind of sensor, known once canEvaluatePolicy has been asked; None before.
  LABiometryType biometryType() const { return biometryType_; }

 private:
  std::string fallbackTitle_ = "Enter Password";
  LABiometryType biometryType_ = LABiometryType::None;
};

}  // namespace dvz
