/*
 * Runs the motion manager against simulated sensors on a queue whose clock the tests advance by
 * hand, so that sample times and counts can be checked exactly. Two tables of member pointers and
 * lambdas, streams() and handlerStreams(), let one test body cover several sensors. A typical body
 * resets the device, sets up the sensor, starts a manager, moves the clock on and compares
 * samples, activity and the call log. Sensor fields are written before a start; changes after one
 * go through the setters of MotionHardware. A pending-task count of zero at the end shows that no
 * ticker outlived its stream.
 */
#include "platform/motion/motion_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/simulated_device.h"
#include "platform/motion/motion_hardware.h"
#include "services_fixture.h"

namespace dvz {
namespace {

using Stream = CMMotionStream;
using Behaviour = CMSensorBehaviour;
using Calls = std::vector<std::string>;

// One stream as the application reaches it: its calls, and its latest sample reduced to the
// timestamp and whether it reads what the simulated sensor reads.
struct StreamOps {
  Stream stream;
  // Also part of the expected call log, as in "start gyroscope", so it must match the hardware's
  // own spelling.
  const char* name;
  bool (CMMotionManager::*available)() const;
  bool (CMMotionManager::*active)() const;
  void (CMMotionManager::*start)();
  void (CMMotionManager::*stop)();
  std::function<std::optional<double>(const CMMotionManager&)> timestamp;
  // Dereferences the latest sample unchecked: call it only once timestamp has returned a value.
  std::function<bool(const CMMotionManager&)> readsSensor;
};

// A null sample becomes nullopt and not 0, which could pass for a real time.
template <class Sample>
std::optional<double> stampOf(const std::shared_ptr<const Sample>& sample) {
  if (!sample) return std::nullopt;
  return sample->timestamp;
}

// Looked up on each call, so the lambdas below compare with the readings as they stand at that
// moment.
const MotionHardware& hardware() { return simulatedHardware<MotionHardware>(); }

// Some tests index this list with the numeric value of a Stream, so the rows must stay in the
// order of that enum. The list is static, which keeps references to its rows valid.
const std::vector<StreamOps>& streams() {
  using M = CMMotionManager;
  static const std::vector<StreamOps> list{
      {Stream::Accelerometer, "accelerometer", &M::isAccelerometerAvailable,
       &M::isAccelerometerActive, &M::startAccelerometerUpdates, &M::stopAccelerometerUpdates,
       [](const M& m) { return stampOf(m.accelerometerData()); },
       [](const M& m) {
         return m.accelerometerData()->acceleration == hardware().acceleration;
       }},
      {Stream::Gyro, "gyroscope", &M::isGyroAvailable, &M::isGyroActive, &M::startGyroUpdates,
       &M::stopGyroUpdates, [](const M& m) { return stampOf(m.gyroData()); },
       [](const M& m) { return m.gyroData()->rotationRate == hardware().rotationRate; }},
      {Stream::Magnetometer, "magnetometer", &M::isMagnetometerAvailable, &M::isMagnetometerActive,
       &M::startMagnetometerUpdates, &M::stopMagnetometerUpdates,
       [](const M& m) { return stampOf(m.magnetometerData()); },
       [](const M& m) {
         return m.magnetometerData()->magneticField == hardware().magneticField;
       }},
      {Stream::DeviceMotion, "device motion", &M::isDeviceMotionAvailable, &M::isDeviceMotionActive,
       &M::startDeviceMotionUpdates, &M::stopDeviceMotionUpdates,
       [](const M& m) { return stampOf(m.deviceMotion()); },
       [](const M& m) {
         const auto& d = *m.deviceMotion();
         // Device motion combines several readings. User acceleration must equal a default
         // CMAcceleration even though the first test gives the accelerometer a non-zero reading.
         return d.attitude == hardware().attitude && d.gravity == hardware().gravity &&
                d.rotationRate == hardware().rotationRate &&
                d.userAcceleration == CMAcceleration{};
       }},
  };
  return list;
}

// The streams that take a handler, started with one that counts and stamps what it gets.
struct HandlerOps {
  Stream stream;
  const char* name;
  // The function passed in receives just the timestamp; the lambdas in the table check error and
  // data before calling it.
  std::function<void(CMMotionManager&, std::function<void(double)>)> start;
  void (CMMotionManager::*stop)();
  bool (CMMotionManager::*active)() const;
  // In seconds. Tests that leave it alone rely on the default, which gives a sample every 10 ms.
  double CMMotionManager::*interval;
};

// Holds a subset of the streams, so its rows are not indexed by Stream; tests use the row's stream
// value to find the matching entry in streams().
const std::vector<HandlerOps>& handlerStreams() {
  using M = CMMotionManager;
  static const std::vector<HandlerOps> list{
      {Stream::Accelerometer, "accelerometer",
       [](M& m, std::function<void(double)> got) {
         m.startAccelerometerUpdatesToQueue(
             NSOperationQueue::mainQueue(),
             [&m, got](std::shared_ptr<const CMAccelerometerData> data, NSErrorPtr error) {
               EXPECT_EQ(error, nullptr);
               // A failed ASSERT returns from the lambda, so a null sample is reported and not
               // dereferenced below.
               ASSERT_NE(data, nullptr);
               EXPECT_EQ(data, m.accelerometerData()) << "the handler sees the latest sample";
               // Comes last because got may destroy the manager behind m, as one of the tests
               // does; nothing after it may touch m.
               got(data->timestamp);
             });
       },
       &M::stopAccelerometerUpdates, &M::isAccelerometerActive, &M::accelerometerUpdateInterval},
      {Stream::DeviceMotion, "device motion",
       [](M& m, std::function<void(double)> got) {
         m.startDeviceMotionUpdatesToQueue(
             NSOperationQueue::mainQueue(),
             [&m, got](std::shared_ptr<const CMDeviceMotion> data, NSErrorPtr error) {
               EXPECT_EQ(error, nullptr);
               ASSERT_NE(data, nullptr);
               EXPECT_EQ(data, m.deviceMotion()) << "the handler sees the latest sample";
               got(data->timestamp);
             });
       },
       &M::stopDeviceMotionUpdates, &M::isDeviceMotionActive, &M::deviceMotionUpdateInterval},
  };
  return list;
}

class MotionManagerTest : public ServicesTest {
 protected:
  MotionHardware::Sensor& sensor(Stream s) { return simulatedHardware<MotionHardware>().sensor(s); }
  void advanceMs(std::int64_t ms) { queue_.advance(milliseconds(ms)); }
  // Reads the clock that the sample timestamps follow, so the two can be compared directly.
  double nowSeconds() const {
    return std::chrono::duration<double>(queue_.now().time_since_epoch()).count();
  }
};

TEST_F(MotionManagerTest, StreamWithoutHandlerHoldsItsLatestSampleFromTheFirstOneOn) {
  for (const StreamOps& s : streams()) {
    SCOPED_TRACE(s.name);
    resetDevice();
    // The readings all differ, so a stream wired to the wrong one fails readsSensor.
    simulatedHardware<MotionHardware>().acceleration = {0.1, -0.2, -0.98};
    simulatedHardware<MotionHardware>().rotationRate = {0.01, 0.02, -0.03};
    simulatedHardware<MotionHardware>().magneticField = {31, -7, -44};
    simulatedHardware<MotionHardware>().attitude = {0.1, 0.2, 0.3};
    simulatedHardware<MotionHardware>().gravity = {0, -0.5, -0.87};
    sensor(s.stream).firstSampleMs = 40;
    CMMotionManager manager;
    EXPECT_TRUE((manager.*s.available)());
    EXPECT_FALSE((manager.*s.active)());

    const double startedAt = nowSeconds();
    (manager.*s.start)();
    EXPECT_TRUE((manager.*s.active)());
    advanceMs(39);
    EXPECT_EQ(s.timestamp(manager), std::nullopt) << "no sample before the sensor's latency";
    advanceMs(1);
    // Has to be an ASSERT, since the next lines dereference both the optional and the sample.
    ASSERT_NE(s.timestamp(manager), std::nullopt);
    EXPECT_DOUBLE_EQ(*s.timestamp(manager), startedAt + 0.04);
    EXPECT_TRUE(s.readsSensor(manager));

    (manager.*s.stop)();
    advanceMs(1000);
    EXPECT_FALSE((manager.*s.active)());
    ASSERT_NE(s.timestamp(manager), std::nullopt) << "a stop keeps the latest sample";
    EXPECT_DOUBLE_EQ(*s.timestamp(manager), startedAt + 0.04);

    (manager.*s.start)();
    EXPECT_EQ(s.timestamp(manager), std::nullopt) << "a new start begins empty";
    advanceMs(40);
    ASSERT_NE(s.timestamp(manager), std::nullopt);
    EXPECT_DOUBLE_EQ(*s.timestamp(manager), nowSeconds());
    // Comparing the whole log also shows that no further start or stop reached the hardware.
    EXPECT_EQ(simulatedHardware<MotionHardware>().calls,
              (Calls{std::string("start ") + s.name, std::string("stop ") + s.name,
                     std::string("start ") + s.name}));
  }
}

// The first sample waits for the sensor's latency and the rest follow at the interval. For 0.025 s
// and a latency of 10 ms they fall at 10, 35, 60 and 85 ms; the next, at 110 ms, lies outside the
// window.
TEST_F(MotionManagerTest, HandlerGetsEverySampleAtTheIntervalButNeverFasterThanTenMs) {
  struct Case {
    double interval;
    std::int64_t firstSampleMs;
    std::vector<double> expected;  // timestamps in the first 100 ms
  };
  // The last three rows ask for 1 ms, zero and a negative interval, and no expected times lie
  // closer than 10 ms. The window includes its end, so a sample at 100 ms counts, while the last
  // row's second sample, due at 105 ms, does not.
  const Case cases[] = {
      {0.01, 10, {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.10}},
      {0.025, 10, {0.01, 0.035, 0.06, 0.085}},
      {0.04, 30, {0.03, 0.07}},
      {0.001, 70, {0.07, 0.08, 0.09, 0.10}},
      {0, 70, {0.07, 0.08, 0.09, 0.10}},
      {-1, 95, {0.095}},
  };
  for (const HandlerOps& h : handlerStreams()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << h.name << " every " << c.interval << " s");
      resetDevice();
      sensor(h.stream).firstSampleMs = c.firstSampleMs;
      CMMotionManager manager;
      manager.*h.interval = c.interval;
      const double startedAt = nowSeconds();
      std::vector<double> got;
      h.start(manager, [&](double t) { got.push_back(t - startedAt); });
      advanceMs(100);
      // Stops here on a mismatch, because the loop below indexes expected by the size of got.
      ASSERT_EQ(got.size(), c.expected.size());
      // Subtracting clock readings held as doubles leaves a rounding error, hence a tolerance
      // instead of equality.
      for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9);

      (manager.*h.stop)();
      advanceMs(100);
      EXPECT_EQ(got.size(), c.expected.size()) << "nothing after the stop";
      // Catches a ticker that keeps firing without calling the handler, which the count above
      // would miss.
      EXPECT_EQ(queue_.pendingTasks(), 0u);
    }
  }
}

// At 10 ms apart, samples from 10 to 1000 ms make 100, and from 205 to 995 ms make 80. A sensor
// that stops after 55 ms delivers at 10 to 50 ms, which makes 5. A silent one delivers nothing,
// yet its stream stays active.
TEST_F(MotionManagerTest, SensorBehaviourDecidesWhatAStartedStreamDelivers) {
  struct Case {
    const char* name;
    Behaviour behaviour;
    // stopsAfterMs counts from the start and matters just to a Stopping sensor: the working rows
    // carry 500 and still deliver for the full second.
    std::int64_t firstSampleMs, stopsAfterMs;
    std::size_t samples;  // handed to the handler in the first second
    bool hasSample, activeAfter;
  };
  const Case cases[] = {
      {"working", Behaviour::Working, 10, 500, 100, true, true},
      {"working, slow to start", Behaviour::Working, 205, 500, 80, true, true},
      {"silent", Behaviour::Silent, 10, 500, 0, false, true},
      {"stopping", Behaviour::Stopping, 10, 55, 5, true, false},
      {"stopping before its first sample", Behaviour::Stopping, 100, 50, 0, false, false},
  };
  for (const HandlerOps& h : handlerStreams()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << h.name << ", " << c.name);
      resetDevice();
      sensor(h.stream) = {true, c.behaviour, c.firstSampleMs, c.stopsAfterMs};
      // One manager with a handler and one without share the sensor, since its behaviour must
      // affect both kinds of start alike.
      CMMotionManager handled, pulled;
      std::size_t samples = 0;
      h.start(handled, [&](double) { ++samples; });
      const StreamOps& s = streams()[static_cast<std::size_t>(h.stream)];
      (pulled.*s.start)();
      advanceMs(1000);
      EXPECT_EQ(samples, c.samples);
      EXPECT_EQ((handled.*h.active)(), c.activeAfter);
      EXPECT_EQ((pulled.*s.active)(), c.activeAfter);
      EXPECT_EQ(s.timestamp(pulled).has_value(), c.hasSample);
      // A stream with a handler stores its latest sample too, and keeps it when the sensor ends
      // the stream, as in the "stopping" row.
      EXPECT_EQ(s.timestamp(handled).has_value(), c.hasSample);
      (handled.*h.stop)();
      (pulled.*s.stop)();
      advanceMs(1000);
      EXPECT_EQ(samples, c.samples);
      EXPECT_EQ(queue_.pendingTasks(), 0u);
    }
  }
}

TEST_F(MotionManagerTest, StartOfARunningStreamKeepsItRunning) {
  for (const HandlerOps& h : handlerStreams()) {
    SCOPED_TRACE(h.name);
    const StreamOps& s = streams()[static_cast<std::size_t>(h.stream)];
    resetDevice();
    CMMotionManager manager;

    // Again without a handler: the sample and the stream stay as they are.
    (manager.*s.start)();
    advanceMs(25);
    const auto first = s.timestamp(manager);
    ASSERT_NE(first, std::nullopt);
    (manager.*s.start)();
    // A real restart would have emptied the sample, as the first test shows.
    EXPECT_EQ(s.timestamp(manager), first);
    EXPECT_TRUE((manager.*s.active)());

    // Now with a handler: it gets the samples from here on.
    std::vector<double> got;
    h.start(manager, [&](double t) { got.push_back(t); });
    advanceMs(30);
    // The handler joins at 25 ms and gets the samples of 30, 40 and 50 ms.
    EXPECT_EQ(got.size(), 3u) << "a handler given to a running stream gets its samples";

    // With another handler: the new one takes over, the cadence goes on.
    std::vector<double> taken;
    h.start(manager, [&](double t) { taken.push_back(t); });
    advanceMs(30);
    EXPECT_EQ(got.size(), 3u);
    ASSERT_EQ(taken.size(), 3u);
    // From 50 to 60 ms. Had the takeover at 55 ms restarted the stream, the sensor's latency would
    // have put this sample at 65 ms.
    EXPECT_NEAR(taken[0] - got.back(), 0.01, 1e-9);

    (manager.*h.stop)();
    EXPECT_EQ(queue_.pendingTasks(), 0u);
  }
}

// The sensor delivers at 10, 20 and 30 ms and ends the stream at 35 ms. Unlike a start on a
// running stream, the one that follows begins a new stream, which must not inherit the old
// handler.
TEST_F(MotionManagerTest, StartAfterTheSensorEndedTheStreamUsesOnlyWhatItIsGiven) {
  for (const HandlerOps& h : handlerStreams()) {
    SCOPED_TRACE(h.name);
    const StreamOps& s = streams()[static_cast<std::size_t>(h.stream)];
    resetDevice();
    sensor(h.stream).behaviour = Behaviour::Stopping;
    sensor(h.stream).stopsAfterMs = 35;
    CMMotionManager manager;
    std::size_t samples = 0;
    h.start(manager, [&](double) { ++samples; });
    advanceMs(100);
    ASSERT_FALSE((manager.*h.active)());
    ASSERT_EQ(samples, 3u);

    // Needed before the new start: a sensor still set to Stopping would end that stream too, and
    // the activity check 100 ms later would fail.
    MotionHardware::setBehaviour(h.stream, Behaviour::Working);
    (manager.*s.start)();
    advanceMs(100);
    EXPECT_TRUE((manager.*s.active)());
    EXPECT_NE(s.timestamp(manager), std::nullopt);
    EXPECT_EQ(samples, 3u) << "the handler of the ended stream is not called again";
    (manager.*s.stop)();
    EXPECT_EQ(queue_.pendingTasks(), 0u);
  }
}

TEST_F(MotionManagerTest, UnavailableSensorNeverStarts) {
  for (const StreamOps& s : streams()) {
    SCOPED_TRACE(s.name);
    resetDevice();
    sensor(s.stream).available = false;
    CMMotionManager manager;
    EXPECT_FALSE((manager.*s.available)());
    (manager.*s.start)();
    EXPECT_FALSE((manager.*s.active)());
    MotionHardware::setAvailable(s.stream, true);
    advanceMs(1000);
    EXPECT_FALSE((manager.*s.active)()) << "becoming available starts nothing";
    EXPECT_EQ(s.timestamp(manager), std::nullopt);
    // The refused start is logged all the same, and the single entry shows that the return of the
    // sensor added no start of its own.
    EXPECT_EQ(simulatedHardware<MotionHardware>().calls, Calls{std::string("start ") + s.name});
    // The other streams are not affected.
    for (const StreamOps& other : streams()) {
      if (other.stream != s.stream) {
        EXPECT_TRUE((manager.*other.available)()) << other.name;
      }
    }
  }
  for (const HandlerOps& h : handlerStreams()) {
    SCOPED_TRACE(h.name);
    resetDevice();
    sensor(h.stream).available = false;
    CMMotionManager manager;
    std::size_t samples = 0;
    h.start(manager, [&](double) { ++samples; });
    advanceMs(1000);
    EXPECT_FALSE((manager.*h.active)());
    EXPECT_EQ(samples, 0u);
    EXPECT_EQ(queue_.pendingTasks(), 0u);
  }
}

// The operator's switches act on the streams of that sensor in every live manager, and on no
// other sensor's.
TEST_F(MotionManagerTest, OperatorSwitchesActOnRunningStreamsOfEveryManager) {
  struct Case {
    const char* name;
    Behaviour before;
    std::function<void()> flip;  // at 95 ms
    bool activeAfter;
    std::size_t samplesAfter;  // each handler's, in the 100 ms after the switch
    bool pulledSampleAfter;    // the handler-less stream has a sample at the end
  };
  const Stream acc = Stream::Accelerometer;
  const Case cases[] = {
      {"goes missing", Behaviour::Working,
       [acc] { MotionHardware::setAvailable(acc, false); }, false, 0, true},
      {"starts stopping", Behaviour::Working,
       [acc] { MotionHardware::setBehaviour(acc, Behaviour::Stopping); }, false, 0,
       true},
      {"goes silent", Behaviour::Working,
       [acc] { MotionHardware::setBehaviour(acc, Behaviour::Silent); }, true, 0, true},
      {"silent one starts working", Behaviour::Silent,
       [acc] { MotionHardware::setBehaviour(acc, Behaviour::Working); }, true, 11,
       true},
      {"stopping one is mended before it stops", Behaviour::Stopping,
       [acc] { MotionHardware::setBehaviour(acc, Behaviour::Working); }, true, 10,
       true},
      {"working one told to work", Behaviour::Working,
       [acc] { MotionHardware::setBehaviour(acc, Behaviour::Working); }, true, 10,
       true},
      {"stays available", Behaviour::Working,
       [acc] { MotionHardware::setAvailable(acc, true); }, true, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    sensor(acc).behaviour = c.before;
    // Lies after the switch, so the stopping sensor is still running when it is mended and must
    // then carry on past 150 ms. It does not delay the "starts stopping" row, whose streams are to
    // deliver nothing more after the switch.
    sensor(acc).stopsAfterMs = 150;
    CMMotionManager first, second, pulled, other;
    std::size_t firstSamples = 0, secondSamples = 0, otherSamples = 0;
    first.startAccelerometerUpdatesToQueue(NSOperationQueue::mainQueue(),
                                           [&](auto, auto) { ++firstSamples; });
    second.startAccelerometerUpdatesToQueue(NSOperationQueue::mainQueue(),
                                            [&](auto, auto) { ++secondSamples; });
    pulled.startAccelerometerUpdates();
    other.startDeviceMotionUpdatesToQueue(NSOperationQueue::mainQueue(),
                                          [&](auto, auto) { ++otherSamples; });
    advanceMs(95);
    // Read before the switch, so that a sample handed out during the switch counts as one after
    // it.
    const std::size_t firstBefore = firstSamples, secondBefore = secondSamples;
    c.flip();
    advanceMs(100);

    for (const CMMotionManager* m : {&first, &second, &pulled}) {
      EXPECT_EQ(m->isAccelerometerActive(), c.activeAfter);
    }
    EXPECT_EQ(firstSamples - firstBefore, c.samplesAfter);
    EXPECT_EQ(secondSamples - secondBefore, c.samplesAfter);
    EXPECT_EQ(pulled.accelerometerData() != nullptr, c.pulledSampleAfter);
    EXPECT_TRUE(other.isDeviceMotionActive());
    EXPECT_EQ(otherSamples, 19u) << "another sensor's stream goes on";
  }
}

// The manager goes at 5 ms, before the first sample, or at 35 ms, after those of 10, 20 and 30 ms.
// When the handler itself ends the stream, the count must stay at one.
TEST_F(MotionManagerTest, DestroyedManagerOrOneItsHandlerEndedLeavesNothingBehind) {
  struct Case {
    const char* name;
    // What the handler does on its first sample, with the manager's owner at hand.
    std::function<void(std::unique_ptr<CMMotionManager>&, const HandlerOps&)> onFirst;
    std::int64_t destroyAtMs;  // -1: never destroyed from outside
    std::size_t samples;       // in the first 200 ms
  };
  const Case cases[] = {
      {"destroyed before the first sample", {}, 5, 0},
      {"destroyed while delivering", {}, 35, 3},
      {"destroyed by its handler",
       [](std::unique_ptr<CMMotionManager>& owner, const HandlerOps&) { owner.reset(); }, -1, 1},
      {"stopped by its handler",
       [](std::unique_ptr<CMMotionManager>& owner, const HandlerOps& h) { ((*owner).*h.stop)(); },
       -1, 1},
  };
  for (const HandlerOps& h : handlerStreams()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << h.name << ", " << c.name);
      resetDevice();
      auto owner = std::make_unique<CMMotionManager>();
      // Destroying the manager must end these two streams as well, or their tasks would show in
      // the final count.
      owner->startGyroUpdates();
      owner->startMagnetometerUpdates();
      std::size_t samples = 0;
      h.start(*owner, [&](double) {
        // onFirst is empty in the rows that destroy from outside, and calling an empty
        // std::function throws.
        if (++samples == 1 && c.onFirst) c.onFirst(owner, h);
      });
      if (c.destroyAtMs >= 0) {
        advanceMs(c.destroyAtMs);
        // Nor may the sample that a sensor coming back to work hands out at once.
        MotionHardware::setBehaviour(h.stream, Behaviour::Silent);
        MotionHardware::setBehaviour(h.stream, Behaviour::Working);
        owner.reset();
      }
      advanceMs(200);
      EXPECT_EQ(samples, c.samples);
      // Just the row whose handler stops its stream still has a manager here, with two other
      // streams ticking.
      if (owner) {
        owner->stopGyroUpdates();
        owner->stopMagnetometerUpdates();
      }
      EXPECT_EQ(queue_.pendingTasks(), 0u);
    }
  }
}

TEST_F(MotionManagerTest, HandlerThatRestartsItsStreamGetsOneStreamOfSamples) {
  for (const HandlerOps& h : handlerStreams()) {
    SCOPED_TRACE(h.name);
    resetDevice();
    CMMotionManager manager;
    const double startedAt = nowSeconds();
    std::vector<double> got;
    // A named std::function captured by reference, so that the lambda can pass itself to the new
    // start.
    std::function<void(double)> handler = [&](double t) {
      got.push_back(t - startedAt);
      if (got.size() == 1) {
        (manager.*h.stop)();
        h.start(manager, handler);
      }
    };
    h.start(manager, handler);
    advanceMs(50);
    // 10 ms: the first stream's only sample; 20 ms: the new stream's first, then every 10 ms.
    const std::vector<double> expected{0.01, 0.02, 0.03, 0.04, 0.05};
    // A first stream still running beside the new one would push the count past five.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9);
    (manager.*h.stop)();
    EXPECT_EQ(queue_.pendingTasks(), 0u) << "no ticker of the first stream is left running";
  }
}

}  // namespace
}  // namespace dvz
