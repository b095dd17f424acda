/*
 * Keeps a recording as an entry in the device's log and makes its sound only at the stop. Creation
 * checks the settings and fixes rate, channels and bit rate; record() logs port, source and start
 * time under a fresh id; stop() finds the entry by that id, asks what was heard between the two
 * times and encodes it. The log is shared by the recorders, so each keeps an id, not a pointer,
 * which a growing vector would invalidate.
 */
#include "platform/media/audio_recorder.h"

#include <algorithm>
#include <cstdio>

#include "platform/device/simulated_device.h"
#include "platform/foundation/disk_file.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/audio_file.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_routing.h"
#include "platform/media/microphone_hearing.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

// Sample rates a recorder accepts; another rate is refused at creation, not rounded to a near one.
constexpr int kAacSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                   22050, 16000, 12000, 11025, 8000,  7350};

NSError osStatusError(long code) {
  return NSError{NSOSStatusErrorDomain, code,
                 "The operation couldn’t be completed. (OSStatus error " + std::to_string(code) +
                     ".)"};
}

double setting(const AudioSettings& settings, const std::string& key, double fallback) {
  const auto it = settings.find(key);
  return it == settings.end() ? fallback : it->second;
}

// The encoder quality asked for; medium where the settings name none.
double encoderQuality(const AudioSettings& settings) {
  return setting(settings, AVEncoderAudioQualityKey, AVAudioQualityMedium);
}

// Bits per sample and channel that each encoder quality spends.
double bitsPerSample(double quality) {
  // Each named quality is a lower bound, so a value in between takes the step below: 0x50 gives
  // 2.0, the medium figure.
  if (quality >= AVAudioQualityMax) return 3.5;
  if (quality >= AVAudioQualityHigh) return 2.75;
  if (quality >= AVAudioQualityMedium) return 2.0;
  if (quality >= AVAudioQualityLow) return 1.25;
  return 0.75;
}

// Id 0 means no recording, as the log's ids start at 1. The pointer holds only until `recordings`
// changes.
AudioRecording* findRecording(std::uint64_t id) {
  if (id == 0) return nullptr;
  for (AudioRecording& recording : simulatedHardware<AudioHardware>().recordings) {
    if (recording.id == id) return &recording;
  }
  return nullptr;
}

}  // namespace

AVAudioRecorder::AVAudioRecorder(std::shared_ptr<NSURL> url, AudioSettings settings,
                                 int sampleRate, int channels, long bitRate)
    : url_(std::move(url)),
      settings_(std::move(settings)),
      sampleRate_(sampleRate),
      channels_(channels),
      bitRate_(bitRate) {}

std::shared_ptr<AVAudioRecorder> AVAudioRecorder::initWithURL_settings_error(
    const NSURL& url, const AudioSettings& settings, NSErrorPtr* error) {
  if (const auto& refusal = simulatedHardware<AudioHardware>().recorderError) {
    setErrorOut(error, *refusal);
    return nullptr;
  }
  // Missing keys fall back to AAC, 44100 Hz and mono, so empty settings are accepted.
  const double format = setting(settings, AVFormatIDKey, kAudioFormatMPEG4AAC);
  const double rate = setting(settings, AVSampleRateKey, 44100);
  const double channels = setting(settings, AVNumberOfChannelsKey, 1);
  const bool knownRate =
      std::find(std::begin(kAacSampleRates), std::end(kAacSampleRates), rate) !=
      std::end(kAacSampleRates);
  if (!url.isFileURL() || format != kAudioFormatMPEG4AAC || !knownRate ||
      (channels != 1 && channels != 2)) {
    setErrorOut(error, osStatusError(1718449215));  // 'fmt?'
    return nullptr;
  }
  const int sampleRate = static_cast<int>(rate);
  const int channelCount = static_cast<int>(channels);
  // For example, 44100 Hz in stereo at high quality gives 44100 * 2 * 2.75 = 242550 bits a second.
  const auto bitRate =
      static_cast<long>(sampleRate * channelCount * bitsPerSample(encoderQuality(settings)));
  return std::shared_ptr<AVAudioRecorder>(new AVAudioRecorder(
      std::make_shared<NSURL>(url), settings, sampleRate, channelCount, bitRate));
}

AVAudioRecorder::~AVAudioRecorder() {
  // Without a main queue there is no clock to read, so the entry is left untouched. Otherwise it
  // gets its end but stays unwritten, since encoding happens only in stop().
  AudioRecording* recording = MainQueue::installed() ? findRecording(recording_) : nullptr;
  if (recording == nullptr) return;
  recording->end = MainQueue::main().now();
  noteScreenChange();
}

bool AVAudioRecorder::record() {
  if (isRecording()) return true;
  if (!categoryTakesInput(AVAudioSession::sharedInstance()->category())) return false;
  const AVAudioSessionRouteDescriptionPtr route = deviceRoute();
  // Guards the front() below; a recording hears the route's first input only.
  if (route->inputs().empty()) return false;
  const AVAudioSessionPortDescription& port = *route->inputs().front();

  AudioHardware& audio = simulatedHardware<AudioHardware>();
  AudioRecording recording;
  recording.id = audio.nextActivityId++;
  recording.path = url_->path();
  recording.port = port.portType();
  recording.source = port.selectedDataSource() ? port.selectedDataSource()->dataSourceName()
                                               : port.portName();
  recording.start = MainQueue::main().now();
  recording.sampleRate = sampleRate_;
  recording.channels = channels_;
  recording.quality = static_cast<int>(encoderQuality(settings_));
  // The old file goes; on a full disk there is no room for a new one, and nothing is recorded.
  const bool room = DiskFileWriter::create(recording.path, nullptr) != nullptr;
  // Removes the file the trial just created as well, so nothing exists at the path until stop()
  // writes it.
  std::remove(recording.path.c_str());
  if (!room) return false;
  // Set only past every refusal, so isRecording() stays false after a failed start.
  recording_ = recording.id;
  audio.recordings.push_back(std::move(recording));
  noteScreenChange();
  return true;
}

void AVAudioRecorder::stop() {
  AudioRecording* recording = findRecording(recording_);
  // Cleared before the early return, so a second stop() finds no entry and encodes nothing.
  recording_ = 0;
  if (recording == nullptr) return;
  const TimePoint now = MainQueue::main().now();
  recording->end = now;
  noteScreenChange();

  const PcmSound sound = soundHeard(recording->port, recording->source, recording->start, now,
                                    sampleRate_);
  std::string reason;
  // A file that cannot be written whole is removed by the writer.
  recording->written =
      writeAudioFile(recording->path, AudioFileKind::Mpeg4Aac, sound, channels_, bitRate_, &reason);
}

}  // namespace dvz
