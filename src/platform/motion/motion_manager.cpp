#include "platform/motion/motion_manager.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/device/simulated_device.h"
#include "platform/motion/motion_hardware.h"

namespace dvz {
namespace {

MotionHardware& hardware() { return simulatedHardware<MotionHardware>(); }

// The hardware delivers at most 100 samples a second, whatever interval is asked for.
constexpr double kShortestInterval = 0.01;

std::vector<CMMotionManager*>& liveManagers() {
  static auto& managers = *new std::vector<CMMotionManager*>;
  return managers;
}

double secondsNow() {
  return std::chrono::duration<double>(MainQueue::main().now().time_since_epoch()).count();
}

}  // namespace

const char* CMMotionManager::streamName(CMMotionStream stream) {
  switch (stream) {
    case CMMotionStream::Accelerometer:
      return "accelerometer";
    case CMMotionStream::Gyro:
      return "gyroscope";
    case CMMotionStream::Magnetometer:
      return "magnetometer";
    case CMMotionStream::DeviceMotion:
      return "device motion";
  }
  return "";
}

CMMotionManager::CMMotionManager() { liveManagers().push_back(this); }

CMMotionManager::~CMMotionManager() {
  for (auto& stream : streams_) {
    if (stream.ticker != 0) MainQueue::main().invalidateTimer(stream.ticker);
  }
  std::erase(liveManagers(), this);
}

bool CMMotionManager::available(CMMotionStream stream) const {
  return hardware().sensor(stream).available;
}

double CMMotionManager::intervalOf(CMMotionStream stream) const {
  switch (stream) {
    case CMMotionStream::Accelerometer:
      return accelerometerUpdateInterval;
    case CMMotionStream::Gyro:
      return gyroUpdateInterval;
    case CMMotionStream::Magnetometer:
      return magnetometerUpdateInterval;
    case CMMotionStream::DeviceMotion:
      return deviceMotionUpdateInterval;
  }
  return kShortestInterval;
}

void CMMotionManager::startAccelerometerUpdatesToQueue(const NSOperationQueuePtr&,
                                                       Handler<CMAccelerometerData> handler) {
  start(CMMotionStream::Accelerometer,
        [this, handler = std::move(handler)] { handler(accelerometer_, nullptr); });
}

void CMMotionManager::startDeviceMotionUpdatesToQueue(const NSOperationQueuePtr&,
                                                      Handler<CMDeviceMotion> handler) {
  start(CMMotionStream::DeviceMotion,
        [this, handler = std::move(handler)] { handler(deviceMotion_, nullptr); });
}

void CMMotionManager::start(CMMotionStream stream, std::function<void()> deliver) {
  hardware().calls.push_back(std::string("start ") + streamName(stream));
  if (!available(stream)) return;
  Stream& s = streams_[index(stream)];
  if (s.active) {
    // A running stream goes on as it is; a new handler takes over from the old one, and one given
    // to a stream that ran without any gets its samples from the next tick on.
    if (deliver) {
      s.deliver = std::move(deliver);
      if (s.sampling && s.ticker == 0) tick(stream);
    }
    return;
  }
  s.deliver = std::move(deliver);  // a stream that stopped by itself forgets its old handler

  s.active = true;
  s.sampling = false;
  s.startedAt = MainQueue::main().now();
  ++s.generation;
  switch (stream) {
    case CMMotionStream::Accelerometer:
      accelerometer_.reset();
      break;
    case CMMotionStream::Gyro:
      gyro_.reset();
      break;
    case CMMotionStream::Magnetometer:
      magnetometer_.reset();
      break;
    case CMMotionStream::DeviceMotion:
      deviceMotion_.reset();
      break;
  }

  const MotionHardware::Sensor& sensor = hardware().sensor(stream);
  auto current = currentCheck(stream);
  dispatchAfter(milliseconds(sensor.firstSampleMs), [this, current, stream] {
    if (!current()) return;
    streams_[index(stream)].sampling = true;
    if (hardware().sensor(stream).behaviour != CMSensorBehaviour::Silent) sample(stream);
    // The handler may have stopped, restarted or destroyed this manager.
    if (current() && streams_[index(stream)].deliver) tick(stream);
  });
  if (sensor.behaviour == CMSensorBehaviour::Stopping) {
    dispatchAfter(milliseconds(sensor.stopsAfterMs), [this, current, stream] {
      // A sensor the operator has set working again since the start no longer stops.
      if (!current() || hardware().sensor(stream).behaviour != CMSensorBehaviour::Stopping) {
        return;
      }
      halt(streams_[index(stream)]);
    });
  }
}

std::function<bool()> CMMotionManager::currentCheck(CMMotionStream stream) {
  // `alive` is looked at first: the manager may be gone by the time the check runs.
  return [this, alive = std::weak_ptr<int>(alive_), stream,
          generation = streams_[index(stream)].generation] {
    return !alive.expired() && streams_[index(stream)].active &&
           streams_[index(stream)].generation == generation;
  };
}

void CMMotionManager::tick(CMMotionStream stream) {
  const double seconds = std::max(intervalOf(stream), kShortestInterval);
  streams_[index(stream)].ticker = MainQueue::main().scheduleRepeating(
      std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)),
      [this, current = currentCheck(stream), stream] {
        if (current() && hardware().sensor(stream).behaviour != CMSensorBehaviour::Silent) {
          sample(stream);
        }
      });
}

void CMMotionManager::stop(CMMotionStream stream) {
  hardware().calls.push_back(std::string("stop ") + streamName(stream));
  Stream& s = streams_[index(stream)];
  halt(s);
  s.deliver = nullptr;
}

void CMMotionManager::halt(Stream& s) {
  s.active = false;
  ++s.generation;
  if (s.ticker != 0) MainQueue::main().invalidateTimer(s.ticker);
  s.ticker = 0;
}

void CMMotionManager::sample(CMMotionStream stream) {
  const MotionHardware& sim = hardware();
  const double timestamp = secondsNow();
  switch (stream) {
    case CMMotionStream::Accelerometer:
      accelerometer_ = std::make_shared<CMAccelerometerData>(
          CMAccelerometerData{timestamp, sim.acceleration});
      break;
    case CMMotionStream::Gyro:
      gyro_ = std::make_shared<CMGyroData>(CMGyroData{timestamp, sim.rotationRate});
      break;
    case CMMotionStream::Magnetometer:
      magnetometer_ = std::make_shared<CMMagnetometerData>(
          CMMagnetometerData{timestamp, sim.magneticField});
      break;
    case CMMotionStream::DeviceMotion:
      deviceMotion_ = std::make_shared<CMDeviceMotion>(
          CMDeviceMotion{timestamp, sim.attitude, sim.gravity, {}, sim.rotationRate});
      break;
  }
  if (auto deliver = streams_[index(stream)].deliver) deliver();
}

void MotionHardware::setBehaviour(CMMotionStream stream, CMSensorBehaviour behaviour) {
  const CMSensorBehaviour before = hardware().sensor(stream).behaviour;
  hardware().sensor(stream).behaviour = behaviour;
  for (CMMotionManager* manager : liveManagers()) {
    CMMotionManager::Stream& s = manager->streams_[CMMotionManager::index(stream)];
    if (!s.active) continue;
    if (behaviour == CMSensorBehaviour::Stopping) {
      // The sensor gives up now; the application's own stop comes later, if at all.
      CMMotionManager::halt(s);
    } else if (behaviour == CMSensorBehaviour::Working && before == CMSensorBehaviour::Silent &&
               s.sampling) {
      // A stream without a handler has no ticker: a sensor that comes back from silence hands
      // it a sample at once. One still waiting for its first sample gets that one.
      std::weak_ptr<int> alive = manager->alive_;
      const std::uint64_t generation = s.generation;
      dispatchAsync([manager, alive, stream, generation] {
        if (alive.expired()) return;
        const CMMotionManager::Stream& running =
            manager->streams_[CMMotionManager::index(stream)];
        if (running.active && running.generation == generation) manager->sample(stream);
      });
    }
  }
}

void MotionHardware::turnTo(const CMAcceleration& gravity, const CMAttitude& attitude) {
  MotionHardware& sim = hardware();
  sim.gravity = gravity;
  sim.acceleration = gravity;
  sim.attitude = attitude;
  // A handler may stop or destroy managers, this one or others, as it hears the sample.
  const std::vector<CMMotionManager*> managers = liveManagers();
  for (CMMotionManager* manager : managers) {
    for (CMMotionStream stream : {CMMotionStream::Accelerometer, CMMotionStream::DeviceMotion}) {
      if (std::find(liveManagers().begin(), liveManagers().end(), manager) ==
          liveManagers().end()) {
        break;
      }
      const CMMotionManager::Stream& s = manager->streams_[CMMotionManager::index(stream)];
      if (s.active && s.sampling && sim.sensor(stream).behaviour != CMSensorBehaviour::Silent) {
        manager->sample(stream);
      }
    }
  }
}

void MotionHardware::setAvailable(CMMotionStream stream, bool available) {
  hardware().sensor(stream).available = available;
  if (available) return;
  for (CMMotionManager* manager : liveManagers()) {
    CMMotionManager::Stream& s = manager->streams_[CMMotionManager::index(stream)];
    if (s.active) CMMotionManager::halt(s);
  }
}

}  // namespace dvz
