/*
 * Plays a barometer on the main queue's clock. A start schedules one delayed update, which then
 * sets up the repeating timer, and both go through the same delivery step. That step reads the
 * simulated hardware and permission anew each time, so changes to them affect running updates.
 */
#include "platform/motion/altimeter.h"

#include <chrono>

#include "platform/device/simulated_device.h"
#include "platform/motion/altimeter_hardware.h"

namespace dvz {
namespace {

AltimeterHardware& hardware() { return simulatedHardware<AltimeterHardware>(); }

}  // namespace

bool CMAltimeter::isRelativeAltitudeAvailable() { return hardware().available; }

void CMAltimeter::startRelativeAltitudeUpdatesToQueue(const NSOperationQueuePtr&,
                                                      Handler handler) {
  hardware().calls.push_back("start");
  // A restart drops the earlier tasks and handler first, so two series never run together; it
  // records no "stop".
  cancelUpdates();
  handler_ = std::move(handler);
  startedAt_ = MainQueue::main().now();
  failed_ = false;
  std::weak_ptr<int> alive = alive_;
  pendingFirst_ = dispatchAfter(milliseconds(hardware().firstUpdateMs), [this, alive] {
    // Cleared before delivery, so that a nonzero value afterwards shows that the handler has
    // started the updates again.
    pendingFirst_ = 0;
    deliver();
    // The handler may have stopped, restarted or destroyed this altimeter.
    if (alive.expired() || failed_ || !handler_ || pendingFirst_ != 0) return;
    ticker_ = MainQueue::main().scheduleRepeating(milliseconds(hardware().updateIntervalMs),
                                                  [this] { deliver(); });
  });
}

void CMAltimeter::stopRelativeAltitudeUpdates() {
  // Recorded only while a handler is set, so a repeated stop adds nothing; after an error the
  // handler remains, and a stop still counts.
  if (handler_) hardware().calls.push_back("stop");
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
  const AltimeterHardware& sim = hardware();
  const CMAuthorizationStatus status = authorizationStatus();
  if (!sim.available || status == CMAuthorizationStatus::Denied ||
      status == CMAuthorizationStatus::Restricted) {
    // Keeps the first update from setting up the timer after an error.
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
  // With a first update at 100 ms, an interval of 1000 and a limit of 500, the first arrives and
  // the one at 1100 is dropped; the timer itself keeps running.
  if (sim.behaviour == CMSensorBehaviour::Stopping &&
      now - startedAt_ >= milliseconds(sim.stopsAfterMs)) {
    return;
  }
  auto data = std::make_shared<CMAltitudeData>();
  data->timestamp = std::chrono::duration<double>(now.time_since_epoch()).count();
  data->relativeAltitude = 0.0;
  data->pressure = sim.pressure;
  // The copy keeps the function alive while it runs, even if it clears handler_ by stopping.
  Handler handler = handler_;
  handler(data, nullptr);
}

}  // namespace dvz
