/*
 * Tests the framed protocol between device and station from the inside out: the header coding and
 * the frame reader on bytes in memory, the frame writer on a bare socket pair, and then whole
 * channels over loopback with a Station at the other end. Frames are turned into short text lines,
 * so that an entire stream can be compared at once. In the channel tests the delegate records
 * every report, and reports arrive only while the main queue is pumped. Tests therefore act first,
 * then pump until the expected report is there, and often pump to idle again to catch one too
 * many.
 */
#include "platform/peer/peer_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/archive/keyed_archive.h"
#include "platform/foundation/system_messages.h"
#include "platform/peer/frame_reader.h"
#include "platform/peer/frame_writer.h"
#include "support/station.h"

namespace dvz {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The i / 251 term shifts the sequence so that it does not simply repeat every 256 bytes: byte 0
// is 0 while byte 256 is 1. A block that is lost, doubled or swapped therefore changes the result.
Bytes pattern(std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Takes the size as given, so a test can declare a payload that it never sends, or sends only in
// part.
Bytes headerBytes(std::uint32_t version, std::uint32_t type, std::uint32_t tag,
                  std::uint32_t size) {
  const auto header = encodePeerFrame(PeerFrame{version, type, tag, size});
  return Bytes(header.begin(), header.end());
}

// One line per delivered frame: short text payloads verbatim, others by size and checksum.
std::string describeFrame(std::uint32_t type, std::uint32_t tag, const Bytes* payload) {
  std::string line = "frame " + std::to_string(type) + "/" + std::to_string(tag) + " ";
  // Null means a frame without payload. An empty vector would print as '' instead, so the two
  // cannot be mistaken for each other.
  if (payload == nullptr) return line + "none";
  if (payload->size() <= 32)
    return line + "'" + std::string(payload->begin(), payload->end()) + "'";
  // 32-bit FNV-1a, which depends on the order of the bytes as well as on their values, so a long
  // payload can be compared through one short line.
  std::uint32_t fnv = 2166136261u;
  for (auto b : *payload) fnv = (fnv ^ b) * 16777619u;
  return line + std::to_string(payload->size()) + " bytes fnv " + std::to_string(fnv);
}

// Shows the size the header declared, since a skipped payload has no bytes to show.
std::string describeDiscard(std::uint32_t type, std::uint32_t tag, std::uint32_t size) {
  return "discard " + std::to_string(type) + "/" + std::to_string(tag) + " " + std::to_string(size);
}

// A mixed stream: a short list, a payload to be skipped, a frame without payload, a long one.
struct SampleStream {
  // The order of the members matters: `bytes` and `expected` are built from the payloads declared
  // above them.
  Bytes list = bytesOf("A_RAM#M_GPS#");
  Bytes skipped = pattern(1000);
  Bytes message = pattern(300);
  // Four 16-byte headers and 12 + 1000 + 0 + 300 payload bytes, 1376 in all.
  Bytes bytes = concat({Station::encodeFrame(101, 7, list), Station::encodeFrame(55, 0, skipped),
                        Station::encodeFrame(101, 9, {}), Station::encodeFrame(100, 0, message)});
  std::vector<std::string> expected = {describeFrame(101, 7, &list), describeDiscard(55, 0, 1000),
                                       describeFrame(101, 9, nullptr),
                                       describeFrame(100, 0, &message)};
};

// --- The frame format and the reader on its own -------------------------------------------

TEST(PeerFrameTest, HeaderOfADeviceMessageIsFourBigEndianWords) {
  // Version 1, type 100 (0x64), tag 0 and size 300 (0x12C), each with its highest byte first.
  const Bytes expected = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x64,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x2C};
  EXPECT_EQ(headerBytes(1, 100, 0, 300), expected);
  EXPECT_EQ(decodePeerFrame(expected.data()), (PeerFrame{1, 100, 0, 300}));
  // Different bytes in every place reveal a swapped order, and the words with the top bit set
  // reveal any slip into signed numbers.
  EXPECT_EQ(decodePeerFrame(headerBytes(0xA1B2C3D4, 0xFFFFFFFF, 0x01020304, 0x80000000).data()),
            (PeerFrame{0xA1B2C3D4, 0xFFFFFFFF, 0x01020304, 0x80000000}));
}

// Feeds `bytes` in pieces of `piece`, keeping every payload but those of type 55.
std::vector<std::string> readAll(FrameReader& reader, const Bytes& bytes, std::size_t piece) {
  std::vector<std::string> log;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    std::span<const std::uint8_t> chunk(bytes.data() + at, std::min(piece, bytes.size() - at));
    // One piece can hold less than a header or several frames, so it is fed again until the reader
    // asks for more.
    for (;;) {
      const auto step = reader.feed(chunk);
      // A step takes bytes only up to its event. What is left over belongs to the next step and
      // would be lost if the chunk were not moved on.
      chunk = chunk.subspan(step.used);
      const auto& h = reader.header();
      using E = FrameReader::Event;
      if (step.event == E::NeedMore) break;
      // The reader stops after each header for this answer, which settles whether the payload is
      // stored or only counted past.
      if (step.event == E::Header) reader.decide(h.type != 55);
      if (step.event == E::Frame) log.push_back(describeFrame(h.type, h.tag, reader.payload()));
      if (step.event == E::Discarded) log.push_back(describeDiscard(h.type, h.tag, h.payloadSize));
      if (step.event == E::EndOfStream) log.push_back("end");
      if (step.event == E::BadVersion) log.push_back("bad version " + std::to_string(h.version));
      // Nothing after these two events is read any more, which is why a whole frame behind a
      // type-0 or wrong-version header leaves no line in the log.
      if (step.event == E::EndOfStream || step.event == E::BadVersion) return log;
    }
  }
  return log;
}

TEST(FrameReaderTest, FramesComeOutTheSameWhateverTheSplit) {
  const SampleStream sample;
  // 15, 16 and 17 lie around the header size, so headers are cut just before, at and just after
  // their end. 1000 cuts into the skipped payload, and the last size gives everything at once.
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{15}, std::size_t{16},
                            std::size_t{17}, std::size_t{1000}, sample.bytes.size()}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    FrameReader reader;
    EXPECT_EQ(readAll(reader, sample.bytes, piece), sample.expected);
    // No error, because the bytes stop exactly between two frames.
    EXPECT_EQ(reader.streamEnded(), std::nullopt);
  }
}

TEST(FrameReaderTest, HowAStreamEnds) {
  const Bytes list = bytesOf("A_RAM#M_GPS#");
  const Bytes listFrame = Station::encodeFrame(101, 0, list);
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<std::string> log;
    bool cutShort;  // the end of stream after these bytes is a protocol error
  };
  // The version counts before the type: version 0 on a type-0 header is a bad version, not an end.
  // A type-0 header ends the stream even when it declares a payload.
  const Case cases[] = {
      {"nothing at all", {}, {}, false},
      {"after a whole frame", listFrame, {describeFrame(101, 0, &list)}, false},
      {"type-0 header", headerBytes(1, 0, 0, 0), {"end"}, false},
      {"type-0 header declaring a payload, then a frame",
       concat({headerBytes(1, 0, 5, 40), listFrame}),
       {"end"},
       false},
      {"version 2", concat({headerBytes(2, 101, 0, 0), listFrame}), {"bad version 2"}, false},
      {"version 0 on a type-0 header", headerBytes(0, 0, 0, 0), {"bad version 0"}, false},
      {"1 header byte", Bytes{0x00}, {}, true},
      {"15 header bytes", Bytes(listFrame.begin(), listFrame.begin() + 15), {}, true},
      {"inside a payload", Bytes(listFrame.begin(), listFrame.end() - 1), {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameReader reader;
    EXPECT_EQ(readAll(reader, c.bytes, 1), c.log);
    EXPECT_EQ(reader.streamEnded().has_value(), c.cutShort) << reader.streamEnded().value_or("");
  }
}

TEST(FrameReaderTest, DeclaredPayloadSizeIsNeverReservedUpFront) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "discarded");
    FrameReader reader;
    // Declares one byte short of 4 GiB, of which about 1 MiB is ever fed.
    const Bytes header = headerBytes(1, 101, 0, 0xFFFFFFFF);
    ASSERT_EQ(reader.feed(header).event, FrameReader::Event::Header);
    reader.decide(keep);
    const Bytes trickle = pattern(10);
    EXPECT_EQ(reader.feed(trickle).event, FrameReader::Event::NeedMore);
    EXPECT_LE(reader.payloadCapacity(), keep ? FrameReader::kGrowthChunk : 0);

    const Bytes chunk = pattern(4096);
    for (int i = 0; i < 256; ++i) reader.feed(chunk);  // 1 MiB more
    // Skipped bytes are counted as well: 10 + 256 * 4096 = 1048586 in both rounds, although only
    // the keeping round stores them.
    EXPECT_EQ(reader.payloadBytesRead(), 10u + 256u * 4096u);
    // Grows with what arrived (doubling at most), not towards 4 GiB.
    EXPECT_LE(reader.payloadCapacity(), keep ? 4u * 1024 * 1024 : 0);
    // The stream would stop inside the declared payload, so it counts as cut short.
    EXPECT_TRUE(reader.streamEnded().has_value());
  }
}

TEST(FrameWriterTest, WritingToAClosedPeerReportsAnErrorInsteadOfRaisingSigpipe) {
  // SIGPIPE keeps its default action: a write that raised it would end this test binary.
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
  ::close(fds[1]);
  FrameWriter writer;
  int completions = 0;
  writer.push(PeerFrame{1, 100, 0, 3}, bytesOf("abc"), [&](auto) { ++completions; });
  // The second attempt shows that a failed frame stays in the writer: flush meets the same error
  // again and reports nothing as written.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto flushed = writer.flush(fds[0]);
    ASSERT_TRUE(flushed.error.has_value());
    EXPECT_EQ(flushed.error->code, EPIPE);
    EXPECT_TRUE(flushed.written.empty());
  }
  // Hands over the one unwritten frame together with its completion and leaves the writer empty,
  // so the owner can report the failure.
  EXPECT_EQ(writer.takeAll().size(), 1u);
  EXPECT_TRUE(writer.empty());
  EXPECT_EQ(completions, 0) << "completions are the channel's to run";
  ::close(fds[0]);
}

// --- The channel on real sockets ------------------------------------------------------------

class RecordingDelegate : public PeerChannelDelegate {
 public:
  struct End {
    PeerChannel* channel;
    std::optional<PeerError> error;
  };

  // A refused type is still read to its end, so that the next header is found, and then reported
  // as discarded.
  bool shouldAcceptFrame(PeerChannel&, std::uint32_t type, std::uint32_t, std::uint32_t) override {
    return refused.count(type) == 0;
  }
  // Types without an entry in `limits` fall back to the base class, so the tests also run through
  // the default limit.
  std::size_t payloadLimit(PeerChannel& channel, std::uint32_t type, std::uint32_t tag,
                           std::uint32_t size) override {
    auto it = limits.find(type);
    return it != limits.end() ? it->second
                              : PeerChannelDelegate::payloadLimit(channel, type, tag, size);
  }
  void didReceiveFrame(PeerChannel&, std::uint32_t type, std::uint32_t tag,
                       const Bytes* payload) override {
    log.push_back(describeFrame(type, tag, payload));
  }
  void didDiscardFrame(PeerChannel&, std::uint32_t type, std::uint32_t tag,
                       std::uint32_t size) override {
    log.push_back(describeDiscard(type, tag, size));
  }
  void didEnd(PeerChannel& channel, const std::optional<PeerError>& error) override {
    ends.push_back(End{&channel, error});
  }
  void didAcceptConnection(PeerChannel& listener, std::shared_ptr<PeerChannel> connection,
                           const PeerAddress& address) override {
    acceptedBy.push_back(&listener);
    // The tests take a strong reference by locking this one, and can see from its expiry when the
    // channel has let go of itself.
    accepted.push_back(connection);  // weakly: the channel must keep itself alive
    addresses.push_back(address);
  }

  std::set<std::uint32_t> refused;
  std::map<std::uint32_t, std::size_t> limits;
  std::vector<std::string> log;
  std::vector<End> ends;
  std::vector<PeerChannel*> acceptedBy;
  std::vector<std::weak_ptr<PeerChannel>> accepted;
  std::vector<PeerAddress> addresses;
};

// Collects the outcomes of sent frames in the order they are reported. The callbacks hold a plain
// pointer to this object, so it has to outlive the pumping that runs them.
struct Completions {
  std::vector<std::optional<PeerError>> results;
  PeerChannel::Callback add() {
    return [this](std::optional<PeerError> error) { results.push_back(std::move(error)); };
  }
};

class PeerChannelTest : public ::testing::Test {
 protected:
  PeerChannelTest() : queue_(std::make_unique<VirtualClock>()) { MainQueue::install(&queue_); }
  ~PeerChannelTest() override { MainQueue::install(nullptr); }

  void SetUp() override {
    listener_ = PeerChannel::create(delegate_);
    // Starts out as an error, so a callback that never runs fails the check below just like a
    // failed listen.
    std::optional<PeerError> result{PeerError::channel("not reported")};
    // Port 0 lets the system pick a free one, so tests running side by side do not collide; the
    // real number is read back afterwards.
    listener_->listen("127.0.0.1", 0, [&](std::optional<PeerError> error) { result = error; });
    queue_.runUntilIdle();
    ASSERT_EQ(result, std::nullopt);
    port_ = listener_->localPort();
    ASSERT_GT(port_, 0);
  }

  bool pumpUntil(const std::function<bool()>& done) { return queue_.runUntil(done, seconds(5)); }

  // Connects the station and returns the device's end of the connection.
  std::shared_ptr<PeerChannel> connect(Station& station) {
    // A test may connect several stations, so the wait is for one connection more than before, not
    // for the first.
    const std::size_t before = delegate_->accepted.size();
    if (!station.connect(port_, seconds(5), pump_)) return nullptr;
    if (!pumpUntil([&] { return delegate_->accepted.size() > before; })) return nullptr;
    // Locking gives null if the channel has already gone, which callers treat like a failed
    // connect.
    return delegate_->accepted.back().lock();
  }

  // Declared first and so destroyed last: the listener and the delegate go while the queue object
  // still exists.
  MainQueue queue_;
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
  std::shared_ptr<PeerChannel> listener_;
  int port_ = 0;
  // Station and device share this thread, so the station's waits are given this pump to let the
  // device's side move on meanwhile.
  Station::Pump pump_ = Station::mainQueuePump();
};

TEST_F(PeerChannelTest, AcceptedConnectionIsReportedWithThePeerAddressAndKeepsItselfAlive) {
  Station station;
  auto connection = connect(station);
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(listener_->isListening());
  // A listener is never itself the connection; each accepted station gets a channel of its own,
  // which shares the listener's local port.
  EXPECT_FALSE(listener_->isConnected());
  EXPECT_TRUE(connection->isConnected());
  EXPECT_EQ(delegate_->acceptedBy.back(), listener_.get());
  EXPECT_EQ(delegate_->addresses.back().ip, "127.0.0.1");
  EXPECT_EQ(delegate_->addresses.back().port, station.localPort());
  EXPECT_EQ(connection->localPort(), port_);

  // Nobody but the queue holds the connection now; it still reads frames.
  connection.reset();
  ASSERT_TRUE(station.sendFrame(101, 1, bytesOf("A_RAM#"), pump_));
  ASSERT_TRUE(pumpUntil([&] { return !delegate_->log.empty(); }));
  EXPECT_EQ(delegate_->log, std::vector<std::string>{"frame 101/1 'A_RAM#'"});
  EXPECT_FALSE(delegate_->accepted.back().expired());
}

TEST_F(PeerChannelTest, FramesArriveWholeWhetherSplitIntoBytesOrPackedIntoOneWrite) {
  // Makes the delegate skip type 55, as the sample's expected lines require.
  delegate_->limits[55] = 0;
  const SampleStream sample;
  for (std::size_t piece : {std::size_t{1}, sample.bytes.size()}) {
    SCOPED_TRACE(piece == 1 ? "one byte per write" : "all frames in one write");
    delegate_->log.clear();
    Station station;
    ASSERT_NE(connect(station), nullptr);
    ASSERT_TRUE(station.sendInPieces(sample.bytes, piece, pump_));
    ASSERT_TRUE(pumpUntil([&] { return delegate_->log.size() == sample.expected.size(); }));
    EXPECT_EQ(delegate_->log, sample.expected);
  }
}

TEST_F(PeerChannelTest, SkippedPayloadsAreReadThroughAndTheNextFrameIsReadNormally) {
  delegate_->limits[55] = 0;      // type 55: never kept
  // The 1001-byte and 1000-byte frames sent below lie on either side of this limit: the first is
  // skipped, the second delivered.
  delegate_->limits[101] = 1000;  // type 101: kept up to 1000 bytes
  delegate_->refused.insert(77);  // type 77: refused outright
  Station station;
  auto connection = connect(station);
  ASSERT_NE(connection, nullptr);
  // The odd five bytes keep the payload from ending on a round read size, where a wrong count
  // could go unnoticed.
  const Bytes big = pattern(3 * 1024 * 1024 + 5);  // spans many reads
  const Bytes list = bytesOf("A_RAM#M_GPS#");
  const Bytes exact = pattern(1000);
  ASSERT_TRUE(station.sendRaw(
      concat({Station::encodeFrame(55, 3, big), Station::encodeFrame(77, 4, list),
              Station::encodeFrame(101, 5, pattern(1001)), Station::encodeFrame(101, 6, exact),
              Station::encodeFrame(101, 7, list)}),
      pump_));
  ASSERT_TRUE(pumpUntil([&] { return delegate_->log.size() == 5; }));
  EXPECT_EQ(delegate_->log, (std::vector<std::string>{
                                describeDiscard(55, 3, static_cast<std::uint32_t>(big.size())),
                                describeDiscard(77, 4, 12), describeDiscard(101, 5, 1001),
                                describeFrame(101, 6, &exact), describeFrame(101, 7, &list)}));
  // None of the skipped megabytes was stored.
  EXPECT_LE(connection->frameReader().payloadCapacity(), FrameReader::kGrowthChunk);
  EXPECT_TRUE(connection->isConnected());
}

TEST_F(PeerChannelTest, HugeDeclaredPayloadGrowsOnlyWithTheBytesThatArrive) {
  Station station;
  auto connection = connect(station);
  ASSERT_NE(connection, nullptr);
  // Only a reference into the channel, so `connection` has to be held for as long as the reader is
  // looked at.
  const FrameReader& reader = connection->frameReader();
  ASSERT_TRUE(station.sendRaw(concat({headerBytes(1, 101, 0, 0xFFFFFFFF), pattern(100)}), pump_));
  ASSERT_TRUE(pumpUntil([&] { return reader.payloadBytesRead() == 100; }));
  EXPECT_LE(reader.payloadCapacity(), FrameReader::kGrowthChunk);

  ASSERT_TRUE(station.sendRaw(pattern(1024 * 1024), pump_));
  ASSERT_TRUE(pumpUntil([&] { return reader.payloadBytesRead() == 100 + 1024 * 1024; }));
  EXPECT_LE(reader.payloadCapacity(), 4u * 1024 * 1024);
  EXPECT_TRUE(connection->isConnected());
  // An unfinished payload is not reported at all, neither as a frame nor as discarded.
  EXPECT_TRUE(delegate_->log.empty());
}

TEST_F(PeerChannelTest, HowTheStationEndsTheStreamDecidesTheEndError) {
  const Bytes list = bytesOf("A_RAM#M_GPS#");
  const Bytes listFrame = Station::encodeFrame(101, 0, list);
  // What the station does once its bytes are out: keep the connection open, end its sending side
  // in an orderly way, or reset the connection.
  enum class Then { Nothing, HalfClose, Vanish };
  struct Case {
    const char* name;
    Bytes bytes;
    Then then;
    std::vector<std::string> log;
    // Empty when the stream ends cleanly, with no error passed to didEnd.
    std::optional<PeerError::Domain> error;
  };
  // An orderly close is clean only between frames. Seven bytes of a header, or a payload three
  // bytes short, turn the same close into a protocol error, while a reset is reported as the
  // system's own error.
  const Case cases[] = {
      {"closes between frames", listFrame, Then::HalfClose, {describeFrame(101, 0, &list)}, {}},
      {"type-0 header", headerBytes(1, 0, 0, 0), Then::Nothing, {}, {}},
      {"type-0 header, then a frame",
       concat({headerBytes(1, 0, 0, 0), listFrame}),
       Then::Nothing,
       {},
       {}},
      {"version 2 header",
       concat({headerBytes(2, 101, 0, 0), listFrame}),
       Then::Nothing,
       {},
       PeerError::Domain::Protocol},
      {"cut inside a header",
       Bytes(listFrame.begin(), listFrame.begin() + 7),
       Then::HalfClose,
       {},
       PeerError::Domain::Protocol},
      {"cut inside a payload",
       Bytes(listFrame.begin(), listFrame.end() - 3),
       Then::HalfClose,
       {},
       PeerError::Domain::Protocol},
      {"resets the connection", {}, Then::Vanish, {}, PeerError::Domain::Posix},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_->log.clear();
    delegate_->ends.clear();
    Station station;
    auto connection = connect(station);
    ASSERT_NE(connection, nullptr);
    ASSERT_TRUE(station.sendRaw(c.bytes, pump_));
    if (c.then == Then::HalfClose) station.halfClose();
    if (c.then == Then::Vanish) station.vanish();
    ASSERT_TRUE(pumpUntil([&] { return !delegate_->ends.empty(); }));
    // Pumps on after the first report, so that a second didEnd for the same channel would be
    // caught by the count.
    queue_.runUntilIdle();
    ASSERT_EQ(delegate_->ends.size(), 1u);
    EXPECT_EQ(delegate_->ends[0].channel, connection.get());
    const auto& error = delegate_->ends[0].error;
    EXPECT_EQ(error.has_value(), c.error.has_value()) << (error ? error->description : "");
    if (error && c.error) {
      EXPECT_EQ(error->domain, *c.error) << error->description;
    }
    if (error && c.error == PeerError::Domain::Posix) {
      EXPECT_EQ(error->code, ECONNRESET);
    }
    EXPECT_EQ(delegate_->log, c.log);
    EXPECT_FALSE(connection->isConnected());
    // A station that vanished has given up its own socket, so there is nothing left on which it
    // could see the device close.
    if (c.then != Then::Vanish) {
      EXPECT_TRUE(station.waitForClose(seconds(5), pump_));
    }
    // Once ended and reported, only our reference is left.
    std::weak_ptr<PeerChannel> weak = connection;
    connection.reset();
    // An open channel keeps itself alive, so this shows that the hold is released at its end and
    // does not leak.
    EXPECT_TRUE(weak.expired());
  }
  EXPECT_TRUE(listener_->isListening());
}

TEST_F(PeerChannelTest, DeviceFramesLeaveInOrderWithExactBytesAndRealCompletions) {
  Station station;
  auto connection = connect(station);
  ASSERT_NE(connection, nullptr);
  const Bytes message = pattern(300);
  const Bytes large = pattern(8 * 1024 * 1024);  // more than the socket takes at once
  Completions done;
  connection->sendFrame(100, 0, message, done.add());
  connection->sendFrame(100, 0, large, done.add());
  connection->sendFrame(100, 0, {}, done.add());
  EXPECT_TRUE(done.results.empty()) << "completions are posted, never run inside sendFrame";

  // Reads the first header as raw bytes, so that the layout on the wire is checked without the
  // help of the decoder.
  const auto header = station.readBytes(16, seconds(5), pump_);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(*header, (Bytes{0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x01, 0x2C}));
  EXPECT_EQ(station.readBytes(300, seconds(5), pump_), message);
  const auto second = station.readFrame(seconds(5), pump_);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->header, (PeerFrame{1, 100, 0, static_cast<std::uint32_t>(large.size())}));
  EXPECT_TRUE(second->payload == large);
  const auto third = station.readFrame(seconds(5), pump_);
  ASSERT_TRUE(third.has_value());
  // A frame without payload still sends its header, with size 0, and it arrives only after the 8
  // MiB before it.
  EXPECT_EQ(third->header, (PeerFrame{1, 100, 0, 0}));

  // Each frame gets one completion, and no error means that all of it was written.
  ASSERT_TRUE(pumpUntil([&] { return done.results.size() == 3; }));
  for (const auto& result : done.results) EXPECT_EQ(result, std::nullopt);
}

TEST_F(PeerChannelTest, StationReadsBackTheStringOfADeviceMessage) {
  Station station;
  auto connection = connect(station);
  ASSERT_NE(connection, nullptr);
  // Only the first of the three is a message: the second has the wrong type for one, and the third
  // has the right type but a payload that cannot be unarchived.
  connection->sendFrame(100, 0, archivedDataWithRootObject("*%Hello#GetAllTests#OK#%*"), {});
  connection->sendFrame(101, 0, archivedDataWithRootObject("not a device message"), {});
  connection->sendFrame(100, 0, bytesOf("not an archive"), {});
  EXPECT_EQ(station.readMessage(seconds(5), pump_), "*%Hello#GetAllTests#OK#%*");
  EXPECT_EQ(station.readMessage(seconds(5), pump_), std::nullopt);
  EXPECT_EQ(station.readMessage(seconds(5), pump_), std::nullopt);
  // Shows that the two empty answers came from what the frames held and not from a closed
  // connection. Each read used up one frame and left the stream usable.
  EXPECT_FALSE(station.deviceClosed());
}

TEST_F(PeerChannelTest, WritesToAVanishedStationFailWithoutKillingTheProcess) {
  // SIGPIPE keeps its default action here: a write that raised it would end this test binary.
  {
    SCOPED_TRACE("frames still queued when the station goes");
    Station station;
    auto connection = connect(station);
    ASSERT_NE(connection, nullptr);
    Completions done;
    // 32 MiB in total, far more than the socket buffers take while the station reads nothing.
    for (int i = 0; i < 4; ++i) connection->sendFrame(100, 0, pattern(8 * 1024 * 1024), done.add());
    queue_.runUntilIdle();
    ASSERT_LT(done.results.size(), 4u) << "the station reads nothing, so frames must be waiting";
    station.vanish();
    ASSERT_TRUE(pumpUntil([&] { return done.results.size() == 4 && !delegate_->ends.empty(); }));
    // Only the last is checked for an error, since a frame ahead of it may have been written
    // before the station went. Even so, all four completions must have run.
    EXPECT_TRUE(done.results.back().has_value());
    ASSERT_TRUE(delegate_->ends.back().error.has_value());
    EXPECT_EQ(delegate_->ends.back().error->domain, PeerError::Domain::Posix);
  }
  {
    SCOPED_TRACE("a frame sent after the station went");
    // Drops the end reported in the first part, so that the count below covers this connection
    // alone.
    delegate_->ends.clear();
    Station station;
    auto connection = connect(station);
    ASSERT_NE(connection, nullptr);
    station.vanish();  // on loopback the reset has reached the device's socket when this returns
    Completions done;
    connection->sendFrame(100, 0, pattern(1000), done.add());
    queue_.runUntilIdle();
    ASSERT_EQ(done.results.size(), 1u);
    ASSERT_TRUE(done.results[0].has_value());
    // The failed write itself supplies the error, so it is the system's. It also ends the channel,
    // which reports that once.
    EXPECT_EQ(done.results[0]->domain, PeerError::Domain::Posix) << done.results[0]->description;
    EXPECT_FALSE(connection->isConnected());
    ASSERT_EQ(delegate_->ends.size(), 1u);
    EXPECT_TRUE(delegate_->ends[0].error.has_value());

    // The channel has already ended, so nothing reaches a socket. The completion still runs, now
    // with the channel's own kind of error.
    connection->sendFrame(100, 0, pattern(10), done.add());
    queue_.runUntilIdle();
    ASSERT_TRUE(done.results.back().has_value());
    EXPECT_EQ(done.results.back()->domain, PeerError::Domain::Channel);
  }
}

TEST_F(PeerChannelTest, CancelEndsOnceWithoutErrorAndFailsWhatWasNotWritten) {
  Station station;
  auto connection = connect(station);
  ASSERT_NE(connection, nullptr);
  Completions done;
  connection->sendFrame(100, 0, pattern(8 * 1024 * 1024), done.add());
  connection->sendFrame(100, 0, pattern(8 * 1024 * 1024), done.add());
  connection->cancel();
  // The second call must change nothing: one didEnd is expected, not two.
  connection->cancel();
  EXPECT_TRUE(delegate_->ends.empty()) << "didEnd is posted, never run inside cancel";
  EXPECT_FALSE(connection->isConnected());
  queue_.runUntilIdle();
  ASSERT_EQ(delegate_->ends.size(), 1u);
  EXPECT_EQ(delegate_->ends[0].channel, connection.get());
  EXPECT_EQ(delegate_->ends[0].error, std::nullopt);
  ASSERT_EQ(done.results.size(), 2u);
  // This frame stood behind 8 MiB that the station never read, so it cannot have been written. Its
  // error is the channel's own, because the cancel and not the system stopped it.
  ASSERT_TRUE(done.results[1].has_value());
  EXPECT_EQ(done.results[1]->domain, PeerError::Domain::Channel);
  EXPECT_TRUE(station.waitForClose(seconds(5), pump_));

  // The listener ends the same way, and leaves open connections alone.
  Station other;
  auto second = connect(other);
  ASSERT_NE(second, nullptr);
  listener_->cancel();
  queue_.runUntilIdle();
  ASSERT_EQ(delegate_->ends.size(), 2u);
  EXPECT_EQ(delegate_->ends[1].channel, listener_.get());
  EXPECT_EQ(delegate_->ends[1].error, std::nullopt);
  EXPECT_FALSE(listener_->isListening());
  // Accepted connections do not depend on the listener, so cancelling it only keeps new stations
  // out, as the refused connect below shows.
  EXPECT_TRUE(second->isConnected());
  EXPECT_FALSE(Station().connect(port_, Duration(0)));
}

TEST_F(PeerChannelTest, FailedListenReportsToItsCallbackOnly) {
  struct Case {
    const char* name;
    std::string ip;
    int port;
    PeerError::Domain domain;
  };
  // -1 and 65536 lie just outside the valid ports 0 to 65535. Names are not looked up, so even
  // "localhost" is refused. These three fail with the channel's own error, and only the taken port
  // gets as far as the system.
  const Case cases[] = {
      {"port already in use", "127.0.0.1", port_, PeerError::Domain::Posix},
      {"port below range", "127.0.0.1", -1, PeerError::Domain::Channel},
      {"port above range", "127.0.0.1", 65536, PeerError::Domain::Channel},
      {"not an IPv4 address", "localhost", 0, PeerError::Domain::Channel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto channel = PeerChannel::create(delegate_);
    std::vector<std::optional<PeerError>> results;
    channel->listen(c.ip, c.port,
                    [&](std::optional<PeerError> error) { results.push_back(error); });
    EXPECT_TRUE(results.empty()) << "the outcome is posted";
    queue_.runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value());
    EXPECT_EQ(results[0]->domain, c.domain) << results[0]->description;
    if (c.domain == PeerError::Domain::Posix) {
      EXPECT_EQ(results[0]->code, EADDRINUSE);
    }
    EXPECT_FALSE(channel->isListening());
    // A channel whose listen failed was never open, so neither the failure nor this cancel may
    // lead to a didEnd.
    channel->cancel();
    queue_.runUntilIdle();
    EXPECT_TRUE(delegate_->ends.empty());
  }
  EXPECT_TRUE(listener_->isListening());
}

// The operator hears of a port that another program holds, never of one that this process
// already listens on (its listener still serves stations); the attempt is made in both cases.
TEST_F(PeerChannelTest, OnlyAPortHeldByAnotherProgramIsToldToTheOperator) {
  std::vector<std::string> told;
  // The sink writes into a local of this test, so it is taken out again at the end.
  setSystemMessageSink([&](const std::string& line) { told.push_back(line); });
  auto other = std::make_unique<PortHolder>();
  const int otherPort = other->port();
  ASSERT_GT(otherPort, 0);

  struct Case {
    const char* name;
    int port;
    bool told;
  };
  // The own port comes both before and after the foreign one, so that a message about another
  // program is seen not to change how the own port is treated.
  const Case cases[] = {
      {"this process's own listener", port_, false},
      {"another program's", otherPort, true},
      {"this process's own listener again", port_, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    auto channel = PeerChannel::create(delegate_);
    Completions done;
    channel->listen("127.0.0.1", c.port, done.add());
    queue_.runUntilIdle();
    ASSERT_EQ(done.results.size(), 1u);
    ASSERT_TRUE(done.results[0].has_value());
    // Every attempt fails alike for the caller; only the line to the operator depends on who holds
    // the port.
    EXPECT_EQ(done.results[0]->code, EADDRINUSE);
    if (c.told) {
      EXPECT_EQ(told, std::vector<std::string>{"cannot listen on 127.0.0.1:" +
                                               std::to_string(c.port) +
                                               ": the port is in use (bind: " +
                                               std::strerror(EADDRINUSE) +
                                               "); no station can connect"});
    } else {
      EXPECT_TRUE(told.empty()) << told.front();
    }
  }
  // Once this process's listener has ended, a program holding the port is told again.
  other.reset();
  listener_->cancel();
  // The listener's end has to be worked through first, so that its port is free for the holder
  // below to take.
  queue_.runUntilIdle();
  const PortHolder again(port_);
  ASSERT_EQ(again.port(), port_);
  told.clear();
  auto channel = PeerChannel::create(delegate_);
  // The callback may be null; the operator's line does not depend on it.
  channel->listen("127.0.0.1", port_, nullptr);
  queue_.runUntilIdle();
  EXPECT_EQ(told.size(), 1u);
  setSystemMessageSink(nullptr);
}

TEST_F(PeerChannelTest, ConnectionsAreClosedWhenTheDelegateHasGone) {
  // Drops the fixture's reference, the one that kept the delegate alive; the listener does not
  // keep it alive by itself.
  delegate_.reset();
  Station station;
  // The connect itself still succeeds, because the listener goes on accepting. With nobody to
  // report the connection to, the device closes it straight away and keeps listening.
  ASSERT_TRUE(station.connect(port_, seconds(5), pump_));
  EXPECT_TRUE(station.waitForClose(seconds(5), pump_));
  EXPECT_TRUE(listener_->isListening());
}

}  // namespace
}  // namespace dvz
