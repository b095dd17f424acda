/*
 * These tests drive a CMAltimeter against simulated barometer hardware on the fixture's virtual
 * clock, so updates arrive only when a test advances `queue_`. Each test sets up the simulated
 * device, starts the altimeter with a handler built by `recorder`, moves time forward and compares
 * the recorded entries with the exact milliseconds expected. Ends and restarts are tried both from
 * outside and from within the handler itself. Where the tests count pending tasks or read the
 * hardware's call log, they also check that an ended altimeter leaves nothing scheduled and
 * reaches the hardware the expected number of times.
 */
#include "platform/motion/altimeter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/simulated_device.h"
#include "platform/motion/altimeter_hardware.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "services_fixture.h"

namespace dvz {
namespace {

using Calls = std::vector<std::string>;

// What a handler got, one entry per call: the time since the start in ms, and either the update's
// pressure or the error's code.
struct Update {
  // The field order matters, because expectations are written as aggregates: {100, 101.325} is an
  // update at 100 ms and {100, 0, code} an error at 100 ms.
  std::int64_t atMs;
  double pressure = 0;
  long error = 0;
  bool operator==(const Update&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Update`; without it a failed comparison would print raw bytes.
void PrintTo(const Update& u, std::ostream* os) {
  *os << "{" << u.atMs << " ms, " << u.pressure << " kPa, error " << u.error << "}";
}

using Updates = std::vector<Update>;

class AltimeterTest : public ServicesTest {
 protected:
  AltimeterHardware& sim() { return simulatedHardware<AltimeterHardware>(); }
  void advanceMs(std::int64_t ms) { queue_.advance(milliseconds(ms)); }
  std::int64_t nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(queue_.now().time_since_epoch())
        .count();
  }
  // A handler that records into `got`, then does `also` (if any) with the update's number.
  CMAltimeter::Handler recorder(Updates& got, std::function<void(std::size_t)> also = {}) {
    // The zero point is the moment `recorder` is called, not the altimeter's start. The tests
    // therefore build the handler inside the start call, with no time passing in between. `got` is
    // held by reference and must outlive every call of the handler.
    const std::int64_t startedAt = nowMs();
    return [this, &got, startedAt, also](std::shared_ptr<const CMAltitudeData> data,
                                         NSErrorPtr error) {
      Update u{nowMs() - startedAt};
      if (error) {
        // An error comes without data, and its description has to contain the numeric code.
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(error->domain, CMErrorDomain);
        EXPECT_NE(error->localizedDescription.find(std::to_string(error->code)), std::string::npos);
        u.error = error->code;
      } else {
        EXPECT_NE(data, nullptr);
        // EXPECT_NE lets the handler run on, so this return is what keeps a null update from being
        // dereferenced. The missing entry then shows up in the caller's comparison too.
        if (!data) return;
        EXPECT_EQ(data->relativeAltitude, 0.0) << "an update carries a relative altitude";
        // The timestamp is in seconds on the virtual clock: an update when `nowMs()` is 1100 must
        // carry 1.1.
        EXPECT_DOUBLE_EQ(data->timestamp, static_cast<double>(nowMs()) / 1000);
        u.pressure = data->pressure;
      }
      // Recording comes before `also`, so the number passed on counts this entry, starting at 1,
      // and `got[n - 1]` is the entry just added.
      got.push_back(u);
      if (also) also(got.size());
    };
  }
};

TEST_F(AltimeterTest, UpdatesComeAfterTheFirstDelayThenOncePerInterval) {
  struct Case {
    std::int64_t firstUpdateMs, updateIntervalMs;
    double pressure;
    std::vector<std::int64_t> expectedMs;  // in the first 3.5 s
  };
  // The window includes its end: with a first delay of 0 and an interval of 500, the update due at
  // exactly 3500 ms counts. With 100 and 1000 the fourth comes at 3100 and the next, at 4100,
  // falls outside.
  const Case cases[] = {
      {100, 1000, 101.325, {100, 1100, 2100, 3100}},
      {0, 500, 99.8, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500}},
      {1200, 2000, 87.1, {1200, 3200}},
      {4000, 10, 101.325, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.firstUpdateMs << " ms, then every " << c.updateIntervalMs << " ms");
    // The reset comes before the settings, as it puts the device back to its defaults and empties
    // the call log; otherwise the calls of earlier cases would add up in the last check.
    resetDevice();
    sim().firstUpdateMs = c.firstUpdateMs;
    sim().updateIntervalMs = c.updateIntervalMs;
    sim().pressure = c.pressure;
    ASSERT_TRUE(CMAltimeter::isRelativeAltitudeAvailable());
    CMAltimeter altimeter;
    EXPECT_FALSE(altimeter.updating());
    Updates got;
    altimeter.startRelativeAltitudeUpdatesToQueue(NSOperationQueue::mainQueue(), recorder(got));
    EXPECT_TRUE(altimeter.updating());
    EXPECT_TRUE(got.empty()) << "nothing inside the start";
    advanceMs(3500);

    Updates expected;
    for (std::int64_t at : c.expectedMs) expected.push_back({at, c.pressure});
    EXPECT_EQ(got, expected);
    altimeter.stopRelativeAltitudeUpdates();
    EXPECT_FALSE(altimeter.updating());
    EXPECT_EQ(sim().calls, (Calls{"start", "stop"}));
  }
}

TEST_F(AltimeterTest, WithoutBarometerOrPermissionTheHandlerGetsOneErrorOnly) {
  struct Case {
    const char* name;
    bool available;
    CMAuthorizationStatus status;
    long code;
  };
  // A missing barometer outranks the permission: even when denied or undetermined, the code is
  // CMErrorNotAvailable. The permission decides only when the barometer is there.
  const Case cases[] = {
      {"no barometer", false, CMAuthorizationStatus::Authorized, CMErrorNotAvailable},
      {"no barometer, undetermined", false, CMAuthorizationStatus::NotDetermined,
       CMErrorNotAvailable},
      {"no barometer, denied", false, CMAuthorizationStatus::Denied, CMErrorNotAvailable},
      {"denied", true, CMAuthorizationStatus::Denied, CMErrorMotionActivityNotAuthorized},
      {"restricted", true, CMAuthorizationStatus::Restricted, CMErrorMotionActivityNotAuthorized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    sim().available = c.available;
    // The altimeter takes its authorization from the sensor recorder's simulated hardware, not
    // from the barometer's.
    simulatedHardware<SensorRecorderHardware>().authorizationStatus = c.status;
    EXPECT_EQ(CMAltimeter::isRelativeAltitudeAvailable(), c.available);
    EXPECT_EQ(CMAltimeter::authorizationStatus(), c.status);

    // From the start, the error comes in place of the first update.
    {
      CMAltimeter altimeter;
      Updates got;
      altimeter.startRelativeAltitudeUpdatesToQueue(NSOperationQueue::mainQueue(), recorder(got));
      advanceMs(10'000);
      // The error comes at the default first delay of 100 ms. Ten seconds leave room for nine more
      // beats, so a repeated error would show.
      EXPECT_EQ(got, (Updates{{100, 0, c.code}}));
      EXPECT_FALSE(altimeter.updating());
      // No stop was called, so the error alone has to end the updates and clear the queue.
      EXPECT_EQ(queue_.pendingTasks(), 0u);
    }

    // While running, the next update is the error, and the last call.
    resetDevice();
    CMAltimeter altimeter;
    Updates got;
    altimeter.startRelativeAltitudeUpdatesToQueue(NSOperationQueue::mainQueue(), recorder(got));
    // 1500 ms lies between the updates at 1100 and 2100, so the change made here is noticed at
    // 2100, not at once.
    advanceMs(1500);
    sim().available = c.available;
    simulatedHardware<SensorRecorderHardware>().authorizationStatus = c.status;
    advanceMs(10'000);
    EXPECT_EQ(got, (Updates{{100, 101.325}, {1100, 101.325}, {2100, 0, c.code}}));
    EXPECT_FALSE(altimeter.updating());
    EXPECT_EQ(queue_.pendingTasks(), 0u);
  }
}

TEST_F(AltimeterTest, SilentOrStoppingBarometerHandsOutNothingOrStops) {
  struct Case {
    const char* name;
    CMSensorBehaviour behaviour;
    std::int64_t stopsAfterMs;
    std::vector<std::int64_t> expectedMs;  // in the first 10 s
  };
  // A barometer stopping at 2100 ms no longer delivers the update due at that same moment, so 1100
  // is the last. The silent one misses even the update at 100, before its 500 ms are over: that
  // limit counts only for stopping.
  const Case cases[] = {
      {"silent", CMSensorBehaviour::Silent, 500, {}},
      {"stopping after the first", CMSensorBehaviour::Stopping, 500, {100}},
      {"stopping after three", CMSensorBehaviour::Stopping, 2500, {100, 1100, 2100}},
      {"stopping right at an update", CMSensorBehaviour::Stopping, 2100, {100, 1100}},
      {"stopping before the first", CMSensorBehaviour::Stopping, 50, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    sim().behaviour = c.behaviour;
    sim().stopsAfterMs = c.stopsAfterMs;
    CMAltimeter altimeter;
    Updates got;
    altimeter.startRelativeAltitudeUpdatesToQueue(NSOperationQueue::mainQueue(), recorder(got));
    advanceMs(10'000);
    Updates expected;
    for (std::int64_t at : c.expectedMs) expected.push_back({at, 101.325});
    EXPECT_EQ(got, expected);
    // The stop comes before the count because neither silence nor a stopped barometer is claimed
    // to end the updating by itself.
    altimeter.stopRelativeAltitudeUpdates();
    EXPECT_EQ(queue_.pendingTasks(), 0u);
  }
  // A barometer that goes silent while running stops handing out updates; back to work, it goes
  // on at the same beat.
  resetDevice();
  CMAltimeter altimeter;
  Updates got;
  altimeter.startRelativeAltitudeUpdatesToQueue(NSOperationQueue::mainQueue(), recorder(got));
  advanceMs(1500);
  // Silence lasts from 1500 to 3500 ms and swallows the updates due at 2100 and 3100. The next
  // comes at 4100, on the old beat, rather than 100 ms after the return.
  sim().behaviour = CMSensorBehaviour::Silent;
  advanceMs(2000);
  sim().behaviour = CMSensorBehaviour::Working;
  advanceMs(1000);
  EXPECT_EQ(got, (Updates{{100, 101.325}, {1100, 101.325}, {4100, 101.325}}));
}

TEST_F(AltimeterTest, StopDestructionOrTheHandlerEndTheUpdates) {
  struct Case {
    const char* name;
    std::int64_t endAtMs;  // from outside; -1: the handler ends them on its `endOn`th update
    bool destroy;
    std::size_t endOn;
    Updates expected;
  };
  const Updates none;
  const Case cases[] = {
      {"stopped before the first", 50, false, 0, none},
      {"stopped after two", 1500, false, 0, {{100, 101.325}, {1100, 101.325}}},
      {"destroyed before the first", 50, true, 0, none},
      {"destroyed after two", 1500, true, 0, {{100, 101.325}, {1100, 101.325}}},
      {"handler stops on the first", -1, false, 1, {{100, 101.325}}},
      {"handler stops on the third",
       -1,
       false,
       3,
       {{100, 101.325}, {1100, 101.325}, {2100, 101.325}}},
      {"handler destroys it on the first", -1, true, 1, {{100, 101.325}}},
      {"handler destroys it on the second", -1, true, 2, {{100, 101.325}, {1100, 101.325}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    // Held by pointer so that a case can destroy the altimeter, even while its handler is running.
    auto altimeter = std::make_unique<CMAltimeter>();
    Updates got;
    auto end = [&] {
      if (c.destroy) {
        altimeter.reset();
      } else {
        altimeter->stopRelativeAltitudeUpdates();
      }
    };
    altimeter->startRelativeAltitudeUpdatesToQueue(NSOperationQueue::mainQueue(),
                                                   recorder(got, [&](std::size_t n) {
                                                     // `n` starts at 1, so the cases ended from outside,
                                                     // with `endOn` 0, never end here.
                                                     if (n == c.endOn) end();
                                                   }));
    if (c.endAtMs >= 0) {
      advanceMs(c.endAtMs);
      end();
    }
    advanceMs(10'000);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(queue_.pendingTasks(), 0u);
    if (altimeter) {
      EXPECT_FALSE(altimeter->updating());
    }
    // Destruction ends the updates without logging a "stop"; only an explicit stop does that.
    EXPECT_EQ(sim().calls, c.destroy ? Calls{"start"} : (Calls{"start", "stop"}));
  }
}

TEST_F(AltimeterTest, StopOnTheErrorAndAStopOfAStoppedAltimeterAreQuiet) {
  sim().available = false;
  CMAltimeter altimeter;
  altimeter.stopRelativeAltitudeUpdates();
  EXPECT_TRUE(sim().calls.empty()) << "nothing to stop";
  Updates got;
  // The handler stops the altimeter from within the error call, when the error is already ending
  // the updates.
  altimeter.startRelativeAltitudeUpdatesToQueue(
      NSOperationQueue::mainQueue(),
      recorder(got, [&](std::size_t) { altimeter.stopRelativeAltitudeUpdates(); }));
  advanceMs(10'000);
  EXPECT_EQ(got, (Updates{{100, 0, CMErrorNotAvailable}}));
  altimeter.stopRelativeAltitudeUpdates();
  // The log holds a single "stop" after the error, the handler's stop and the one just above, so a
  // repeated stop does not reach the hardware.
  EXPECT_EQ(sim().calls, (Calls{"start", "stop"}));
  EXPECT_EQ(queue_.pendingTasks(), 0u);
}

TEST_F(AltimeterTest, StartWhileUpdatingBeginsAnewForTheNewHandlerOnly) {
  struct Case {
    const char* name;
    std::int64_t restartAtMs;  // from outside; -1: the first handler restarts from its first update
    Updates first, second;     // relative to the first start
  };
  // A restart begins with the first delay again: at 1500 it gives 1600, then 2600 and 3600, and
  // the old beat's 2100 is gone. From inside the handler at 100 it gives 200, then one per second.
  const Case cases[] = {
      {"from outside",
       1500,
       {{100, 101.325}, {1100, 101.325}},
       {{1600, 101.325}, {2600, 101.325}, {3600, 101.325}}},
      {"from inside the handler",
       -1,
       {{100, 101.325}},
       {{200, 101.325}, {1200, 101.325}, {2200, 101.325}, {3200, 101.325}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    CMAltimeter altimeter;
    Updates first, second;
    const std::int64_t startedAt = nowMs();
    auto restart = [&] {
      // The second recorder counts from the restart, so each entry is shifted back to the first
      // start's time: after a restart at 1500, an entry at 100 becomes 1600. The offset is
      // captured by value because it is gone once `restart` returns.
      const std::int64_t offset = nowMs() - startedAt;
      altimeter.startRelativeAltitudeUpdatesToQueue(
          NSOperationQueue::mainQueue(),
          recorder(second, [&second, offset](std::size_t n) { second[n - 1].atMs += offset; }));
    };
    altimeter.startRelativeAltitudeUpdatesToQueue(NSOperationQueue::mainQueue(),
                                                  recorder(first, [&](std::size_t n) {
                                                    if (c.restartAtMs < 0 && n == 1) restart();
                                                  }));
    if (c.restartAtMs >= 0) {
      advanceMs(c.restartAtMs);
      restart();
    }
    // Brings both cases to 4000 ms after the first start: 2500 more after an outside restart at
    // 1500, or the full 4000 when the handler restarts.
    advanceMs(4000 - (nowMs() - startedAt));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    altimeter.stopRelativeAltitudeUpdates();
    EXPECT_EQ(queue_.pendingTasks(), 0u);
    // A restart logs a second "start" with no "stop" between the two.
    EXPECT_EQ(sim().calls, (Calls{"start", "start", "stop"}));
  }
}

}  // namespace
}  // namespace dvz
