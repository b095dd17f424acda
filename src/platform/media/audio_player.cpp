/*
 * Plays a sound as bookkeeping on the simulated device: a pass is an entry in its playback log,
 * with a start and an end computed from the sound's length. Creating a player decodes the whole
 * file, and its passes share those samples with the log. The player keeps only the entry's id, and
 * whether it plays is worked out by comparing the main queue's clock with the entry's end.
 */
#include "platform/media/audio_player.h"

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
  std::optional<PcmSound> pcm;
  // A URL that is not a file's leaves `pcm` empty and so gets the same error as an unreadable
  // file.
  if (url.isFileURL()) pcm = readAudioFile(url.path(), kAcousticSampleRate, &reason);
  if (!pcm) {
    // What the platform says of a file it cannot open as sound ('wht?').
    setErrorOut(error, NSError{NSOSStatusErrorDomain, 2003334207,
                               "The operation couldn’t be completed. (OSStatus error 2003334207.)"});
    return nullptr;
  }
  auto sound = std::make_shared<Sound>();
  // For "/a/b.mp3" the slash is at 2 and the name starts at 3. With no slash, npos + 1 wraps to 0
  // and the whole path is the name.
  const std::size_t slash = url.path().find_last_of('/');
  sound->fileName = url.path().substr(slash + 1);
  sound->pcm = std::make_shared<const PcmSound>(std::move(*pcm));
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
  // The end is fixed in advance: a 3-second sound started at second 10 ends at 13 with no further
  // call.
  playback.end = playback.start + seconds(duration());
  playback_ = playback.id;
  audio.playbacks.push_back(std::move(playback));
  // What the device plays shows on the operator's screen, from now to the sound's own end.
  noteScreenChange();
  // The task captures nothing, so it does not depend on the player still existing. After an early
  // stop it still runs and merely notes a change.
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

}  // namespace dvz
