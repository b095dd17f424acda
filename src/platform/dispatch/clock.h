#pragma once

#include <chrono>
#include <cstdint>

namespace dvz {

// Time on the main queue is counted in microseconds from an arbitrary origin.
using Duration = std::chrono::microseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

constexpr Duration milliseconds(std::int64_t ms) { return std::chrono::milliseconds(ms); }
constexpr Duration seconds(double s) {
  return Duration(static_cast<std::int64_t>(s * 1'000'000.0 + (s >= 0 ? 0.5 : -0.5)));
}

// Where the main queue reads the time. The real clock follows the steady clock and lets the queue
// block in poll(); the virtual clock stands still until a test (or the simulator) moves it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  virtual bool isVirtual() const = 0;
};

class RealClock final : public Clock {
 public:
  TimePoint now() const override;
  bool isVirtual() const override { return false; }
};

class VirtualClock final : public Clock {
 public:
  TimePoint now() const override { return now_; }
  bool isVirtual() const override { return true; }
  void setNow(TimePoint t) { now_ = t; }

 private:
  TimePoint now_{};
};

}  // namespace dvz
