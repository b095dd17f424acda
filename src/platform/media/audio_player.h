#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/error.h"
#include "platform/foundation/url.h"

namespace dvz {

// AVAudioPlayer: plays one sound file through the device's current route. Creating it reads the
// whole file (so it knows the sound's length); play() makes one pass, at the player's volume,
// which ends by itself after the sound's duration or when stopped. A player that goes away stops.
class AVAudioPlayer {
 public:
  // None, with the reason in `error`, for a file that is missing or holds no sound, or when the
  // device refuses a player.
  static std::shared_ptr<AVAudioPlayer> initWithContentsOfURL_error(const NSURL& url,
                                                                    NSErrorPtr* error);
  ~AVAudioPlayer();
  AVAudioPlayer(const AVAudioPlayer&) = delete;
  AVAudioPlayer& operator=(const AVAudioPlayer&) = delete;

  bool prepareToPlay() { return true; }
  // Starts a pass from the beginning (a player that plays starts over); true when it plays.
  bool play();
  // Ends the pass; a player that does not play is left as it is.
  void stop();
  bool isPlaying() const;

  double duration() const;
  const NSURL& url() const { return *url_; }
  float volume = 1.0f;
  std::int64_t numberOfLoops = 0;

 private:
  struct Sound;
  AVAudioPlayer(std::shared_ptr<NSURL> url, std::shared_ptr<const Sound> sound);

  std::shared_ptr<NSURL> url_;
  std::shared_ptr<const Sound> sound_;
  std::uint64_t playback_ = 0;  // the device's log entry of the pass under way, if any
};

}  // namespace dvz
