#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dvz {

// The header that starts every frame on a peer channel: four unsigned 32-bit integers in
// big-endian byte order, followed on the stream by `payloadSize` payload bytes.
struct PeerFrame {
  std::uint32_t version = 1;
  std::uint32_t type = 0;
  std::uint32_t tag = 0;
  std::uint32_t payloadSize = 0;

  friend bool operator==(const PeerFrame&, const PeerFrame&) = default;
};

inline constexpr std::uint32_t kPeerFrameVersion = 1;
inline constexpr std::size_t kPeerFrameHeaderSize = 16;
// A header of this type ends the channel.
inline constexpr std::uint32_t kEndOfStreamFrameType = 0;

using PeerFrameHeaderBytes = std::array<std::uint8_t, kPeerFrameHeaderSize>;

inline PeerFrameHeaderBytes encodePeerFrame(const PeerFrame& frame) {
  PeerFrameHeaderBytes out{};
  const std::uint32_t fields[4] = {frame.version, frame.type, frame.tag, frame.payloadSize};
  for (std::size_t i = 0; i < 4; ++i) {
    out[i * 4 + 0] = static_cast<std::uint8_t>(fields[i] >> 24);
    out[i * 4 + 1] = static_cast<std::uint8_t>(fields[i] >> 16);
    out[i * 4 + 2] = static_cast<std::uint8_t>(fields[i] >> 8);
    out[i * 4 + 3] = static_cast<std::uint8_t>(fields[i]);
  }
  return out;
}

// `bytes` holds at least kPeerFrameHeaderSize bytes.
inline PeerFrame decodePeerFrame(const std::uint8_t* bytes) {
  auto field = [bytes](std::size_t i) {
    const std::uint8_t* p = bytes + i * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
  };
  return PeerFrame{field(0), field(1), field(2), field(3)};
}

}  // namespace dvz
