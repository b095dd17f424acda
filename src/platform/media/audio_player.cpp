#include "platform/media/audio_player.h"

#include <sys/stat.h>

#include <map>
#include <optional>

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/audio_file.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_routing.h"
#include "platform/ui/screen_changes.h"

namespace dvz {

struct AVAudioPlayer::Sound {
  std::string fileName;
  std::shared_ptr<const PcmSound> pcm;
};

namespace {

// What tells one version of a file from another without reading it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino, info.st_size,
                      info.st_mtim.tv_sec * 1'000'000'000 + info.st_mtim.tv_nsec,
                      info.st_ctim.tv_sec * 1'000'000'000 + info.st_ctim.tv_nsec};
}

struct DecodedFile {
  FileIdentity identity;
  std::weak_ptr<const PcmSound> pcm;
};

// The sound of every file that players hold, decoded once and shared by them all for as long as
// any of them (or the device's log of what it played) holds it; a file that changed is decoded
// afresh.
std::shared_ptr<const PcmSound> sharedSound(const std::string& path, std::string* reason) {
  static auto& decoded = *new std::map<std::string, DecodedFile>;
  const auto identity = identityOf(path);
  if (identity) {
    const auto known = decoded.find(path);
    if (known != decoded.end() && known->second.identity == *identity) {
      if (auto pcm = known->second.pcm.lock()) return pcm;
    }
  }
  auto pcm = readAudioFile(path, kAcousticSampleRate, reason);
  if (!pcm) return nullptr;
  auto shared = std::make_shared<const PcmSound>(std::move(*pcm));
  // The file as it was read; one that changed meanwhile is read again next time.
  if (identity && identityOf(path) == identity) decoded[path] = DecodedFile{*identity, shared};
  for (auto it = decoded.begin(); it != decoded.end();) {
    it = it->second.pcm.expired() ? decoded.erase(it) : std::next(it);
  }
  return shared;
}

// Entries are found by id because a push to the log may move them; use the pointer only until the
// log next grows. Ids start at 1, so 0 stands for no pass.
AudioPlayback* findPlayback(std::uint64_t id) {
  if (id == 0) return nullptr;
  for (AudioPlayback& playback : simulatedHardware<AudioHardware>().playbacks) {
    if (playback.id == id) return &playback;
  }
  return nullptr;
}

}  // namespace

AVAudioPlayer::AVAudioPlayer(std::shared_ptr<NSURL> url, std::shared_ptr<const Sound> sound)
    : url_(std::move(url)), sound_(std::move(sound)) {}

std::shared_ptr<AVAudioPlayer> AVAudioPlayer::initWithContentsOfURL_error(const NSURL& url,
                                                                          NSErrorPtr* error) {
  if (const auto& refusal = simulatedHardware<AudioHardware>().playerError) {
    setErrorOut(error, *refusal);
    return nullptr;
  }
  std::string reason;
  std::shared_ptr<const PcmSound> pcm;
  if (url.isFileURL()) pcm = sharedSound(url.path(), &reason);
  if (!pcm) {
    // What the platform says of a file it cannot open as sound ('wht?').
    setErrorOut(error, NSError{NSOSStatusErrorDomain, 2003334207,
                               "The operation couldn’t be completed. (OSStatus error 2003334207.)"});
    return nullptr;
  }
  auto sound = std::make_shared<Sound>();
  const std::size_t slash = url.path().find_last_of('/');
  sound->fileName = url.path().substr(slash + 1);
  sound->pcm = std::move(pcm);
  return std::shared_ptr<AVAudioPlayer>(
      new AVAudioPlayer(std::make_shared<NSURL>(url), std::move(sound)));
}

AVAudioPlayer::~AVAudioPlayer() {
  // stop() needs the main queue's clock, which may already be gone when the last player is
  // destroyed.
  if (MainQueue::installed()) stop();
}

double AVAudioPlayer::duration() const { return sound_->pcm->durationSeconds(); }

bool AVAudioPlayer::play() {
  if (isPlaying()) return true;
  AudioHardware& audio = simulatedHardware<AudioHardware>();
  const AVAudioSessionRouteDescriptionPtr route = deviceRoute();
  AudioPlayback playback;
  playback.id = audio.nextActivityId++;
  playback.file = sound_->fileName;
  playback.sound = sound_->pcm;
  for (const auto& port : route->outputs()) playback.outputs.push_back(port->portType());
  playback.outputNames = outputNames(*route);
  playback.start = MainQueue::main().now();
  playback.end = playback.start + seconds(duration());
  playback_ = playback.id;
  audio.logPlayback(std::move(playback), MainQueue::main().now());
  // What the device plays shows on the operator's screen, from now to the sound's own end.
  noteScreenChange();
  MainQueue::main().after(seconds(duration()), [] { noteScreenChange(); });
  return true;
}

void AVAudioPlayer::stop() {
  if (AudioPlayback* playback = findPlayback(playback_)) {
    const TimePoint now = MainQueue::main().now();
    // Only a running pass is cut short. With an end at 13, a stop at 11 moves it to 11, while a
    // stop at 20 leaves 13, so the log never claims more than was played.
    if (now < playback->end) {
      playback->end = now;
      noteScreenChange();
    }
  }
  playback_ = 0;
}

bool AVAudioPlayer::isPlaying() const {
  const AudioPlayback* playback = findPlayback(playback_);
  return playback != nullptr && MainQueue::main().now() < playback->end;
}

void AudioHardware::logPlayback(AudioPlayback playback, TimePoint now) {
  playbacks.push_back(std::move(playback));
  for (auto it = playbacks.begin(); playbacks.size() > kPlaybackLogLength && it != playbacks.end();) {
    it = it->end <= now ? playbacks.erase(it) : std::next(it);
  }
}

}  // namespace dvz
