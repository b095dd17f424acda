#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/biometrics/local_authentication.h"

namespace dvz {

// The biometric sensor of the simulated device: which kind it is follows from the model; whether a
// finger or face is enrolled comes from the device profile and the operator, who also puts the
// finger on the sensor or shows the face. The application reaches it only through LAContext.
struct BiometricsHardware {
  bool enrolled = true;

  // How the operator answers an evaluation.
  enum class Answer { Match, NoMatch, Cancel };
  // The evaluation whose sheet is up.
  struct Waiting {
    std::string reason;
    LABiometryType sensor = LABiometryType::None;
    std::function<void(bool, const NSErrorPtr&)> reply;
  };
  std::optional<Waiting> waiting;
  // An answer given while no sheet was up: it answers the next evaluation.
  std::optional<Answer> answerAhead;

  // What the application asked (tests): each evaluation's reason and fallback title.
  std::vector<std::string> reasons;
  std::vector<std::string> fallbackTitles;

  void keepRecorded(BiometricsHardware& live) {
    waiting = std::move(live.waiting);
    reasons = std::move(live.reasons);
    fallbackTitles = std::move(live.fallbackTitles);
  }

  // The sensor the current device's model has.
  static LABiometryType sensor();
  // The operator's finger or face: answers the waiting evaluation, or the next one.
  static void answer(Answer answer);
  // The sheet while an evaluation waits ("Touch ID sheet: <reason>").
  static std::optional<std::string> sheetText();
};

}  // namespace dvz
