#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"
#include "platform/media/system_sound.h"

namespace dvz {

// The speaker and the vibration motor as the system sounds use them: what was played, and when.
struct SystemSoundHardware {
  struct Played {
    SystemSoundID sound = 0;
    bool alert = false;  // played as an alert sound
    TimePoint at;
    bool vibrated = false;  // the motor ran (the vibration on a model that has one)
  };
  // Every sound played, in order (tests and the operator's screen).
  std::vector<Played> played;

  void keepRecorded(SystemSoundHardware& live) { played = std::move(live.played); }
};

// How many times the motor has run so far (tests).
std::size_t vibrationCount();
// "vibrating" while the motor runs, for the operator's screen.
std::vector<std::string> systemSoundActivityLines();

}  // namespace dvz
