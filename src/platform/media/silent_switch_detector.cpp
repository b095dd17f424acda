#include "platform/media/silent_switch_detector.h"

#include <cstdio>

#include "platform/device/simulated_device.h"
#include "platform/media/silent_switch_hardware.h"

namespace dvz {
namespace {

// The shortest check interval the detector keeps to: it cannot check more often than this.
constexpr double kShortestInterval = 0.05;

}  // namespace

SilentSwitchDetector& SilentSwitchDetector::shared() {
  static auto& detector = *new SilentSwitchDetector;
  return detector;
}

void SilentSwitchDetector::resetForTesting() {
  SilentSwitchDetector& detector = shared();
  detector.interval_ = 1.0;
  detector.on_ = false;
  detector.paused_ = false;
  detector.callback_ = nullptr;
  detector.timer_.reset();  // it lived on the previous test's queue
  detector.written_.clear();
}

void SilentSwitchDetector::setCheckInterval(double seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "checkInterval %g", seconds);
  written_.emplace_back(text);
  const double interval = seconds < kShortestInterval ? kShortestInterval : seconds;
  if (interval == interval_) return;
  interval_ = interval;
  if (!timer_) return;
  // The checks start again from now, at the new interval.
  MainQueue::main().invalidateTimer(*timer_);
  timer_.reset();
  followSettings();
}

void SilentSwitchDetector::setOn(bool on) {
  written_.emplace_back(on ? "on" : "off");
  on_ = on;
  followSettings();
}

void SilentSwitchDetector::setPaused(bool paused) {
  written_.emplace_back(paused ? "paused" : "not paused");
  paused_ = paused;
  followSettings();
}

void SilentSwitchDetector::setCallback(Callback callback) {
  written_.emplace_back(callback ? "callback" : "no callback");
  callback_ = std::move(callback);
}

void SilentSwitchDetector::followSettings() {
  const bool running = on_ && !paused_;
  if (running == timer_.has_value()) return;
  if (running) {
    timer_ = MainQueue::main().scheduleRepeating(dvz::seconds(interval_), [this] { check(); });
  } else {
    MainQueue::main().invalidateTimer(*timer_);
    timer_.reset();
  }
}

void SilentSwitchDetector::check() const {
  if (!callback_) return;
  // The callback may change the settings, this one included.
  const Callback callback = callback_;
  callback(simulatedHardware<SilentSwitchHardware>().silent);
}

}  // namespace dvz
