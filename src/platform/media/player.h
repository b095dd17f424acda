#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/capture/capture_types.h"
#include "platform/foundation/error.h"
#include "platform/foundation/url.h"
#include "platform/ui/layer.h"

namespace dvz {

enum class AVPlayerItemStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

// AVPlayerItem: one movie file to play. Making it reads the file: a movie the device can decode
// is ready to play, anything else (no file, no video in it) has failed, with the reason in error().
class AVPlayerItem {
 public:
  static std::shared_ptr<AVPlayerItem> playerItemWithURL(const std::shared_ptr<NSURL>& url);

  const std::shared_ptr<NSURL>& url() const { return url_; }
  AVPlayerItemStatus status() const { return status_; }
  const NSErrorPtr& error() const { return error_; }
  double durationSeconds() const { return duration_; }
  int frameCount() const { return frames_; }
  bool hasSound() const { return sound_; }

 private:
  std::shared_ptr<NSURL> url_;
  AVPlayerItemStatus status_ = AVPlayerItemStatus::Unknown;
  NSErrorPtr error_;
  double duration_ = 0;
  int frames_ = 0;
  bool sound_ = false;
};

// AVPlayer: plays its current item from the start, once, until paused or at the item's end. A
// player that goes away stops playing.
class AVPlayer {
 public:
  // A player without an item.
  static std::shared_ptr<AVPlayer> player() { return std::make_shared<AVPlayer>(); }
  AVPlayer() = default;
  ~AVPlayer();
  AVPlayer(const AVPlayer&) = delete;
  AVPlayer& operator=(const AVPlayer&) = delete;

  // Stops what plays and takes `item` (none: no item).
  void replaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
  const std::shared_ptr<AVPlayerItem>& currentItem() const { return item_; }
  // Plays an item that is ready; nothing happens without one.
  void play();
  void pause();
  // 1 while it plays, else 0.
  float rate() const;

 private:
  std::shared_ptr<AVPlayerItem> item_;
  std::uint64_t playback_ = 0;  // the device's log entry of the pass under way, if any
};

// AVPlayerLayer: shows what its player plays.
class AVPlayerLayer : public CALayer {
 public:
  static std::shared_ptr<AVPlayerLayer> playerLayerWithPlayer(std::shared_ptr<AVPlayer> player) {
    return std::make_shared<AVPlayerLayer>(std::move(player));
  }
  explicit AVPlayerLayer(std::shared_ptr<AVPlayer> player) : player_(std::move(player)) {}

  const std::shared_ptr<AVPlayer>& player() const { return player_; }
  AVLayerVideoGravity videoGravity = AVLayerVideoGravityResizeAspect;

  // "(video: cam_video.mp4 playing)", "(video: cam_video.mp4 paused)", "(video: cam_video.mp4
  // cannot be played)", "(video cannot be played)" for an item of no file, or "(no video)".
  std::string renderLine() const override;

 private:
  std::shared_ptr<AVPlayer> player_;
};

}  // namespace dvz
