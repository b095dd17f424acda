#include "platform/radios/telephony.h"

#include "platform/device/simulated_device.h"
#include "platform/radios/telephony_hardware.h"

namespace dvz {

std::optional<std::string> CTTelephonyNetworkInfo::currentRadioAccessTechnology() const {
  return simulatedHardware<TelephonyHardware>().radioAccessTechnology;
}

}  // namespace dvz
