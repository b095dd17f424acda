#pragma once

#include <optional>
#include <string>

#include "platform/radios/telephony.h"

namespace dvz {

// The cellular radio of the simulated device: set from the device profile and by the operator,
// never by the application, which reaches it only through CTTelephonyNetworkInfo.
struct TelephonyHardware {
  // None: no SIM, or no cellular network.
  std::optional<std::string> radioAccessTechnology = CTRadioAccessTechnologyLTE;
  // None: no provider is known (no SIM).
  std::optional<CTCarrier> carrier = CTCarrier{"Devezo Mobile", "us", "310", "260", true};
  // Whether the device places telephone calls at all (a tablet does not): "tel://" opens only then.
  bool placesCalls = true;
};

}  // namespace dvz
