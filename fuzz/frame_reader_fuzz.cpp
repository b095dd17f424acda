// Feeds arbitrary bytes to the frame reader in pieces whose sizes the input also chooses, keeping
// or discarding payloads by the input too, and checks what the reader promises: it never uses more
// than it was given, never reports more payload than the header declared, and never holds more
// payload than has arrived (plus one growth chunk).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/peer/frame_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets the piece size and whether payloads are kept.
  const std::size_t piece = 1 + (data[0] & 0x3F);
  const bool keep = (data[0] & 0x40) != 0;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  dvz::FrameReader reader;
  std::size_t fed = 0;
  while (!rest.empty()) {
    const auto chunk = rest.first(std::min(piece, rest.size()));
    const auto step = reader.feed(chunk);
    if (step.used > chunk.size()) std::abort();
    fed += step.used;
    rest = rest.subspan(step.used);
    using Event = dvz::FrameReader::Event;
    switch (step.event) {
      case Event::Header:
        reader.decide(keep);
        break;
      case Event::Frame:
        if (reader.payload() && reader.payload()->size() != reader.header().payloadSize) std::abort();
        break;
      case Event::EndOfStream:
      case Event::BadVersion:
        return 0;
      default:
        if (step.used == 0 && step.event == Event::NeedMore && !chunk.empty()) std::abort();
        break;
    }
    if (reader.payloadBytesRead() > reader.header().payloadSize) std::abort();
    if (reader.payloadCapacity() > fed + dvz::FrameReader::kGrowthChunk) std::abort();
  }
  (void)reader.streamEnded();
  return 0;
}
