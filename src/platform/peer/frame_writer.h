#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/peer/peer_error.h"
#include "platform/peer/peer_frame.h"

namespace dvz {

// The frames waiting to go out on one socket, in order. flush() hands the socket as much as it
// takes without blocking; a frame counts as written once its last byte is with the kernel.
class FrameWriter {
 public:
  using Completion = std::function<void(std::optional<PeerError>)>;

  struct Flushed {
    std::vector<Completion> written;  // completions of the frames finished by this flush
    std::optional<PeerError> error;   // the socket failed; the rest stays queued
  };

  void push(const PeerFrame& frame, std::vector<std::uint8_t> payload, Completion completion);
  bool empty() const { return queue_.empty(); }
  Flushed flush(int fd);
  // Removes every waiting frame and returns their completions (the channel is ending).
  std::vector<Completion> takeAll();

 private:
  struct Pending {
    PeerFrameHeaderBytes header;
    std::vector<std::uint8_t> payload;
    Completion completion;
    std::size_t sent = 0;  // header and payload bytes already written
    std::size_t size() const { return header.size() + payload.size(); }
  };
  std::deque<Pending> queue_;
};

}  // namespace dvz
