#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace dvz {

// Time on the main queue is counted in microseconds from an arbitrary origin.
using Duration = std::chrono::microseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;
// Real time, whichever clock the queue runs on: what bounds a wait and what the outside world
// (a station in another process) lives in.
using WallClock = std::chrono::steady_clock;
using WallTime = WallClock::time_point;

constexpr Duration milliseconds(std::int64_t ms) { return std::chrono::milliseconds(ms); }
constexpr Duration seconds(double s) {
  return Duration(static_cast<std::int64_t>(s * 1'000'000.0 + (s >= 0 ? 0.5 : -0.5)));
}

// How long a virtual clock lets the world outside the process have its say before time jumps.
// All zero (the default, for tests that own time): time jumps whenever nothing is ready.
struct WorldPatience {
  // From the queue's start, while no connection is open: a listener waits this long for one.
  Duration firstConnection{0};
  // A new connection whose peer has not spoken yet is waited for this long.
  Duration firstWord{0};
  // After the peer's last bytes, this long.
  Duration quiet{0};
};

// What the main queue offers a clock that has to let time pass while nothing on it is ready.
class QueueWaiter {
 public:
  // Waits up to `timeout` of real time (none: for as long as it takes) for a descriptor to become
  // ready and serves what is ready; without descriptors it only sleeps for `timeout`.
  virtual void waitForEvents(std::optional<WallClock::duration> timeout) = 0;
  virtual bool watchesDescriptors() const = 0;
  // Until when the outside world may still speak, given `patience`; none once it is idle.
  virtual std::optional<WallTime> worldBusyUntil(const WorldPatience& patience) const = 0;

 protected:
  ~QueueWaiter() = default;
};

// Whether a loop lets time move while nothing is ready (virtual clocks only; real time always
// flows): not at all, straight to the next task (a test advancing time), or once the outside
// world is idle too (the executable's loop).
enum class TimeFlow { Stands, Jumps, WhenWorldIdle };

// Where the main queue reads the time, and how it lets time pass. The real clock follows the
// steady clock and blocks in poll() until the next task is due; the virtual clock stands still
// until a loop lets it jump.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  // Nothing on the queue is ready. Lets time pass towards `target` (the next task's due time or the
  // loop's end; TimePoint::max() when neither), waiting on `waiter` for descriptors meanwhile,
  // never past `wallDeadline`. False when nothing can ever happen: no target, no descriptor to
  // wait on and no deadline.
  virtual bool letTimePass(TimePoint target, std::optional<WallTime> wallDeadline, TimeFlow flow,
                           QueueWaiter& waiter) = 0;
};

class RealClock final : public Clock {
 public:
  TimePoint now() const override;
  bool letTimePass(TimePoint target, std::optional<WallTime> wallDeadline, TimeFlow flow,
                   QueueWaiter& waiter) override;
};

class VirtualClock final : public Clock {
 public:
  VirtualClock() = default;
  explicit VirtualClock(WorldPatience patience) : patience_(patience) {}

  TimePoint now() const override { return now_; }
  void setNow(TimePoint t) { now_ = t; }
  bool letTimePass(TimePoint target, std::optional<WallTime> wallDeadline, TimeFlow flow,
                   QueueWaiter& waiter) override;

 private:
  TimePoint now_{};
  WorldPatience patience_;
};

}  // namespace dvz
