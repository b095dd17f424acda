#pragma once

#include <optional>
#include <string>

namespace dvz {

// The radio access technologies the platform names, as their constants' texts.
inline const std::string CTRadioAccessTechnologyGPRS = "CTRadioAccessTechnologyGPRS";
inline const std::string CTRadioAccessTechnologyEdge = "CTRadioAccessTechnologyEdge";
inline const std::string CTRadioAccessTechnologyWCDMA = "CTRadioAccessTechnologyWCDMA";
inline const std::string CTRadioAccessTechnologyHSDPA = "CTRadioAccessTechnologyHSDPA";
inline const std::string CTRadioAccessTechnologyHSUPA = "CTRadioAccessTechnologyHSUPA";
inline const std::string CTRadioAccessTechnologyCDMA1x = "CTRadioAccessTechnologyCDMA1x";
inline const std::string CTRadioAccessTechnologyCDMAEVDORev0 = "CTRadioAccessTechnologyCDMAEVDORev0";
inline const std::string CTRadioAccessTechnologyCDMAEVDORevA = "CTRadioAccessTechnologyCDMAEVDORevA";
inline const std::string CTRadioAccessTechnologyCDMAEVDORevB = "CTRadioAccessTechnologyCDMAEVDORevB";
inline const std::string CTRadioAccessTechnologyeHRPD = "CTRadioAccessTechnologyeHRPD";
inline const std::string CTRadioAccessTechnologyLTE = "CTRadioAccessTechnologyLTE";
inline const std::string CTRadioAccessTechnologyNRNSA = "CTRadioAccessTechnologyNRNSA";
inline const std::string CTRadioAccessTechnologyNR = "CTRadioAccessTechnologyNR";

// CTTelephonyNetworkInfo: what the cellular radio is attached with right now.
class CTTelephonyNetworkInfo {
 public:
  // None without a SIM or without a cellular network.
  std::optional<std::string> currentRadioAccessTechnology() const;
};

}  // namespace dvz
