/*
 * Plays the system's biometric check against a simulated sensor. An evaluation is refused, settled
 * by an answer given ahead, or stored as the waiting one until BiometricsHardware::answer resolves
 * it. The waiting slot lives in the shared hardware and not in the context, so an evaluation from
 * one LAContext can end that of another. Outcomes travel as an optional LAError, where no value
 * means success, and reach the callback through the main queue.
 */
#include "platform/biometrics/local_authentication.h"

#include <cstdio>

#include "platform/biometrics/biometrics_hardware.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

BiometricsHardware& hardware() { return simulatedHardware<BiometricsHardware>(); }

// The number in the error is the enumerator's own value, so UserCancel gives -2.
NSError laError(LAError code) {
  const char* text = "";
  switch (code) {
    case LAError::AuthenticationFailed:
      text = "Authentication failed.";
      break;
    case LAError::UserCancel:
      text = "Canceled by user.";
      break;
    case LAError::UserFallback:
      text = "Fallback authentication mechanism selected.";
      break;
    case LAError::SystemCancel:
      text = "Canceled by another authentication.";
      break;
    case LAError::PasscodeNotSet:
      text = "Passcode not set.";
      break;
    case LAError::BiometryNotAvailable:
      text = "Biometry is not available on this device.";
      break;
    case LAError::BiometryNotEnrolled:
      text = "No identities are enrolled.";
      break;
    case LAError::BiometryLockout:
      text = "Biometry is locked out.";
      break;
    case LAError::AppCancel:
      text = "Canceled by application.";
      break;
  }
  return NSError{LAErrorDomain, static_cast<long>(code), text};
}

// The reply, in a task of its own.
void reply(std::function<void(bool, const NSErrorPtr&)> to, std::optional<LAError> failure) {
  // By the time this task runs, the hardware's state is settled, so the callback may start another
  // evaluation. An empty callback is accepted and skipped.
  dispatchAsync([to = std::move(to), failure] {
    if (!to) return;
    if (failure) {
      to(false, std::make_shared<NSError>(laError(*failure)));
    } else {
      to(true, nullptr);
    }
  });
}

std::optional<LAError> failureOf(BiometricsHardware::Answer answer) {
  switch (answer) {
    case BiometricsHardware::Answer::Match:
      return std::nullopt;
    case BiometricsHardware::Answer::NoMatch:
      return LAError::AuthenticationFailed;
    case BiometricsHardware::Answer::Cancel:
      // Leaves the switch for the UserCancel below, which also serves as the return for a value
      // outside the enumeration.
      break;
  }
  return LAError::UserCancel;
}

// Why the sensor cannot be asked now, if it cannot.
std::optional<LAError> refusal() {
  // Tested before enrolment, so a device without a sensor reports BiometryNotAvailable even when
  // nothing is enrolled.
  if (BiometricsHardware::sensor() == LABiometryType::None) return LAError::BiometryNotAvailable;
  if (!hardware().enrolled) return LAError::BiometryNotEnrolled;
  return std::nullopt;
}

// "iPhone10,3" -> (10, 3) for the family `prefix`; none for another family.
std::optional<std::pair<int, int>> machineNumbers(const std::string& machine, const char* prefix) {
  const std::string family = prefix;
  // Searching back from position 0 can match only at the start, which makes this a prefix test.
  if (machine.rfind(family, 0) != 0) return std::nullopt;
  int major = 0;
  int minor = 0;
  // Both numbers are required: "iPhone10" alone yields one and counts as no match.
  if (std::sscanf(machine.c_str() + family.size(), "%d,%d", &major, &minor) != 2) {
    return std::nullopt;
  }
  return std::pair{major, minor};
}

}  // namespace

// Derives the sensor from the machine string on each call, so a change of simulated device takes
// effect at once. An unknown family or an unreadable number gives None.
LABiometryType BiometricsHardware::sensor() {
  const std::string& machine = currentDeviceInfo().machine;
  if (auto phone = machineNumbers(machine, "iPhone")) {
    const auto [major, minor] = *phone;
    if (major < 6) return LABiometryType::None;
    // The X among the 8s, and the SEs among the later phones, are the exceptions.
    if (major == 10) return minor == 3 || minor == 6 ? LABiometryType::FaceID : LABiometryType::TouchID;
    // Has to come before the general rule: "iPhone12,8" gets TouchID here, while "iPhone12,1" goes
    // on to FaceID.
    if ((major == 12 && minor == 8) || (major == 14 && minor == 6)) return LABiometryType::TouchID;
    // Major 10 has already returned, so 6 to 9 give TouchID and 11 upwards FaceID.
    return major < 10 ? LABiometryType::TouchID : LABiometryType::FaceID;
  }
  if (auto tablet = machineNumbers(machine, "iPad")) {
    const auto [major, minor] = *tablet;
    // Some majors cover both kinds, so the minor decides: "iPad13,4" has FaceID, while "iPad13,1"
    // falls through to TouchID.
    const bool pro11Or129 = major == 8 || (major == 13 && minor >= 4 && minor <= 11) ||
                            ((major == 14 || major == 16) && minor >= 3 && minor <= 6);
    if (pro11Or129) return LABiometryType::FaceID;
    // The boundary lies inside major 4: "iPad4,6" has no sensor and "iPad4,7" has TouchID.
    if (major < 4 || (major == 4 && minor <= 6)) return LABiometryType::None;
    return LABiometryType::TouchID;
  }
  return LABiometryType::None;
}

void BiometricsHardware::answer(Answer answer) {
  BiometricsHardware& sensor = hardware();
  if (!sensor.waiting) {
    // Only one answer is kept ahead; a second one given before any evaluation replaces the first.
    sensor.answerAhead = answer;
    return;
  }
  // The callback is moved out before the reset, which destroys the stored evaluation.
  auto to = std::move(sensor.waiting->reply);
  sensor.waiting.reset();
  noteScreenChange();  // the sheet goes
  reply(std::move(to), failureOf(answer));
}

std::optional<std::string> BiometricsHardware::sheetText() {
  const auto& waiting = hardware().waiting;
  if (!waiting) return std::nullopt;
  return std::string(waiting->sensor == LABiometryType::FaceID ? "Face ID" : "Touch ID") +
         " sheet: " + waiting->reason;
}

bool LAContext::canEvaluatePolicy(LAPolicy, NSErrorPtr* error) {
  // Set before the refusal check, so the kind of sensor is known even when nobody is enrolled.
  biometryType_ = BiometricsHardware::sensor();
  if (auto why = refusal()) {
    setErrorOut(error, laError(*why));
    return false;
  }
  return true;
}

void LAContext::evaluatePolicy(LAPolicy, const std::string& localizedReason,
                               std::function<void(bool, const NSErrorPtr&)> replyTo) {
  BiometricsHardware& sensor = hardware();
  // Recorded ahead of the checks, so refused evaluations are counted too, and the two lists stay
  // in step.
  sensor.reasons.push_back(localizedReason);
  sensor.fallbackTitles.push_back(fallbackTitle_);
  // A refusal does not use up an answer given ahead; it stays for a later evaluation.
  if (auto why = refusal()) return reply(std::move(replyTo), why);
  if (auto ahead = sensor.answerAhead) {
    sensor.answerAhead.reset();
    return reply(std::move(replyTo), failureOf(*ahead));
  }
  // The earlier caller must get its reply before the slot is overwritten, or its callback would be
  // lost.
  if (sensor.waiting) reply(std::move(sensor.waiting->reply), LAError::SystemCancel);
  sensor.waiting = BiometricsHardware::Waiting{localizedReason, BiometricsHardware::sensor(),
                                               std::move(replyTo)};
  noteScreenChange();  // the sheet comes up
}

}  // namespace dvz
