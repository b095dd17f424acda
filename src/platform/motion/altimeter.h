#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/main_queue.h"
#include "platform/dispatch/operation_queue.h"
#include "platform/foundation/error.h"
#include "platform/motion/sensor_recorder.h"

namespace dvz {

// One altimeter update: the change of altitude since the updates started (absent when the update
// has none), and the air pressure.
struct CMAltitudeData {
  double timestamp = 0;
  std::optional<double> relativeAltitude;  // metres
  double pressure = 0;                     // kilopascals
};

inline const std::string CMErrorDomain = "CMErrorDomain";
inline constexpr long CMErrorMotionActivityNotAuthorized = 105;
inline constexpr long CMErrorNotAvailable = 109;

// CMAltimeter. Its authorisation is the motion permission, the same that CMSensorRecorder reports.
// Started, it hands updates to its handler on the given queue: the first shortly after the start,
// then one per interval, until it is stopped or destroyed. Without a barometer, or without the
// motion permission, the handler gets one error instead.
class CMAltimeter {
 public:
  using Handler = std::function<void(std::shared_ptr<const CMAltitudeData>, NSErrorPtr)>;

  CMAltimeter() = default;
  ~CMAltimeter() { cancelUpdates(); }
  CMAltimeter(const CMAltimeter&) = delete;
  CMAltimeter& operator=(const CMAltimeter&) = delete;

  static bool isRelativeAltitudeAvailable();
  static CMAuthorizationStatus authorizationStatus() { return CMSensorRecorder::authorizationStatus(); }

  void startRelativeAltitudeUpdatesToQueue(const NSOperationQueuePtr& queue, Handler handler);
  void stopRelativeAltitudeUpdates();
  bool updating() const { return ticker_ != 0 || pendingFirst_ != 0; }

 private:
  void deliver();
  void cancelUpdates();

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // lets the first update see the end
  Handler handler_;
  TimePoint startedAt_{};
  TaskId pendingFirst_ = 0;
  TaskId ticker_ = 0;
  bool failed_ = false;
};

}  // namespace dvz
