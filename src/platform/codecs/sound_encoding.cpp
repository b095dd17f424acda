/*
 * Opens FFmpeg encoders, ties each to a stream of an output file, and feeds a sound through in
 * frames of the encoder's size. The encoder is set up first, then opened, and only then described
 * to its stream. The caller writes the file's header between opening the stream and writing the
 * sound, and the trailer afterwards.
 */
#include "platform/codecs/sound_encoding.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace dvz::ffmpeg {

bool openEncodedStream(AVFormatContext& format, const AVCodec& codec, EncodedStream& out,
                       const StreamErrors& errors, std::string* error) {
  AVCodecContext& c = *out.codec.context;
  // Some containers keep the codec's setup data in the file header instead of in the packets. The
  // encoder must know this before it is opened.
  if (format.oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int status = avcodec_open2(&c, &codec, nullptr); status < 0) {
    return fail(error, std::string(errors.refused) + ": " + describe(status));
  }
  out.stream = avformat_new_stream(&format, nullptr);
  if (out.stream == nullptr) return fail(error, errors.noStream);
  // Copied after opening, because the encoder fills in its frame size and setup data only then.
  avcodec_parameters_from_context(out.stream->codecpar, &c);
  out.stream->time_base = c.time_base;
  return true;
}

bool openSoundStream(AVFormatContext& format, AVCodecID codecId, int sampleRate, int channels,
                     long bitRate, EncodedStream& out, std::string* error) {
  const AVCodec* codec = avcodec_find_encoder(codecId);
  if (codec == nullptr) {
    return fail(error, "no " + std::string(avcodec_get_name(codecId)) + " encoder");
  }
  out.codec.context = avcodec_alloc_context3(codec);
  AVCodecContext& c = *out.codec.context;
  c.sample_fmt = pickSampleFormat(*codec);
  if (c.sample_fmt == AV_SAMPLE_FMT_NONE) return fail(error, "no usable sample format");
  c.sample_rate = sampleRate;
  av_channel_layout_default(&c.ch_layout, channels);
  c.bit_rate = bitRate;
  // One tick is one sample, which lets writeSoundStream use a sample's index as its timestamp.
  c.time_base = AVRational{1, sampleRate};
  return openEncodedStream(
      format, *codec, out,
      {"the sound encoder refuses the settings", "cannot add a sound stream"}, error);
}

bool writeSoundStream(AVFormatContext& format, EncodedStream& out, const PcmSound& sound,
                      std::string* error) {
  AVCodecContext& c = *out.codec.context;
  // A frame size of 0 means the encoder takes any number of samples, so 1024 is used.
  const int frameSize = c.frame_size > 0 ? c.frame_size : 1024;
  const bool shortLastFrame = (c.codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME |
                                                        AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) != 0;
  Frame frame;
  frame.frame->format = c.sample_fmt;
  frame.frame->sample_rate = c.sample_rate;
  av_channel_layout_copy(&frame.frame->ch_layout, &c.ch_layout);
  // The format, layout and sample count decide how large a buffer the next call allocates, so they
  // are set before it.
  frame.frame->nb_samples = frameSize;
  if (const int status = av_frame_get_buffer(frame.frame, 0); status < 0) {
    return fail(error, describe(status));
  }
  const std::size_t total = sound.samples.size();
  std::vector<float> chunk(static_cast<std::size_t>(frameSize));
  // With 2500 samples and frames of 1024, the passes start at 0, 1024 and 2048, and the last has
  // 452 samples. An empty sound skips the loop and only ends the stream.
  for (std::size_t at = 0; at < total; at += static_cast<std::size_t>(frameSize)) {
    const int count = static_cast<int>(std::min<std::size_t>(frameSize, total - at));
    // The encoder may still hold the previous frame's buffer; this gives the frame one of its own
    // before it is overwritten.
    if (const int status = av_frame_make_writable(frame.frame); status < 0) {
      return fail(error, describe(status));
    }
    // Clearing first leaves silence behind a short last piece.
    std::fill(chunk.begin(), chunk.end(), 0.0f);
    std::copy_n(sound.samples.begin() + static_cast<std::ptrdiff_t>(at), count, chunk.begin());
    fillFrame(*frame.frame, c.sample_fmt, c.ch_layout.nb_channels, chunk.data(), frameSize);
    // Only the last pass can lower this count, so earlier passes keep the full size that the
    // buffer was made for.
    frame.frame->nb_samples = shortLastFrame ? count : frameSize;
    frame.frame->pts = static_cast<std::int64_t>(at);
    if (const int status = encodeAndWrite(c, format, *out.stream, frame.frame); status < 0) {
      return fail(error, "cannot encode the sound: " + describe(status));
    }
  }
  // A null frame makes the encoder give up the packets it still holds; without it the end of the
  // sound would be lost.
  if (const int status = encodeAndWrite(c, format, *out.stream, nullptr); status < 0) {
    return fail(error, "cannot finish the sound: " + describe(status));
  }
  return true;
}

}  // namespace dvz::ffmpeg
