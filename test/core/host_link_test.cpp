// The host link as the station sees it: a real TCP listener on the loopback, a runner as the
// manager's delegate, and the test station on the other side.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "core/pt_manager.h"
#include "core/settings.h"
#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "support/app_fixture.h"

namespace dvz {
namespace {

using apptest::AppTest;

// Copies the text byte for byte without a terminator, so the payload length equals the string's
// size.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Each test starts with a listening manager, a runner as its delegate and no station connected.
// The application itself is not launched, so the constructor makes these connections by hand.
class HostLinkTest : public AppTest {
 protected:
  HostLinkTest() {
    runner_ = std::make_shared<ViewController>();
    sharedPTManager()->delegate = runner_;
    // Port 0 lets the system choose a free port, so test processes running side by side do not
    // collide.
    sharedPTManager()->listenForHost(0);
    queue_.runUntilIdle();
  }

  // Connects a station and reads the device's greeting while no list is stored.
  std::unique_ptr<Station> connectAndGreet() {
    auto station = connectStation();
    EXPECT_TRUE(station);
    // ASSERT macros need a function returning void, so a failed connection is recorded above and
    // passed on as null for the caller's own ASSERT to stop on.
    if (!station) return nullptr;
    EXPECT_EQ(nextMessage(*station), getAllTestsMessage);
    return station;
  }

  // The station and the device share this process, so the pump lets the device's queue run while
  // the station is sending.
  bool sendList(Station& station, const std::string& list, std::uint32_t type = testListFrameType) {
    const auto payload = bytesOf(list);
    return station.sendFrame(type, 0, payload, Station::mainQueuePump());
  }

  // Pumps the device until `done` holds (real sockets, virtual time standing still).
  bool pumpUntil(const std::function<bool()>& done) {
    // Returns as soon as the condition holds; 3000 ms is only the limit after which it gives false
    // and the caller's ASSERT fails.
    return queue_.runUntil(done, milliseconds(3000));
  }

  bool consoleHas(const std::string& line) { return Console::contains(line); }

  // Counts lines equal to the whole text, which lets a test show that something was logged exactly
  // once or not at all.
  std::size_t consoleCount(const std::string& line) {
    const auto& lines = Console::lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }

  std::shared_ptr<ViewController> runner_;
};

TEST(PeerFrameHeader, DeviceMessageOf300BytesHasTheDocumentedHeader) {
  // The header is four 32-bit numbers with the highest byte first: version 1, type 0x64 (100), 0,
  // and the payload size 300, which is 0x012C, or 1 * 256 + 44.
  const auto header = encodePeerFrame(PeerFrame{1, hostMessageFrameType, 0, 300});
  const std::array<std::uint8_t, 16> expected = {0, 0, 0, 1, 0, 0, 0, 0x64,
                                                 0, 0, 0, 0, 0, 0, 1, 0x2C};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), expected.begin()));
}

TEST_F(HostLinkTest, StationIsGreetedOnceWhileNoListIsStoredAndNotAfterwards) {
  auto first = connectAndGreet();
  ASSERT_TRUE(first);
  EXPECT_TRUE(consoleHas("Connection: true"));
  EXPECT_EQ(connectionStatus(), "connected");
  // The greeting has already been read, so 50 ms without another frame shows that it is not
  // repeated.
  EXPECT_FALSE(first->readFrame(milliseconds(50), Station::mainQueuePump()));

  ASSERT_TRUE(sendList(*first, "A_RAM#"));
  // The list must be stored before the second station connects, since the greeting depends on
  // whether a list is there at that moment.
  ASSERT_TRUE(pumpUntil([] { return receivedTestList() == "A_RAM#"; }));

  auto second = connectStation();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->readFrame(milliseconds(100), Station::mainQueuePump()));
}

TEST_F(HostLinkTest, ReceivedListIsLoggedAndStoredWhole) {
  auto station = connectAndGreet();
  ASSERT_TRUE(station);
  // Drops the lines written while connecting, so the whole console can be compared below.
  Console::clear();
  ASSERT_TRUE(sendList(*station, "A_RAM#M_GPS#"));
  ASSERT_TRUE(pumpUntil([] { return !receivedTestList().empty(); }));

  // The first line is the frame type. The 12 bytes appear as 24 hex digits, two for each byte: 41
  // is "A", 5f is "_" and 23 is "#".
  const std::vector<std::string> expected = {"101",
                                             "Data Length: 12",
                                             "Raw Data (Hex): 415f52414d234d5f47505323",
                                             "Decoded String: A_RAM#M_GPS#",
                                             "Detected Encoding: ASCII"};
  EXPECT_EQ(Console::lines(), expected);
  EXPECT_EQ(receivedTestList(), "A_RAM#M_GPS#");
}

// Hands each payload straight to the runner, without a station, and checks both the stored list
// and the encoding that was logged.
TEST_F(HostLinkTest, PayloadsDecodeInTheOrderOfTrial) {
  struct Case {
    const char* label;
    std::vector<std::uint8_t> payload;
    std::string stored;    // the list afterwards ("kept" = the earlier list)
    std::string lastLine;  // the last console line
  };
  const std::string kept = "M_GPS#";
  // The order is ASCII, UTF-8, Latin-1. A lone 0xE9 is not valid UTF-8, so it is read as Latin-1
  // and stored as C3 A9. Latin-1 accepts any byte, which is why the UTF-16 mark FE FF becomes two
  // letters. The split literal after \x9F keeps the "e" that follows out of the hex escape.
  const Case cases[] = {
      {"empty data keeps the list", {}, kept, "Error: Received empty data"},
      {"plain ASCII", bytesOf("G_Charger#"), "G_Charger#", "Detected Encoding: ASCII"},
      {"UTF-8 before Latin-1", bytesOf("M_Gr\xC3\xBC\xC3\x9F" "e#"), "M_Grüße#",
       "Detected Encoding: UTF-8"},
      {"Latin-1 bytes that are not UTF-8", {'M', '_', 0xE9, '#'}, "M_\xC3\xA9#",
       "Detected Encoding: ISO Latin 1"},
      {"UTF-16 with a byte-order mark is taken as Latin-1 first", {0xFE, 0xFF, 0, 'A'},
       "\xC3\xBE\xC3\xBF" + std::string(1, '\0') + "A", "Detected Encoding: ISO Latin 1"},
      {"a line feed is kept", bytesOf("M_GPS\n"), "M_GPS\n", "Detected Encoding: ASCII"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts with a list already stored, so the empty payload can be seen to leave it
    // alone.
    receivedTestList() = kept;
    Console::clear();
    runner_->peerDataReceived(c.payload, testListFrameType);
    EXPECT_EQ(receivedTestList(), c.stored);
    ASSERT_FALSE(Console::lines().empty());
    // The type is logged before the payload is looked at, so it is there even for empty data.
    EXPECT_EQ(Console::lines().front(), "101");
    EXPECT_EQ(Console::lines().back(), c.lastLine);
  }
}

TEST_F(HostLinkTest, FramesOfOtherTypesAreSkippedAndTheNextFrameIsRead) {
  auto station = connectAndGreet();
  ASSERT_TRUE(station);
  // The unknown frame's 5000 bytes must be skipped completely; otherwise the reader would take
  // some of them for the next header.
  std::vector<std::uint8_t> both = Station::encodeFrame(55, 7, bytesOf(std::string(5000, 'x')));
  const auto list = Station::encodeFrame(testListFrameType, 9, bytesOf("M_GPS#"));
  both.insert(both.end(), list.begin(), list.end());
  // Sending in pieces makes the reader put headers and payloads together from partial reads.
  ASSERT_TRUE(station->sendInPieces(both, 3, Station::mainQueuePump()));
  ASSERT_TRUE(pumpUntil([] { return receivedTestList() == "M_GPS#"; }));
  EXPECT_EQ(connectionStatus(), "connected");
}

TEST_F(HostLinkTest, ABrokenHeaderEndsTheConnection) {
  struct Case {
    const char* label;
    std::vector<std::uint8_t> bytes;
    bool closeAfter;
  };
  // The last case sends 6 of the 16 header bytes and then ends the stream, so an end in the middle
  // of a header is covered as well as two complete headers that are refused.
  const Case cases[] = {
      {"type 0", Station::encodeFrame(0, 0, {}), false},
      {"version 2", Station::encodeFrame(testListFrameType, 0, bytesOf("M_GPS#"), 2), false},
      {"stream cut inside a header", {0, 0, 0, 1, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A stored list would suppress the greeting that connectAndGreet waits for.
    receivedTestList().clear();
    auto station = connectAndGreet();
    ASSERT_TRUE(station);
    Console::clear();
    ASSERT_TRUE(station->sendRaw(c.bytes, Station::mainQueuePump()));
    if (c.closeAfter) station->halfClose();
    ASSERT_TRUE(pumpUntil([] { return Console::contains("Connection: false"); }));
    EXPECT_EQ(connectionStatus(), "not connected");
    // The version 2 frame carries a valid list, which must not be stored.
    EXPECT_TRUE(receivedTestList().empty());
    EXPECT_FALSE(sharedPTManager()->isConnected());
  }
}

TEST_F(HostLinkTest, ANewerStationReplacesTheOlderOneAndStaysConnected) {
  auto first = connectAndGreet();
  ASSERT_TRUE(first);
  // No list has been stored, so the second station is greeted as well.
  auto second = connectAndGreet();
  ASSERT_TRUE(second);
  // The device ends the older channel; its end must not disturb the newer one.
  ASSERT_TRUE(first->waitForClose(milliseconds(2000), Station::mainQueuePump()));
  // Gives late events from the older channel the chance to arrive before the state is checked.
  settle();
  EXPECT_EQ(connectionStatus(), "connected");
  EXPECT_TRUE(sharedPTManager()->isConnected());
  EXPECT_EQ(consoleCount("Connection: false"), 0u);

  // With both stations having been accepted, the message must go to the newer one.
  sharedPTManager()->sendObject("*%Hello#GPS#Running#%*", hostMessageFrameType);
  EXPECT_EQ(nextMessage(*second), "*%Hello#GPS#Running#%*");
}

TEST_F(HostLinkTest, AnOversizedListIsReadAndDroppedAndTheStreamStaysInStep) {
  // The limit is lowered so that 1025 bytes, one more than allowed, are enough to exceed it.
  appSettings().maxTestListPayloadSize = 1024;
  auto station = connectAndGreet();
  ASSERT_TRUE(station);
  // Stored only after the greeting; it is replaced when the second, permitted list arrives.
  receivedTestList() = "M_GPS#";
  std::vector<std::uint8_t> bytes = Station::encodeFrame(testListFrameType, 0,
                                                         bytesOf(std::string(1025, 'A')));
  const auto next = Station::encodeFrame(testListFrameType, 0, bytesOf("M_WiFi#"));
  bytes.insert(bytes.end(), next.begin(), next.end());
  Console::clear();
  ASSERT_TRUE(station->sendRaw(bytes, Station::mainQueuePump()));
  // The second list can be read only if exactly 1025 bytes were skipped, so its arrival shows that
  // the stream is still in step.
  ASSERT_TRUE(pumpUntil([] { return receivedTestList() == "M_WiFi#"; }));
  // The refusal is the first line, ahead of any "101", so the oversized list never reached the
  // runner's logging.
  EXPECT_EQ(Console::lines().front(),
            "Test list of 1025 bytes is larger than the limit of 1024 bytes; ignored");
  EXPECT_EQ(consoleCount("Decoded String: M_WiFi#"), 1u);
  EXPECT_EQ(connectionStatus(), "connected");
}

TEST_F(HostLinkTest, AHugeDeclaredPayloadIsNeverReserved) {
  auto station = connectAndGreet();
  ASSERT_TRUE(station);
  // The header announces a list of 0xFFFFFFFF bytes, nearly 4 GiB, while only 4096 bytes of
  // payload follow it.
  std::vector<std::uint8_t> bytes = {0, 0, 0, 1, 0, 0, 0, 101, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  bytes.resize(bytes.size() + 4096, 'A');
  ASSERT_TRUE(station->sendRaw(bytes, Station::mainQueuePump()));
  settle();
  // The payload is still incomplete, so the channel must be open, with its reader waiting for the
  // rest.
  auto channel = sharedPTManager()->peerChannel.lock();
  ASSERT_TRUE(channel);
  // The buffer must follow what has arrived, not the announced size: 4096 bytes came, and 1 MiB is
  // the bound checked.
  EXPECT_LT(channel->frameReader().payloadCapacity(), 1024u * 1024u);
  EXPECT_TRUE(receivedTestList().empty());
}

TEST_F(HostLinkTest, SendCompletionReportsTheRealOutcome) {
  std::vector<bool> outcomes;
  sharedPTManager()->sendObject("*%Hello#GPS#Running#%*", hostMessageFrameType,
                                [&](bool ok) { outcomes.push_back(ok); });
  // Checked without running the queue, so the completion must have been called before sendObject
  // returned.
  EXPECT_EQ(outcomes, std::vector<bool>{false});  // no station: dropped at once

  auto station = connectAndGreet();
  ASSERT_TRUE(station);
  sharedPTManager()->sendObject("*%Hello#GPS#pass#%*", hostMessageFrameType,
                                [&](bool ok) { outcomes.push_back(ok); });
  // With a station the result arrives later, once the queue has run the write.
  ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 2; }));
  EXPECT_TRUE(outcomes[1]);
  EXPECT_EQ(nextMessage(*station), "*%Hello#GPS#pass#%*");
}

TEST_F(HostLinkTest, AStationThatVanishesWhileTheDeviceWritesEndsOnlyItsConnection) {
  auto station = connectAndGreet();
  ASSERT_TRUE(station);
  station->vanish();
  std::vector<bool> outcomes;
  // Keep writing until the device notices; it must neither crash nor raise SIGPIPE.
  for (int i = 0; i < 200 && sharedPTManager()->isConnected(); ++i) {
    sharedPTManager()->sendObject(std::string(4096, 'x'), hostMessageFrameType,
                                  [&](bool ok) { outcomes.push_back(ok); });
    settle();
  }
  ASSERT_TRUE(pumpUntil([] { return Console::contains("Connection: false"); }));
  EXPECT_EQ(connectionStatus(), "not connected");
  // At least one completion must report the failure; how many writes succeeded before it is left
  // open.
  EXPECT_NE(std::find(outcomes.begin(), outcomes.end(), false), outcomes.end());

  // The listener goes on: a new station is greeted again.
  auto again = connectAndGreet();
  EXPECT_TRUE(again);
}

}  // namespace
}  // namespace dvz
