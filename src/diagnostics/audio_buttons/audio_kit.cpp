// The audio test kit: the system volume, the microphone recording and the tone it records.
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/audio_errors.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/console.h"
#include "platform/foundation/file_manager.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_recorder.h"
#include "platform/media/audio_session.h"
#include "platform/ui/uikit.h"
#include "platform/ui/volume_view.h"

namespace dvz {
namespace {

constexpr auto kToneLength = milliseconds(4600);

}  // namespace

void ViewController::setSystemVolume(float volume) {
  const auto volumeView = std::make_shared<MPVolumeView>();
  std::shared_ptr<UISlider> slider;
  for (const auto& subview : volumeView->subviews()) {
    if ((slider = std::dynamic_pointer_cast<UISlider>(subview))) break;
  }
  dispatchAfter(milliseconds(10), [slider, volume] {
    if (slider) slider->setValue(volume, false);
  });
}

void ViewController::startMicRecording() { recordMicrophoneTo("Micrecording.m4a"); }

void ViewController::recordMicrophoneTo(const std::string& fileName) {
  // The shared session is the one that decides whether the microphone records, so it is the one
  // configured, from the first recording on.
  Audiosession = AVAudioSession::sharedInstance();
  NSErrorPtr error;
  if (!Audiosession->setCategory(AVAudioSessionCategoryPlayAndRecord, &error) ||
      !Audiosession->setActive(true, &error)) {
    printAudioError(error);
  }
  const auto folders = NSFileManager::defaultManager().URLsForDirectory_inDomains(
      NSSearchPathDirectory::DocumentDirectory, NSSearchPathDomainMask::UserDomainMask);
  AudioURL = folders.empty() ? nullptr : folders.front()->URLByAppendingPathComponent(fileName);
  // Two recorders never write one file: the one replaced stops first, and a recorder that could
  // not be made leaves none behind to record in its place.
  if (Audiorecorder) Audiorecorder->stop();
  Audiorecorder = nullptr;
  if (!AudioURL) {
    Console::print("No documents folder for the recording");
    return;
  }
  const AudioSettings settings = {{AVFormatIDKey, kAudioFormatMPEG4AAC},
                                  {AVSampleRateKey, 12000},
                                  {AVNumberOfChannelsKey, 1},
                                  {AVEncoderAudioQualityKey, AVAudioQualityHigh}};
  Audiorecorder = AVAudioRecorder::initWithURL_settings_error(*AudioURL, settings, &error);
  if (!Audiorecorder) {
    printAudioError(error);
    return;
  }
  if (Audiorecorder->record()) micRecordingAttempt = currentAttempt();
}

void ViewController::playThisAttemptsRecording() {
  Audiosession = AVAudioSession::sharedInstance();
  NSErrorPtr error;
  if (!Audiosession->setCategory(AVAudioSessionCategoryPlayback, &error)) {
    printAudioError(error);
  } else if (micRecordingAttempt != currentAttempt() || !AudioURL) {
    // Only this test's own recording may pass for its microphone's.
    Console::print("Nothing was recorded to play");
  } else if (auto player = AVAudioPlayer::initWithContentsOfURL_error(*AudioURL, &error)) {
    audioplayer = std::move(player);
    audioplayer->play();
  } else {
    printAudioError(error);
  }
}

void ViewController::playMicTestTone() {
  loudspeakerAudioSession1 = AVAudioSession::sharedInstance();
  NSErrorPtr error;
  if (!loudspeakerAudioSession1->setCategory(AVAudioSessionCategoryPlayAndRecord,
                                             AVAudioSessionCategoryOptionDefaultToSpeaker,
                                             &error)) {
    printAudioError(error);
  }
  const auto url = NSBundle::mainBundle().URLForResource_withExtension("MicTest", "mp3");
  auto player = url ? AVAudioPlayer::initWithContentsOfURL_error(*url, &error) : nullptr;
  if (player) {
    if (audioplayer1) audioplayer1->stop();
    audioplayer1 = std::move(player);
  } else {
    Console::print(url ? (error ? error->localizedDescription : "") : "MicTest.mp3 is missing");
  }
  if (!audioplayer1) return;
  audioplayer1->play();
  // The stop step ends this call's tone only, never a later call's.
  std::weak_ptr<AVAudioPlayer> tone = audioplayer1;
  dispatchAfter(kToneLength, [tone] {
    if (auto playing = tone.lock()) playing->stop();
  });
}

}  // namespace dvz
