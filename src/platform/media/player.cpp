/*
 * Simulates playback as timed entries in the device's log rather than by showing frames. play()
 * appends a pass with its start and computed end, and rate(), the layer's text and the activity
 * lines compare that span with the main queue's clock. A player holds just the pass's id and
 * searches for it each time, because the log is a vector whose elements can move as it grows.
 */
#include "platform/media/player.h"

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/player_hardware.h"
#include "platform/media/video_file.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

constexpr long AVErrorFailedToLoadMediaData = -11849;

std::string fileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

VideoPlayback* findPlayback(std::uint64_t id) {
  // 0 stands for no pass; the log's ids start at 1.
  if (id == 0) return nullptr;
  for (VideoPlayback& playback : simulatedHardware<PlayerHardware>().playbacks) {
    if (playback.id == id) return &playback;
  }
  return nullptr;
}

bool playsNow(const VideoPlayback& playback) {
  const TimePoint now = MainQueue::main().now();
  // The end is exclusive, so a pass paused at the very moment it started does not count as
  // playing.
  return playback.start <= now && now < playback.end;
}

}  // namespace

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithURL(const std::shared_ptr<NSURL>& url) {
  auto item = std::make_shared<AVPlayerItem>();
  item->url_ = url;
  std::string reason = "no file URL";
  std::optional<VideoFileContents> contents;
  if (url && url->isFileURL()) contents = readVideoFile(url->path(), &reason);
  if (!contents || contents->frameCount == 0) {
    // A failed item keeps its URL, which lets the layer still name the file.
    item->status_ = AVPlayerItemStatus::Failed;
    item->error_ = std::make_shared<NSError>(
        NSError{AVFoundationErrorDomain, AVErrorFailedToLoadMediaData, "Cannot Open: " + reason});
    return item;
  }
  item->status_ = AVPlayerItemStatus::ReadyToPlay;
  item->duration_ = contents->durationSeconds;
  item->frames_ = contents->frameCount;
  item->sound_ = contents->hasSound;
  return item;
}

AVPlayer::~AVPlayer() {
  // pause() may read the main queue's clock, so it is skipped when no queue is installed.
  if (MainQueue::installed()) pause();
}

void AVPlayer::replaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item) {
  // Must come before the swap: otherwise the old item's pass would run on and play() would refuse
  // the new item.
  pause();
  item_ = std::move(item);
  noteScreenChange();
}

void AVPlayer::play() {
  // After a movie has run out, rate() is 0 again, so another call starts a fresh pass from the
  // beginning.
  if (rate() > 0 || !item_ || item_->status() != AVPlayerItemStatus::ReadyToPlay) return;
  PlayerHardware& hardware = simulatedHardware<PlayerHardware>();
  VideoPlayback playback;
  playback.id = hardware.nextPlaybackId++;
  playback.path = item_->url()->path();
  playback.frames = item_->frameCount();
  playback.withSound = item_->hasSound();
  playback.start = MainQueue::main().now();
  // Whole microseconds, with the rest cut off: 2.5 seconds becomes 2,500,000.
  const Duration length(static_cast<std::int64_t>(item_->durationSeconds() * 1'000'000));
  playback.end = playback.start + length;
  playback_ = playback.id;
  hardware.playbacks.push_back(playback);
  noteScreenChange();
  // The screen shows the end of the movie when it comes.
  MainQueue::main().after(length, [] { noteScreenChange(); });
}

void AVPlayer::pause() {
  VideoPlayback* playback = findPlayback(playback_);
  playback_ = 0;
  if (playback == nullptr) return;
  const TimePoint now = MainQueue::main().now();
  // Only a pass still under way is shortened; one that has run out keeps its full length in the
  // log.
  if (now < playback->end) playback->end = now;
  noteScreenChange();
}

float AVPlayer::rate() const {
  const VideoPlayback* playback = findPlayback(playback_);
  return playback != nullptr && playsNow(*playback) ? 1.0f : 0.0f;
}

std::string AVPlayerLayer::renderLine() const {
  const auto item = player_ ? player_->currentItem() : nullptr;
  if (!item) return "(no video)";
  if (!item->url()) return "(video cannot be played)";
  const std::string file = fileName(item->url()->path());
  if (item->status() != AVPlayerItemStatus::ReadyToPlay)
    return "(video: " + file + " cannot be played)";
  // A movie that has reached its end also reads "paused", since rate() is then 0.
  return "(video: " + file + (player_->rate() > 0 ? " playing)" : " paused)");
}

std::vector<std::string> videoActivityLines() {
  std::vector<std::string> lines;
  for (const VideoPlayback& playback : simulatedHardware<PlayerHardware>().playbacks) {
    // pause() leaves ended passes in the log, so they are filtered out here.
    if (playsNow(playback)) lines.push_back("playing " + fileName(playback.path));
  }
  return lines;
}

}  // namespace dvz
