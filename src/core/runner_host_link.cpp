// The runner's side of the host link: lists from the station and connection changes.

#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "platform/foundation/console.h"
#include "platform/foundation/string_encoding.h"

namespace dvz {

// Has no say in the filtering: PTManager::shouldAcceptFrame decides by the frame type alone and
// does not ask its delegate.
bool ViewController::peerShouldAcceptFrame(std::uint32_t, std::uint32_t, std::uint32_t) {
  return true;
}

// Stores the list without parsing it; updateProgress looks at it when the bar is full. An empty or
// undecodable payload leaves the previously stored list as it was.
void ViewController::peerDataReceived(const std::vector<std::uint8_t>& payload, std::uint32_t type) {
  Console::print(std::to_string(type));
  if (payload.empty()) {
    Console::print("Error: Received empty data");
    return;
  }
  Console::print("Data Length: " + std::to_string(payload.size()));
  std::string hex;
  hex.reserve(payload.size() * 2);
  static const char digits[] = "0123456789abcdef";
  for (std::uint8_t byte : payload) {
    // High half first, two digits a byte: 0xA7 is logged as "a7".
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 0x0f]);
  }
  Console::print("Raw Data (Hex): " + hex);
  const auto decoded =
      decodeFirstMatching(payload.data(), payload.size(),
                          {StringEncoding::ASCII, StringEncoding::UTF8, StringEncoding::ISOLatin1,
                           StringEncoding::UTF16});
  if (!decoded) {
    Console::print("Failed to decode string");
    return;
  }
  Console::print("Decoded String: " + decoded->text);
  Console::print(std::string("Detected Encoding: ") + encodingName(decoded->encoding));
  receivedTestList() = decoded->text;
}

void ViewController::peerConnectionChanged(bool connected) {
  Console::print(std::string("Connection: ") + (connected ? "true" : "false"));
  connectionStatus() = connected ? "connected" : "not connected";
  Console::print(std::string("viewWillDisappear: ") + (viewWillDisappear ? "true" : "false"));
  // A reconnecting station is not asked again once a list is stored. PTManager sets its peer
  // channel before it makes this call, so the request goes to the new station.
  if (connected && receivedTestList().empty()) {
    ptMan->sendObject(getAllTestsMessage, hostMessageFrameType);
  }
}

}  // namespace dvz
