/*
 * Writes a sound as a compressed audio file into a sink, and reads a file's sound back as mono
 * floating-point samples at a wanted rate. Writing goes through output, encoder stream, header,
 * samples, trailer and flush in that order, and stops at the first failure with its reason.
 * Reading passes each decoded frame through a resampler and then empties it.
 */
#include <algorithm>
#include <cstdint>

#include "platform/codecs/codecs.h"
#include "platform/codecs/ffmpeg_support.h"
#include "platform/codecs/sound_encoding.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace dvz::codecs {
namespace {

using namespace ffmpeg;

// Frees the converter on every way out of readAudio, also when setting it up failed.
struct Resampler {
  SwrContext* context = nullptr;
  ~Resampler() { swr_free(&context); }
};

// Appends what the resampler gives for `input` (null: what it still holds) to `out`.
int resampleInto(SwrContext& resampler, const AVFrame* input, std::vector<float>& out) {
  const int inCount = input ? input->nb_samples : 0;
  // An upper bound that counts samples the resampler already holds, not just those of this input.
  const int room = swr_get_out_samples(&resampler, inCount);
  if (room <= 0) return 0;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(room));
  // Taken after the resize, which may move the vector's storage. Packed mono output needs just
  // this one plane.
  std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.data() + start);
  const int got = swr_convert(&resampler, &target, room,
                              input ? const_cast<const std::uint8_t**>(input->extended_data)
                                    : nullptr,
                              inCount);
  // Cuts the unused room off again: with 1000 samples before, room for 500 and 480 delivered, 1480
  // remain. An error is negative and leaves the earlier samples as they were.
  out.resize(start + static_cast<std::size_t>(std::max(got, 0)));
  return got;
}

}  // namespace

bool writeAudio(FileSink& sink, AudioFileKind kind, const PcmSound& sound, int channels,
                long bitRate, std::string* error) {
  quietLibraries();
  // FFmpeg's "ipod" format is the MP4 variant used for .m4a files.
  const char* formatName = kind == AudioFileKind::Mpeg4Aac ? "ipod" : "mp3";
  const AVCodecID codecId = kind == AudioFileKind::Mpeg4Aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_MP3;
  if (sound.sampleRate <= 0 || channels < 1 || channels > 2) {
    return fail(error, "unsupported sample rate or channel count");
  }
  FormatOutput out;
  if (!openSinkOutput(out, formatName, sink, error)) return false;
  EncodedStream audio;
  // The stream has to exist before the header is written, since the header describes it.
  if (!openSoundStream(*out.context, codecId, sound.sampleRate, channels, bitRate, audio, error)) {
    return false;
  }
  if (const int status = avformat_write_header(out.context, nullptr); status < 0) {
    return fail(error, "cannot write the header: " + out.reason(sink, status));
  }
  if (!writeSoundStream(*out.context, audio, sound, error)) return false;
  // The trailer comes after writeSoundStream has drained the encoder, so that it covers the last
  // packets too.
  if (const int status = av_write_trailer(out.context); status < 0) {
    return fail(error, "cannot finish the file: " + out.reason(sink, status));
  }
  return flushSinkOutput(out, sink, error);
}

std::optional<PcmSound> readAudio(const std::string& path, int sampleRate, std::string* error) {
  quietLibraries();
  DecodedStream stream;
  if (!openDecodedStream(path, AVMEDIA_TYPE_AUDIO, "sound", stream, error)) return std::nullopt;
  CodecContext& decoder = stream.decoder;

  Resampler resampler;
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  // Some files give only a number of channels. Mixing down to mono needs their positions, so the
  // usual layout for that number is assumed, such as left and right for two.
  if (decoder.context->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&decoder.context->ch_layout, decoder.context->ch_layout.nb_channels);
  }
  // The output side is fixed to mono floats at the caller's rate; the input side follows the
  // decoder, whatever the file holds.
  const int status = swr_alloc_set_opts2(&resampler.context, &mono, AV_SAMPLE_FMT_FLT, sampleRate,
                                         &decoder.context->ch_layout, decoder.context->sample_fmt,
                                         decoder.context->sample_rate, 0, nullptr);
  if (status < 0 || swr_init(resampler.context) < 0) {
    fail(error, "cannot convert the sound of " + path);
    return std::nullopt;
  }

  PcmSound sound;
  sound.sampleRate = sampleRate;
  decodeEveryFrame(stream,
                   [&](AVFrame& frame) { resampleInto(*resampler.context, &frame, sound.samples); });
  // Resampling keeps back some samples until more input comes. These calls without input collect
  // them, until nothing is left or an error ends the loop.
  while (resampleInto(*resampler.context, nullptr, sound.samples) > 0) {
  }
  return sound;
}

}  // namespace dvz::codecs
