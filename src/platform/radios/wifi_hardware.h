#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/radios/wifi_network.h"

namespace dvz {

// The Wi-Fi radio of the simulated device: set from the device profile and by the operator, never
// by the application, which reaches it only through the captive-network functions and the
// connectivity query.
struct WiFiHardware {
  struct Network {
    std::string name;     // SSID
    std::string address;  // the access point's, BSSID
  };

  // None: the platform gives no interface list.
  std::optional<std::vector<std::string>> interfaces = std::vector<std::string>{"en0"};
  // The network the device is joined to, reported by the first interface; none: not joined.
  std::optional<Network> network = Network{"Devezo Lab", "a4:2b:8c:10:00:01"};
  // The platform keeps the network's name and address to itself: every interface reports
  // nothing, while the connectivity query still says joined.
  bool networkInfoWithheld = false;
  // What an interface reports instead of the above, as it is (none, a CFDictionary of any
  // values, or any other value): the odd answers some platforms give.
  std::map<std::string, std::optional<std::any>> reportedInstead;
  // How often the connectivity query was asked (tests).
  int connectivityQueries = 0;

  void keepRecorded(WiFiHardware& live) { connectivityQueries = live.connectivityQueries; }
};

}  // namespace dvz
