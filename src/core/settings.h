#pragma once

#include <cstddef>
#include <string>

namespace dvz {

// Values the application reads as settings. The executable may change them from its command line
// before the application starts; they keep their defaults otherwise.
struct AppSettings {
  // Port of the host listener on 127.0.0.1.
  int hostLinkPort = 2345;
  // Telephone number of the Live Call token in the built-in test list.
  std::string defaultLiveCallNumber = "12345678";
  // Largest test list kept from the station; larger payloads are read and thrown away.
  std::size_t maxTestListPayloadSize = 1024 * 1024;
};

AppSettings& appSettings();

}  // namespace dvz
