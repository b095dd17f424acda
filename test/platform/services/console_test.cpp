// The console keeps its lines only while recording: a device that runs for ever keeps nothing of
// what it printed, and a test reads back every line in order.
#include "platform/foundation/console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/platform_reset.h"
#include "support/process_memory.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { resetPlatform(); }
  ~ConsoleTest() override { resetPlatform(); }
};

TEST_F(ConsoleTest, ARecordingTestReadsBackEveryLineInOrderUntilItClears) {
  Console::print("101");
  Console::print("Data Length: 6");
  Console::print("101");
  EXPECT_THAT(Console::lines(), ElementsAre("101", "Data Length: 6", "101"));
  EXPECT_TRUE(Console::contains("Data Length: 6"));
  EXPECT_FALSE(Console::contains("Data Length"));
  Console::clear();
  EXPECT_THAT(Console::lines(), IsEmpty());

  Console::setRecording(false);
  Console::print("not kept");
  Console::setRecording(true);
  Console::print("kept");
  EXPECT_THAT(Console::lines(), ElementsAre("kept"));
}

TEST_F(ConsoleTest, WithoutRecordingTheLinesOfAStationsListsCostNoMemory) {
  // As the device runs: every list a station sends is printed as hex and as text, 768 KiB a
  // list of 256 KiB; two hundred lists once took 150 MB.
  Console::setRecording(false);
  const std::string hexLine = "Raw Data (Hex): " + std::string(512 * 1024, 'a');
  const std::string textLine = "Decoded String: " + std::string(256 * 1024, 'x');
  const std::size_t before = residentBytes();
  resetPeakResident();
  for (int list = 0; list < 200; ++list) {
    Console::print(hexLine);
    Console::print(textLine);
  }
  const std::size_t grown = peakResidentBytes() - before;
  EXPECT_LT(grown, std::size_t{16} << 20) << grown / 1024 << " KiB";
  EXPECT_THAT(Console::lines(), IsEmpty());
}

}  // namespace
}  // namespace dvz
