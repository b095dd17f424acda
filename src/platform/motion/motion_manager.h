#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/dispatch/main_queue.h"
#include "platform/dispatch/operation_queue.h"
#include "platform/foundation/error.h"

namespace dvz {

struct CMAcceleration {
  double x = 0, y = 0, z = 0;  // in g
  bool operator==(const CMAcceleration&) const = default;
};
struct CMRotationRate {
  double x = 0, y = 0, z = 0;  // radians per second
  bool operator==(const CMRotationRate&) const = default;
};
struct CMMagneticField {
  double x = 0, y = 0, z = 0;  // microtesla
  bool operator==(const CMMagneticField&) const = default;
};
struct CMAttitude {
  double roll = 0, pitch = 0, yaw = 0;  // radians
  bool operator==(const CMAttitude&) const = default;
};

// The samples, each stamped with the seconds since the stream's clock began.
struct CMAccelerometerData {
  double timestamp = 0;
  CMAcceleration acceleration;
};
struct CMGyroData {
  double timestamp = 0;
  CMRotationRate rotationRate;
};
struct CMMagnetometerData {
  double timestamp = 0;
  CMMagneticField magneticField;
};
struct CMDeviceMotion {
  double timestamp = 0;
  CMAttitude attitude;
  CMAcceleration gravity;
  CMAcceleration userAcceleration;
  CMRotationRate rotationRate;
};

// The four streams of a motion manager. Device motion is one stream, whatever reads it.
enum class CMMotionStream { Accelerometer, Gyro, Magnetometer, DeviceMotion };
inline constexpr std::size_t kMotionStreamCount = 4;

// CMMotionManager. A stream started without a handler only keeps its latest sample (empty from the
// start until the first sample arrives); one started with a handler also hands every sample to
// it on the given queue, at the update interval (at most 100 per second, the hardware's rate).
// Starting an unavailable sensor does nothing. Stopping keeps the latest sample.
class CMMotionManager {
 public:
  template <class Sample>
  using Handler = std::function<void(std::shared_ptr<const Sample>, NSErrorPtr)>;

  CMMotionManager();
  ~CMMotionManager();
  CMMotionManager(const CMMotionManager&) = delete;
  CMMotionManager& operator=(const CMMotionManager&) = delete;

  // Seconds between samples; the platform's default is 0.01.
  double accelerometerUpdateInterval = 0.01;
  double gyroUpdateInterval = 0.01;
  double magnetometerUpdateInterval = 0.01;
  double deviceMotionUpdateInterval = 0.01;

  bool isAccelerometerAvailable() const { return available(CMMotionStream::Accelerometer); }
  bool isAccelerometerActive() const { return active(CMMotionStream::Accelerometer); }
  std::shared_ptr<const CMAccelerometerData> accelerometerData() const { return accelerometer_; }
  void startAccelerometerUpdates() { start(CMMotionStream::Accelerometer); }
  void startAccelerometerUpdatesToQueue(const NSOperationQueuePtr& queue,
                                        Handler<CMAccelerometerData> handler);
  void stopAccelerometerUpdates() { stop(CMMotionStream::Accelerometer); }

  bool isGyroAvailable() const { return available(CMMotionStream::Gyro); }
  bool isGyroActive() const { return active(CMMotionStream::Gyro); }
  std::shared_ptr<const CMGyroData> gyroData() const { return gyro_; }
  void startGyroUpdates() { start(CMMotionStream::Gyro); }
  void stopGyroUpdates() { stop(CMMotionStream::Gyro); }

  bool isMagnetometerAvailable() const { return available(CMMotionStream::Magnetometer); }
  bool isMagnetometerActive() const { return active(CMMotionStream::Magnetometer); }
  std::shared_ptr<const CMMagnetometerData> magnetometerData() const { return magnetometer_; }
  void startMagnetometerUpdates() { start(CMMotionStream::Magnetometer); }
  void stopMagnetometerUpdates() { stop(CMMotionStream::Magnetometer); }

  bool isDeviceMotionAvailable() const { return available(CMMotionStream::DeviceMotion); }
  bool isDeviceMotionActive() const { return active(CMMotionStream::DeviceMotion); }
  std::shared_ptr<const CMDeviceMotion> deviceMotion() const { return deviceMotion_; }
  void startDeviceMotionUpdates() { start(CMMotionStream::DeviceMotion); }
  void startDeviceMotionUpdatesToQueue(const NSOperationQueuePtr& queue,
                                       Handler<CMDeviceMotion> handler);
  void stopDeviceMotionUpdates() { stop(CMMotionStream::DeviceMotion); }

  static const char* streamName(CMMotionStream stream);

 private:
  friend struct MotionHardware;  // the simulated sensors act on running streams

  struct Stream {
    bool active = false;
    bool sampling = false;         // the first sample's time has come
    std::uint64_t generation = 0;  // a start or stop makes earlier deliveries stale
    TimePoint startedAt{};
    std::function<void()> deliver;  // the handler of a stream started with one
    TaskId ticker = 0;
  };

  bool available(CMMotionStream stream) const;
  bool active(CMMotionStream stream) const { return streams_[index(stream)].active; }
  void start(CMMotionStream stream, std::function<void()> deliver = {});
  void stop(CMMotionStream stream);
  // Ends the stream without the application asking (the sensor gave up, or its own stop).
  static void halt(Stream& stream);
  // Whether the stream is still the one running now; safe to call after the manager is gone.
  std::function<bool()> currentCheck(CMMotionStream stream);
  // Hands the samples of a stream with a handler to it, one per update interval.
  void tick(CMMotionStream stream);
  void sample(CMMotionStream stream);
  double intervalOf(CMMotionStream stream) const;
  static std::size_t index(CMMotionStream stream) { return static_cast<std::size_t>(stream); }

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // lets pending deliveries see the end
  std::array<Stream, kMotionStreamCount> streams_{};
  std::shared_ptr<const CMAccelerometerData> accelerometer_;
  std::shared_ptr<const CMGyroData> gyro_;
  std::shared_ptr<const CMMagnetometerData> magnetometer_;
  std::shared_ptr<const CMDeviceMotion> deviceMotion_;
};

}  // namespace dvz
