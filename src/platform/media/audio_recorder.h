#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/url.h"

namespace dvz {

// The recorder's settings, by key, as numbers.
using AudioSettings = std::map<std::string, double>;
inline const std::string AVFormatIDKey = "AVFormatIDKey";
inline const std::string AVSampleRateKey = "AVSampleRateKey";
inline const std::string AVNumberOfChannelsKey = "AVNumberOfChannelsKey";
inline const std::string AVEncoderAudioQualityKey = "AVEncoderAudioQualityKey";

// Format identifiers are four-character codes.
inline constexpr std::uint32_t kAudioFormatMPEG4AAC = 0x61616320;  // 'aac '

// Values of AVEncoderAudioQualityKey.
inline constexpr int AVAudioQualityMin = 0;
inline constexpr int AVAudioQualityLow = 0x20;
inline constexpr int AVAudioQualityMedium = 0x40;
inline constexpr int AVAudioQualityHigh = 0x60;
inline constexpr int AVAudioQualityMax = 0x7F;

// AVAudioRecorder: records what the device's current input hears into a file. record() starts
// (or starts over) and needs the shared session in a category that takes input; stop() finishes
// the file, which replaces any earlier one of that name. Only MPEG-4 AAC is written (an .m4a
// file). A recorder that goes away while recording abandons its recording: no file is left.
class AVAudioRecorder {
 public:
  // None, with the reason in `error`, for settings the encoder cannot write, a URL that is not a
  // file's, or when the device refuses a recorder.
  static std::shared_ptr<AVAudioRecorder> initWithURL_settings_error(const NSURL& url,
                                                                     const AudioSettings& settings,
                                                                     NSErrorPtr* error);
  ~AVAudioRecorder();
  AVAudioRecorder(const AVAudioRecorder&) = delete;
  AVAudioRecorder& operator=(const AVAudioRecorder&) = delete;

  bool prepareToRecord() { return true; }
  // False, recording nothing, while the shared session's category takes no input or the disk
  // has no room for the file. A file that cannot be finished (the disk filled up) is not left.
  bool record();
  void stop();
  bool isRecording() const { return recording_ != 0; }

  const NSURL& url() const { return *url_; }
  const AudioSettings& settings() const { return settings_; }

 private:
  AVAudioRecorder(std::shared_ptr<NSURL> url, AudioSettings settings, int sampleRate,
                  int channels, long bitRate);

  std::shared_ptr<NSURL> url_;
  AudioSettings settings_;
  int sampleRate_;
  int channels_;
  long bitRate_;
  std::uint64_t recording_ = 0;  // the device's log entry of the recording under way, if any
};

}  // namespace dvz
