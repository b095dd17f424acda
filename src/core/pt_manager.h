#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/peer/peer_channel.h"

namespace dvz {

inline constexpr int hostLinkPort = 2345;
inline constexpr std::uint32_t hostMessageFrameType = 100;
inline constexpr std::uint32_t testListFrameType = 101;
inline const std::string getAllTestsMessage = "*%Hello#GetAllTests#OK#%*";

// What the host link tells the runner: frames to accept, received lists and connection changes.
class PTManagerDelegate {
 public:
  virtual ~PTManagerDelegate() = default;
  virtual bool peerShouldAcceptFrame(std::uint32_t type, std::uint32_t tag,
                                     std::uint32_t payloadSize) = 0;
  virtual void peerDataReceived(const std::vector<std::uint8_t>& payload, std::uint32_t type) = 0;
  virtual void peerConnectionChanged(bool connected) = 0;
};

// The device's side of the station link: one listener on the loopback address and at most one
// station at a time. Messages are keyed archives of one string in frames of type 100; the station
// sends its test list in frames of type 101.
class PTManager final : public PeerChannelDelegate, public std::enable_shared_from_this<PTManager> {
 public:
  std::shared_ptr<PTManagerDelegate> delegate;
  std::optional<int> portNumber;
  std::weak_ptr<PeerChannel> serverChannel;
  std::weak_ptr<PeerChannel> peerChannel;
  bool debugMode = false;
  // Hears each object handed to sendObject as it is handed over, whether or not a station takes
  // it: for tests that look at what a step had done by the moment it sent.
  std::function<void(const std::string& object)> sendObserver;

  // Opens a listener on 127.0.0.1:port unless a station is connected.
  void listenForHost(int port);
  // Archives `object` and sends it to the connected station; dropped when there is none. The
  // completion, when given, hears whether the frame was written.
  void sendObject(const std::string& object, std::uint32_t type,
                  std::function<void(bool)> completion = {});
  bool isConnected() const;
  // Closes the listener and the station's channel and forgets the delegate (test isolation).
  void resetForTesting();

  // The peer channel's callbacks.
  bool shouldAcceptFrame(PeerChannel& channel, std::uint32_t type, std::uint32_t tag,
                         std::uint32_t payloadSize) override;
  std::size_t payloadLimit(PeerChannel& channel, std::uint32_t type, std::uint32_t tag,
                           std::uint32_t payloadSize) override;
  void didReceiveFrame(PeerChannel& channel, std::uint32_t type, std::uint32_t tag,
                       const std::vector<std::uint8_t>* payload) override;
  void didDiscardFrame(PeerChannel& channel, std::uint32_t type, std::uint32_t tag,
                       std::uint32_t payloadSize) override;
  void didEnd(PeerChannel& channel, const std::optional<PeerError>& error) override;
  void didAcceptConnection(PeerChannel& listener, std::shared_ptr<PeerChannel> connection,
                           const PeerAddress& address) override;
};

// The process-wide host link, made on first use.
std::shared_ptr<PTManager> sharedPTManager();

}  // namespace dvz
