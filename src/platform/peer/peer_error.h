#pragma once

#include <string>

namespace dvz {

// Why a peer channel operation failed or a channel ended.
struct PeerError {
  enum class Domain {
    Posix,     // a socket call failed; `code` is the errno value
    Protocol,  // the peer broke the frame format
    Channel,   // the channel was in no state to do it (not connected, ended, bad address)
  };
  Domain domain = Domain::Channel;
  int code = 0;
  std::string description;

  static PeerError posix(int err, const std::string& call);
  static PeerError protocol(const std::string& what);
  static PeerError channel(const std::string& what);
};

}  // namespace dvz
