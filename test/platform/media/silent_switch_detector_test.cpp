// The silent-switch detector: its checks at the interval while it is on and not paused, each a
// task of its own, and what its settings do.
#include "platform/media/silent_switch_detector.h"

#include <gtest/gtest.h>

#include "../services/services_fixture.h"
#include "platform/media/silent_switch_hardware.h"

namespace dvz {
namespace {

using Reports = std::vector<bool>;

class SilentSwitchDetectorTest : public ServicesTest {
 protected:
  // The detector is shared by the whole process, so the tests drive that one object instead of
  // making their own.
  SilentSwitchDetector& detector = SilentSwitchDetector::shared();
  Reports reports;
  void listen() {
    detector.setCallback([this](bool silent) { reports.push_back(silent); });
  }
  void advanceMs(std::int64_t ms) { queue_.advance(milliseconds(ms)); }
  // Returns a reference, so a test flips the simulated switch by assigning to the call.
  bool& silent() { return device_.get<SilentSwitchHardware>().silent; }
};

TEST_F(SilentSwitchDetectorTest, ReportsTheCurrentModeAtEveryCheckWhileOnAndNotPaused) {
  detector.setCheckInterval(0.5);
  detector.setOn(true);
  detector.setPaused(false);
  listen();
  queue_.runUntilIdle();
  EXPECT_EQ(reports, Reports{}) << "the first check comes after one interval";
  // 499 ms and then 1 ms place the first check at exactly 500 ms, neither early nor late.
  advanceMs(499);
  EXPECT_EQ(reports, Reports{});
  advanceMs(1);
  EXPECT_EQ(reports, Reports{false});
  silent() = true;
  EXPECT_EQ(reports, Reports{false}) << "a change waits for the next check";
  // Two intervals pass, so two reports come, both with the new mode; an unchanged mode is reported
  // again.
  advanceMs(1000);
  EXPECT_EQ(reports, (Reports{false, true, true}));

  detector.setPaused(true);
  advanceMs(2000);
  EXPECT_EQ(reports.size(), 3u) << "paused";
  EXPECT_FALSE(detector.checking());
  detector.setPaused(false);
  advanceMs(500);
  EXPECT_EQ(reports.size(), 4u);

  // Without a callback nothing is reported even though the detector is on and not paused.
  detector.setCallback(nullptr);
  advanceMs(2000);
  EXPECT_EQ(reports.size(), 4u) << "nobody to report to";
  listen();
  detector.setOn(false);
  advanceMs(2000);
  EXPECT_EQ(reports.size(), 4u) << "off";
  // The log keeps each write in the order made, including repeated values, and notes whether a
  // callback was set or cleared.
  EXPECT_EQ(detector.settingsWritten(),
            (std::vector<std::string>{"checkInterval 0.5", "on", "not paused", "callback",
                                      "paused", "not paused", "no callback", "callback", "off"}));
}

TEST_F(SilentSwitchDetectorTest, ACallbackThatTurnsTheDetectorOffGetsNoFurtherReport) {
  detector.setCheckInterval(0.5);
  detector.setOn(true);
  // The callback clears itself while it is running and goes on using its captures, so it must stay
  // alive until it returns. The 5 s that follow hold ten intervals, but one report is expected.
  detector.setCallback([this](bool silent) {
    reports.push_back(silent);
    detector.setCallback(nullptr);
    detector.setOn(false);
    detector.setPaused(true);
  });
  advanceMs(5000);
  EXPECT_EQ(reports, Reports{false});
}

TEST_F(SilentSwitchDetectorTest, ANewIntervalStartsTheChecksAgainFromThen) {
  detector.setOn(true);
  listen();
  advanceMs(1000);
  EXPECT_EQ(reports.size(), 1u) << "one second until told otherwise";
  advanceMs(300);
  // Set at 1300 ms, so the next check falls at 1550 ms, counted from the change, and not at 2000
  // ms as the old interval would have it.
  detector.setCheckInterval(0.25);
  advanceMs(249);
  EXPECT_EQ(reports.size(), 1u);
  advanceMs(1);
  EXPECT_EQ(reports.size(), 2u);
  detector.setCheckInterval(0.25);  // the same: the checks keep their pace
  advanceMs(250);
  EXPECT_EQ(reports.size(), 3u);
}

}  // namespace
}  // namespace dvz
