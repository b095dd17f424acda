/*
 * Runs a state machine over the incoming bytes: Header gathers 16 bytes, Deciding waits for the
 * caller's choice, Payload counts remaining_ down, and Stopped is final. feed() returns at the
 * first event, so a caller loops and advances by the used count. After a Header event it must call
 * decide(), or feed() reports the same header again and uses nothing.
 */
#include "platform/peer/frame_reader.h"

#include <algorithm>
#include <cstring>

namespace dvz {

FrameReader::Step FrameReader::feed(std::span<const std::uint8_t> bytes) {
  switch (state_) {
    case State::Stopped:
      return {header_.version != kPeerFrameVersion ? Event::BadVersion : Event::EndOfStream, 0};
    case State::Deciding:
      return {Event::Header, 0};
    case State::Header: {
      // A whole header in the span is decoded in place; only split ones go through headerBytes_.
      // With 10 bytes held and 20 given, n is min(16 - 10, 20) = 6, and the other 14 are left for
      // the next feed().
      if (headerFill_ == 0 && bytes.size() >= kPeerFrameHeaderSize) {
        header_ = decodePeerFrame(bytes.data());
        return headerComplete(kPeerFrameHeaderSize);
      }
      const std::size_t n = std::min(kPeerFrameHeaderSize - headerFill_, bytes.size());
      std::memcpy(headerBytes_.data() + headerFill_, bytes.data(), n);
      headerFill_ += n;
      if (headerFill_ < kPeerFrameHeaderSize) return {Event::NeedMore, n};
      headerFill_ = 0;
      header_ = decodePeerFrame(headerBytes_.data());
      return headerComplete(n);
    }
    case State::Payload: {
      // A frame without payload has remaining_ at 0, so n is 0 and the frame completes even on an
      // empty span.
      const std::size_t n = std::min<std::size_t>(remaining_, bytes.size());
      if (keep_) append(bytes.data(), n);
      remaining_ -= static_cast<std::uint32_t>(n);
      if (remaining_ > 0) return {Event::NeedMore, n};
      state_ = State::Header;
      return {keep_ ? Event::Frame : Event::Discarded, n};
    }
  }
  return {Event::NeedMore, 0};
}

FrameReader::Step FrameReader::headerComplete(std::size_t used) {
  // Checked before the type, because a header of another version must not be read as an end of
  // stream.
  if (header_.version != kPeerFrameVersion) {
    state_ = State::Stopped;
    return {Event::BadVersion, used};
  }
  if (header_.type == kEndOfStreamFrameType) {
    state_ = State::Stopped;
    return {Event::EndOfStream, used};
  }
  remaining_ = header_.payloadSize;
  state_ = State::Deciding;
  return {Event::Header, used};
}

void FrameReader::decide(bool keep) {
  if (state_ != State::Deciding) return;
  keep_ = keep;
  payload_.clear();  // keeps the capacity of earlier frames for reuse
  state_ = State::Payload;
}

void FrameReader::append(const std::uint8_t* data, std::size_t n) {
  const std::size_t needed = payload_.size() + n;
  if (needed > payload_.capacity()) {
    // Grow with what has arrived, never to the declared size up front.
    const std::size_t grown = std::max({needed, payload_.capacity() * 2, kGrowthChunk});
    // For a declared size of 100000, the first 1000 bytes reserve 65536; outgrowing that asks for
    // 131072 and is cut to 100000.
    payload_.reserve(std::min<std::size_t>(grown, header_.payloadSize));
  }
  payload_.insert(payload_.end(), data, data + n);
}

std::optional<std::string> FrameReader::streamEnded() const {
  switch (state_) {
    case State::Header:
      if (headerFill_ == 0) return std::nullopt;
      return "stream ended inside a frame header (" + std::to_string(headerFill_) + " of " +
             std::to_string(kPeerFrameHeaderSize) + " bytes)";
    case State::Deciding:
    case State::Payload:
      // A frame that declares no payload is complete with its header, so ending here cuts nothing
      // short.
      if (remaining_ == 0) return std::nullopt;
      return "stream ended inside a payload (" + std::to_string(payloadBytesRead()) + " of " +
             std::to_string(header_.payloadSize) + " bytes)";
    case State::Stopped:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace dvz
