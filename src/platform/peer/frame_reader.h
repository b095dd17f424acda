#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/peer/peer_frame.h"

namespace dvz {

// Cuts a byte stream into frames. Bytes are fed in spans of any size; feed() consumes them up to
// the next event and says how many it used, so the caller can act on the event (ask whether to
// keep a payload, deliver a frame, stop) before feeding the rest.
//
// A payload size comes from the peer and is not trusted: the buffer grows only as payload bytes
// arrive, and a discarded payload is counted off without being stored.
class FrameReader {
 public:
  static constexpr std::size_t kGrowthChunk = 64 * 1024;

  enum class Event {
    NeedMore,     // every byte given was used; feed more
    Header,       // header() is complete: call decide() before feeding on
    Frame,        // a kept frame is complete: header(), payload()
    Discarded,    // the payload of a frame not kept has been skipped
    EndOfStream,  // a header of type 0; the reader takes no more bytes
    BadVersion,   // a header with a version other than 1; the reader takes no more bytes
  };
  struct Step {
    Event event;
    std::size_t used;
  };

  Step feed(std::span<const std::uint8_t> bytes);
  // Whether the payload of the frame in header() is kept (true) or read and thrown away.
  void decide(bool keep);
  // The stream ended. Nothing when it ended between frames; otherwise what was cut short.
  std::optional<std::string> streamEnded() const;

  const PeerFrame& header() const { return header_; }
  // The payload of the frame just reported as Frame; null for a frame without payload. Valid
  // until the next feed().
  const std::vector<std::uint8_t>* payload() const {
    return header_.payloadSize == 0 ? nullptr : &payload_;
  }
  std::size_t payloadCapacity() const { return payload_.capacity(); }
  std::size_t payloadBytesRead() const { return header_.payloadSize - remaining_; }

 private:
  enum class State { Header, Deciding, Payload, Stopped };

  Step headerComplete(std::size_t used);
  void append(const std::uint8_t* data, std::size_t n);

  State state_ = State::Header;
  PeerFrameHeaderBytes headerBytes_{};
  std::size_t headerFill_ = 0;
  PeerFrame header_{};
  bool keep_ = false;
  std::uint32_t remaining_ = 0;
  std::vector<std::uint8_t> payload_;
};

}  // namespace dvz
