/*
 * Sorts a radio access technology into a generation by comparing it with the platform's constants,
 * newest first, and returns at the first match.
 */
#include "diagnostics/sensors_radios/radio_generation.h"

#include "platform/radios/telephony.h"

namespace dvz {

std::optional<std::string> radioGeneration(const std::optional<std::string>& technology,
                                           bool knowsNR) {
  if (!technology) return std::nullopt;
  // With `knowsNR` false the two NR constants are not even read, and an NR technology falls
  // through the lists below to none, which startLiveCallTest() treats as no signal.
  if (knowsNR && (*technology == CTRadioAccessTechnologyNRNSA ||
                  *technology == CTRadioAccessTechnologyNR)) {
    return "5G";
  }
  if (*technology == CTRadioAccessTechnologyLTE) return "4G";
  for (const std::string* t :
       {&CTRadioAccessTechnologyeHRPD, &CTRadioAccessTechnologyHSDPA, &CTRadioAccessTechnologyHSUPA,
        &CTRadioAccessTechnologyWCDMA, &CTRadioAccessTechnologyCDMAEVDORev0,
        &CTRadioAccessTechnologyCDMAEVDORevA, &CTRadioAccessTechnologyCDMAEVDORevB}) {
    if (*technology == *t) return "3G";
  }
  for (const std::string* t : {&CTRadioAccessTechnologyEdge, &CTRadioAccessTechnologyGPRS,
                               &CTRadioAccessTechnologyCDMA1x}) {
    if (*technology == *t) return "2G";
  }
  return std::nullopt;
}

}  // namespace dvz
