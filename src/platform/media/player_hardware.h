#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"

namespace dvz {

// One pass of a movie player, from `start` until `end` (the movie's end, or earlier when paused).
struct VideoPlayback {
  std::uint64_t id = 0;
  std::string path;
  int frames = 0;  // the frames the file holds
  bool withSound = false;
  TimePoint start{};
  TimePoint end{};
};

// The movie players' side of the simulated device: a log of what the screen played (tests, the
// operator's screen); the application reaches it only through AVPlayer.
struct PlayerHardware {
  std::vector<VideoPlayback> playbacks;
  std::uint64_t nextPlaybackId = 1;
};

// What plays at this moment, one line each: "playing cam_video.mp4".
std::vector<std::string> videoActivityLines();

}  // namespace dvz
