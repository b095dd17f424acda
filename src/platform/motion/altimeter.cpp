#include "platform/motion/altimeter.h"

#include <chrono>

namespace dvz {

CMAltimeter::Simulated& CMAltimeter::simulated() {
  static auto& settings = *new Simulated;
  return settings;
}

void CMAltimeter::resetForTesting() { simulated() = Simulated{}; }

bool CMAltimeter::isRelativeAltitudeAvailable() { return simulated().available; }

void CMAltimeter::startRelativeAltitudeUpdatesToQueue(const NSOperationQueuePtr&,
                                                      Handler handler) {
  simulated().calls.push_back("start");
  cancelUpdates();
  handler_ = std::move(handler);
  startedAt_ = MainQueue::main().now();
  failed_ = false;
  std::weak_ptr<int> alive = alive_;
  pendingFirst_ = dispatchAfter(milliseconds(simulated().firstUpdateMs), [this, alive] {
    pendingFirst_ = 0;
    deliver();
    // The handler may have stopped, restarted or destroyed this altimeter.
    if (alive.expired() || failed_ || !handler_ || pendingFirst_ != 0) return;
    ticker_ = MainQueue::main().scheduleRepeating(milliseconds(simulated().updateIntervalMs),
                                                  [this] { deliver(); });
  });
}

void CMAltimeter::stopRelativeAltitudeUpdates() {
  if (handler_) simulated().calls.push_back("stop");
  cancelUpdates();
}

void CMAltimeter::cancelUpdates() {
  if (pendingFirst_ != 0) MainQueue::main().cancel(pendingFirst_);
  if (ticker_ != 0) MainQueue::main().invalidateTimer(ticker_);
  pendingFirst_ = 0;
  ticker_ = 0;
  handler_ = nullptr;
}

void CMAltimeter::deliver() {
  const Simulated& sim = simulated();
  const CMAuthorizationStatus status = authorizationStatus();
  if (!sim.available || status == CMAuthorizationStatus::Denied ||
      status == CMAuthorizationStatus::Restricted) {
    failed_ = true;
    const bool missing = !sim.available;
    auto error = std::make_shared<NSError>(NSError{
        CMErrorDomain, missing ? CMErrorNotAvailable : CMErrorMotionActivityNotAuthorized,
        missing ? "The operation couldn’t be completed. (CMErrorDomain error 109.)"
                : "The operation couldn’t be completed. (CMErrorDomain error 105.)"});
    if (ticker_ != 0) MainQueue::main().invalidateTimer(ticker_);
    ticker_ = 0;
    Handler handler = handler_;  // the handler may stop the updates
    handler(nullptr, error);
    return;
  }
  if (sim.behaviour == CMSensorBehaviour::Silent) return;
  const auto now = MainQueue::main().now();
  if (sim.behaviour == CMSensorBehaviour::Stopping &&
      now - startedAt_ >= milliseconds(sim.stopsAfterMs)) {
    return;
  }
  auto data = std::make_shared<CMAltitudeData>();
  data->timestamp = std::chrono::duration<double>(now.time_since_epoch()).count();
  data->relativeAltitude = 0.0;
  data->pressure = sim.pressure;
  Handler handler = handler_;
  handler(data, nullptr);
}

}  // namespace dvz
