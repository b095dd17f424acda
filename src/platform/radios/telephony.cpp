/*
 * Answers the application's cellular queries straight from the simulated radio's settings, keeping
 * no state of its own.
 */
#include "platform/radios/telephony.h"

#include "platform/device/simulated_device.h"
#include "platform/radios/telephony_hardware.h"

namespace dvz {

std::optional<std::string> CTTelephonyNetworkInfo::currentRadioAccessTechnology() const {
  return simulatedHardware<TelephonyHardware>().radioAccessTechnology;
}

std::shared_ptr<const CTCarrier> CTTelephonyNetworkInfo::subscriberCellularProvider() const {
  const auto& carrier = simulatedHardware<TelephonyHardware>().carrier;
  if (!carrier) return nullptr;
  // The caller gets its own copy, so a carrier it holds does not change when the operator changes
  // the radio.
  return std::make_shared<const CTCarrier>(*carrier);
}

bool telephonyPlacesCalls() { return simulatedHardware<TelephonyHardware>().placesCalls; }

}  // namespace dvz
