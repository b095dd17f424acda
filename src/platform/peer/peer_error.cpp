/*
 * Builds the three kinds of channel error; only posix() sets a code, and its text reads like
 * "bind: Address already in use".
 */
#include "platform/peer/peer_error.h"

#include <cstring>

namespace dvz {

PeerError PeerError::posix(int err, const std::string& call) {
  return PeerError{Domain::Posix, err, call + ": " + std::strerror(err)};
}

PeerError PeerError::protocol(const std::string& what) {
  return PeerError{Domain::Protocol, 0, "protocol error: " + what};
}

PeerError PeerError::channel(const std::string& what) {
  return PeerError{Domain::Channel, 0, what};
}

}  // namespace dvz
