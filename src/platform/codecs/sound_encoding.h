#pragma once

// The sound track the media module's files share: an encoder for a PcmSound and the stream it writes
// into, and the writing of the sound through it.
#include <string>

#include "platform/media/audio_file.h"
#include "platform/codecs/ffmpeg_support.h"

namespace dvz::ffmpeg {

// An encoder with the stream of the output that it writes into.
struct EncodedStream {
  CodecContext codec;
  AVStream* stream = nullptr;
};

// What a stream's opening says when the encoder refuses its settings, or no stream can be added.
struct StreamErrors {
  const char* refused;
  const char* noStream;
};

// Opens `out`'s encoder, set up by the caller, and adds its stream to `format`. False, with the
// reason in `error`, when the encoder refuses or no stream can be added.
bool openEncodedStream(AVFormatContext& format, const AVCodec& codec, EncodedStream& out,
                       const StreamErrors& errors, std::string* error);

// Opens the encoder `codecId` for `channels` identical channels at `sampleRate` and adds its
// stream to `format`. False, with the reason in `error`, when there is no such encoder or it
// refuses the settings.
bool openSoundStream(AVFormatContext& format, AVCodecID codecId, int sampleRate, int channels,
                     long bitRate, EncodedStream& out, std::string* error);

// Encodes every sample of `sound` into `out`, the same on each channel, and ends the stream.
// Where the encoder takes a short last frame it gets one; otherwise the last is padded with
// silence.
bool writeSoundStream(AVFormatContext& format, EncodedStream& out, const PcmSound& sound,
                      std::string* error);

}  // namespace dvz::ffmpeg
