// Host-link throughput: frames through the frame reader, the keyed archive of a short message,
// and a 1 MiB list, each beside a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/archive/keyed_archive.h"
#include "platform/peer/frame_reader.h"
#include "platform/peer/peer_frame.h"

namespace dvz {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kShortMessage = "*%Hello#GetAllTests#OK#%*";
// Also the number of items per iteration in the short-message benchmarks, and the count at which
// the socketpair loop stops.
constexpr std::size_t kFramesPerBatch = 1000;
constexpr std::size_t kListSize = 1024 * 1024;

void appendFrame(Bytes& out, std::uint32_t type, const Bytes& payload) {
  // The header carries the payload's length narrowed to 32 bits, so a payload must stay below 4
  // GiB for the two to agree.
  const auto header =
      encodePeerFrame(PeerFrame{1, type, 0, static_cast<std::uint32_t>(payload.size())});
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), payload.begin(), payload.end());
}

// A batch of device messages as they appear on the stream.
Bytes messageBatch() {
  // Archived once and repeated in each frame, so the cost of archiving stays out of the
  // frame-reading times.
  const Bytes archive = archivedDataWithRootObject(kShortMessage);
  Bytes stream;
  for (std::size_t i = 0; i < kFramesPerBatch; ++i) appendFrame(stream, 100, archive);
  return stream;
}

// One frame whose payload repeats the alphabet: byte 0 is 'A', byte 25 is 'Z' and byte 26 is 'A'
// again.
Bytes listFrame() {
  Bytes list(kListSize);
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<std::uint8_t>('A' + i % 26);
  Bytes stream;
  appendFrame(stream, 101, list);
  return stream;
}

// Feeds `stream` in `chunk`-sized reads, keeping every payload; returns the frames seen.
std::size_t readStream(FrameReader& reader, std::span<const std::uint8_t> stream,
                       std::size_t chunk) {
  std::size_t frames = 0;
  for (std::size_t at = 0; at < stream.size(); at += chunk) {
    // The last piece is cut to what is left. The 1 MiB list in 64 KiB pieces gives sixteen full
    // ones and a seventeenth only as long as the frame header.
    std::span<const std::uint8_t> bytes(stream.data() + at, std::min(chunk, stream.size() - at));
    // A single feed may stop at an event with bytes left over, so the remainder is fed again until
    // the reader asks for more. That is how one piece can yield many frames.
    for (;;) {
      const auto step = reader.feed(bytes);
      bytes = bytes.subspan(step.used);
      if (step.event == FrameReader::Event::NeedMore) break;
      // The reader's question about the payload is answered before the next feed; true keeps the
      // payload, so that it can be looked at when the frame completes.
      if (step.event == FrameReader::Event::Header) reader.decide(true);
      if (step.event == FrameReader::Event::Frame) {
        benchmark::DoNotOptimize(reader.payload());
        ++frames;
      }
    }
  }
  return frames;
}

void BM_ReadShortMessages(benchmark::State& state) {
  const Bytes stream = messageBatch();
  // One reader serves all iterations. This works because a batch ends exactly at the end of a
  // frame, leaving nothing half read for the next pass.
  FrameReader reader;
  for (auto _ : state) benchmark::DoNotOptimize(readStream(reader, stream, 64 * 1024));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFramesPerBatch));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReadShortMessages);

void BM_MemcpyShortMessages(benchmark::State& state) {
  const Bytes stream = messageBatch();
  // Allocated before the loop, so the baseline times the copying alone.
  Bytes copy(stream.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), stream.data(), stream.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFramesPerBatch));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_MemcpyShortMessages);

// The same batch through a socketpair: one write, reads of up to 64 KiB, then the reader.
void BM_ReadShortMessagesThroughSocketpair(benchmark::State& state) {
  const Bytes stream = messageBatch();
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
    state.SkipWithError("socketpair failed");
    return;
  }
  // Asks for 1 MiB on each side. The results are not checked, because the loop below copes with
  // whatever size is granted by sending in parts.
  const int size = 1 << 20;
  ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  ::setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  FrameReader reader;
  Bytes buffer(64 * 1024);
  for (auto _ : state) {
    // The iteration ends at the thousandth frame, which completes only with the last byte of the
    // batch, so the socket is empty again when the next iteration starts.
    std::size_t sent = 0, frames = 0;
    while (frames < kFramesPerBatch) {
      if (sent < stream.size()) {
        // This thread serves both ends, so a blocking send into a full buffer would wait forever
        // for the recv below it. A partial send just moves the offset on.
        const ssize_t n = ::send(fds[0], stream.data() + sent, stream.size() - sent, MSG_DONTWAIT);
        if (n > 0) sent += static_cast<std::size_t>(n);
      }
      const ssize_t got = ::recv(fds[1], buffer.data(), buffer.size(), MSG_DONTWAIT);
      // Nothing has arrived yet; going round again also gives the send another try.
      if (got <= 0) continue;
      // A read can end in the middle of a frame. The reader keeps its place between calls, so that
      // frame is counted in the call that brings its last byte.
      frames += readStream(reader, {buffer.data(), static_cast<std::size_t>(got)}, buffer.size());
    }
  }
  ::close(fds[0]);
  ::close(fds[1]);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFramesPerBatch));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReadShortMessagesThroughSocketpair);

void BM_ArchiveShortMessage(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Bytes archive = archivedDataWithRootObject(kShortMessage);
    // Summed from the archives actually made, so the byte rate refers to output, not to the
    // shorter message text.
    bytes += archive.size();
    benchmark::DoNotOptimize(archive.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ArchiveShortMessage);

void BM_MemcpyArchive(benchmark::State& state) {
  const Bytes archive = archivedDataWithRootObject(kShortMessage);
  for (auto _ : state) {
    // A new vector each time, as archiving also returns one; the time therefore includes
    // allocating and zero-filling it before the copy.
    Bytes copy(archive.size());
    std::memcpy(copy.data(), archive.data(), archive.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.size()));
}
BENCHMARK(BM_MemcpyArchive);

// A 1 MiB list read in 64 KiB socket-sized pieces; a fresh reader each time, so the payload
// buffer grows from nothing as it would on a new connection.
void BM_ReadOneMiBList(benchmark::State& state) {
  const Bytes stream = listFrame();
  for (auto _ : state) {
    FrameReader reader;
    benchmark::DoNotOptimize(readStream(reader, stream, 64 * 1024));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReadOneMiBList);

void BM_MemcpyOneMiBList(benchmark::State& state) {
  const Bytes stream = listFrame();
  for (auto _ : state) {
    // Allocated inside the loop to match the fresh reader of the list benchmark, whose payload
    // buffer also has to be obtained each time.
    Bytes copy(stream.size());
    std::memcpy(copy.data(), stream.data(), stream.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_MemcpyOneMiBList);

// The bytes alone, into a buffer that is already there.
void BM_MemcpyOneMiBListIntoAReadyBuffer(benchmark::State& state) {
  const Bytes stream = listFrame();
  Bytes copy(stream.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), stream.data(), stream.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_MemcpyOneMiBListIntoAReadyBuffer);

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
