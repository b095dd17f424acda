#pragma once

#include <memory>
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

// CTCarrier: the subscriber's cellular provider as the SIM describes it; any of its texts may be
// missing.
struct CTCarrier {
  std::optional<std::string> carrierName;
  std::optional<std::string> isoCountryCode;     // ISO 3166-1 alpha-2, lower case
  std::optional<std::string> mobileCountryCode;  // MCC
  std::optional<std::string> mobileNetworkCode;  // MNC
  bool allowsVOIP = false;
  bool operator==(const CTCarrier&) const = default;
};

// CTTelephonyNetworkInfo: what the cellular radio is attached with right now. Each call reads the
// radio afresh.
class CTTelephonyNetworkInfo {
 public:
  // None without a SIM or without a cellular network.
  std::optional<std::string> currentRadioAccessTechnology() const;
  // None without a SIM, or when the provider is not known.
  std::shared_ptr<const CTCarrier> subscriberCellularProvider() const;
};

// Whether the device places telephone calls at all: the application's "tel://" URLs open only
// where it does (the URL opening asks).
bool telephonyPlacesCalls();

}  // namespace dvz
