/*
 * Answers the Wi-Fi queries from one simulated hardware record, looked up anew at each call, so a
 * change to that record shows in the next answer.
 */
#include "platform/radios/wifi_network.h"

#include "platform/device/simulated_device.h"
#include "platform/radios/wifi_hardware.h"

namespace dvz {
namespace {

WiFiHardware& hardware() { return simulatedHardware<WiFiHardware>(); }

}  // namespace

std::optional<std::vector<std::string>> CNCopySupportedInterfaces() { return hardware().interfaces; }

std::optional<std::any> CNCopyCurrentNetworkInfo(const std::string& interfaceName) {
  const WiFiHardware& wifi = hardware();
  // A planted reply wins over the checks below, so it is returned even while no network is joined.
  if (auto it = wifi.reportedInstead.find(interfaceName); it != wifi.reportedInstead.end()) {
    return it->second;
  }
  // Only the first listed interface reports the network: with en0 then en1, asking for en1 gives
  // nothing.
  if (!wifi.interfaces || wifi.interfaces->empty() || interfaceName != wifi.interfaces->front() ||
      !wifi.network || wifi.networkInfoWithheld) {
    return std::nullopt;
  }
  return CFDictionary{{kCNNetworkInfoKeySSID, wifi.network->name},
                      {kCNNetworkInfoKeyBSSID, wifi.network->address}};
}

bool WiFiConnectivity::isConnectedToWiFi() {
  WiFiHardware& wifi = hardware();
  ++wifi.connectivityQueries;
  return wifi.network.has_value();
}

}  // namespace dvz
