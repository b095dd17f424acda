#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dvz {

// A key-value record as the captive-network functions hand it back: values of any type.
using CFDictionary = std::map<std::string, std::any>;

// Keys of the current-network record.
inline const std::string kCNNetworkInfoKeySSID = "SSID";
inline const std::string kCNNetworkInfoKeyBSSID = "BSSID";

// The names of the Wi-Fi interfaces ("en0", ...); none when the platform gives no list.
std::optional<std::vector<std::string>> CNCopySupportedInterfaces();
// What the interface reports of the network it is joined to: usually a CFDictionary with the
// network's name (SSID) and its access point's address (BSSID), both as text; nothing when it is
// joined to none, or when the platform withholds the information. A caller must not take the
// record's shape, nor its values' types, on trust.
std::optional<std::any> CNCopyCurrentNetworkInfo(const std::string& interfaceName);

// The Wi-Fi connectivity query: whether the device is joined to a Wi-Fi network now.
class WiFiConnectivity {
 public:
  static bool isConnectedToWiFi();
};

}  // namespace dvz
