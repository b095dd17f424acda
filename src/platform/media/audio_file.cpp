#include "platform/media/audio_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace dvz {
namespace {

// FFmpeg reports through our return values; its own log would land on the operator's console.
void quietLibraries() {
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

bool fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what;
  return false;
}

struct FormatOutput {
  AVFormatContext* context = nullptr;
  bool opened = false;
  ~FormatOutput() {
    if (context == nullptr) return;
    if (opened) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};
struct FormatInput {
  AVFormatContext* context = nullptr;
  ~FormatInput() { avformat_close_input(&context); }
};
struct CodecContext {
  AVCodecContext* context = nullptr;
  ~CodecContext() { avcodec_free_context(&context); }
};
struct Frame {
  AVFrame* frame = av_frame_alloc();
  ~Frame() { av_frame_free(&frame); }
};
struct Packet {
  AVPacket* packet = av_packet_alloc();
  ~Packet() { av_packet_free(&packet); }
};
struct Resampler {
  SwrContext* context = nullptr;
  ~Resampler() { swr_free(&context); }
};

AVSampleFormat pickSampleFormat(const AVCodec& codec) {
  static const AVSampleFormat preferred[] = {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT,
                                             AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S16,
                                             AV_SAMPLE_FMT_S32P, AV_SAMPLE_FMT_S32};
  for (AVSampleFormat want : preferred) {
    for (const AVSampleFormat* f = codec.sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
      if (*f == want) return want;
    }
  }
  return AV_SAMPLE_FMT_NONE;
}

// Fills `count` samples of every channel of `frame` from `source`.
void fillFrame(AVFrame& frame, AVSampleFormat format, int channels, const float* source,
               int count) {
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  for (int c = 0; c < channels; ++c) {
    for (int i = 0; i < count; ++i) {
      const float v = std::clamp(source[i], -1.0f, 1.0f);
      const int at = planar ? i : i * channels + c;
      std::uint8_t* plane = frame.data[planar ? c : 0];
      switch (format) {
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(plane)[at] = v; break;
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S16P:
          reinterpret_cast<std::int16_t*>(plane)[at] = static_cast<std::int16_t>(v * 32767.0f);
          break;
        default:
          reinterpret_cast<std::int32_t*>(plane)[at] =
              static_cast<std::int32_t>(static_cast<double>(v) * 2147483647.0);
          break;
      }
    }
  }
}

// Sends one frame (or the end, for null) and writes every packet the encoder hands back.
int encodeAndWrite(AVCodecContext& codec, AVFormatContext& format, AVStream& stream,
                   AVFrame* frame) {
  int status = avcodec_send_frame(&codec, frame);
  if (status < 0) return status;
  Packet packet;
  while ((status = avcodec_receive_packet(&codec, packet.packet)) >= 0) {
    av_packet_rescale_ts(packet.packet, codec.time_base, stream.time_base);
    packet.packet->stream_index = stream.index;
    status = av_interleaved_write_frame(&format, packet.packet);
    if (status < 0) return status;
  }
  return status == AVERROR(EAGAIN) || status == AVERROR_EOF ? 0 : status;
}

bool encode(const std::string& path, AudioFileKind kind, const PcmSound& sound, int channels,
            long bitRate, std::string* error) {
  const char* formatName = kind == AudioFileKind::Mpeg4Aac ? "ipod" : "mp3";
  const AVCodecID codecId = kind == AudioFileKind::Mpeg4Aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_MP3;
  if (sound.sampleRate <= 0 || channels < 1 || channels > 2) {
    return fail(error, "unsupported sample rate or channel count");
  }

  FormatOutput out;
  int status = avformat_alloc_output_context2(&out.context, nullptr, formatName, path.c_str());
  if (status < 0 || out.context == nullptr) return fail(error, "no " + std::string(formatName) + " muxer");
  const AVCodec* codec = avcodec_find_encoder(codecId);
  if (codec == nullptr) return fail(error, "no encoder for " + std::string(formatName));

  CodecContext encoder{avcodec_alloc_context3(codec)};
  AVCodecContext& c = *encoder.context;
  c.sample_fmt = pickSampleFormat(*codec);
  if (c.sample_fmt == AV_SAMPLE_FMT_NONE) return fail(error, "no usable sample format");
  c.sample_rate = sound.sampleRate;
  av_channel_layout_default(&c.ch_layout, channels);
  c.bit_rate = bitRate;
  c.time_base = AVRational{1, sound.sampleRate};
  if (out.context->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((status = avcodec_open2(&c, codec, nullptr)) < 0) {
    return fail(error, "the encoder refuses the settings: " + describe(status));
  }

  AVStream* stream = avformat_new_stream(out.context, nullptr);
  if (stream == nullptr) return fail(error, "cannot add a stream");
  avcodec_parameters_from_context(stream->codecpar, &c);
  stream->time_base = c.time_base;

  if ((status = avio_open(&out.context->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
    return fail(error, "cannot write " + path + ": " + describe(status));
  }
  out.opened = true;
  if ((status = avformat_write_header(out.context, nullptr)) < 0) {
    return fail(error, "cannot write the header: " + describe(status));
  }

  const int frameSize = c.frame_size > 0 ? c.frame_size : 1024;
  Frame frame;
  frame.frame->format = c.sample_fmt;
  frame.frame->sample_rate = c.sample_rate;
  av_channel_layout_copy(&frame.frame->ch_layout, &c.ch_layout);
  frame.frame->nb_samples = frameSize;
  if ((status = av_frame_get_buffer(frame.frame, 0)) < 0) return fail(error, describe(status));

  const std::size_t total = sound.samples.size();
  std::vector<float> chunk(static_cast<std::size_t>(frameSize));
  for (std::size_t at = 0; at < total; at += static_cast<std::size_t>(frameSize)) {
    const int count = static_cast<int>(std::min<std::size_t>(frameSize, total - at));
    if ((status = av_frame_make_writable(frame.frame)) < 0) return fail(error, describe(status));
    std::fill(chunk.begin(), chunk.end(), 0.0f);
    std::copy_n(sound.samples.begin() + static_cast<std::ptrdiff_t>(at), count, chunk.begin());
    // The encoders take only whole frames but the last; the last is padded with silence.
    fillFrame(*frame.frame, c.sample_fmt, channels, chunk.data(), frameSize);
    const bool shortLastFrame =
        (codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) != 0;
    frame.frame->nb_samples = shortLastFrame ? count : frameSize;
    frame.frame->pts = static_cast<std::int64_t>(at);
    if ((status = encodeAndWrite(c, *out.context, *stream, frame.frame)) < 0) {
      return fail(error, "cannot encode: " + describe(status));
    }
  }
  if ((status = encodeAndWrite(c, *out.context, *stream, nullptr)) < 0) {
    return fail(error, "cannot finish the stream: " + describe(status));
  }
  if ((status = av_write_trailer(out.context)) < 0) {
    return fail(error, "cannot finish the file: " + describe(status));
  }
  return true;
}

// Appends what the resampler gives for `input` (null: what it still holds) to `out`.
int resampleInto(SwrContext& resampler, const AVFrame* input, std::vector<float>& out) {
  const int inCount = input ? input->nb_samples : 0;
  const int room = swr_get_out_samples(&resampler, inCount);
  if (room <= 0) return 0;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(room));
  std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.data() + start);
  const int got = swr_convert(&resampler, &target, room,
                              input ? const_cast<const std::uint8_t**>(input->extended_data)
                                    : nullptr,
                              inCount);
  out.resize(start + static_cast<std::size_t>(std::max(got, 0)));
  return got;
}

}  // namespace

bool writeAudioFile(const std::string& path, AudioFileKind kind, const PcmSound& sound,
                    int channels, long bitRate, std::string* error) {
  quietLibraries();
  if (encode(path, kind, sound, channels, bitRate, error)) return true;
  std::remove(path.c_str());
  return false;
}

std::optional<PcmSound> readAudioFile(const std::string& path, int sampleRate,
                                      std::string* error) {
  quietLibraries();
  FormatInput in;
  int status = avformat_open_input(&in.context, path.c_str(), nullptr, nullptr);
  if (status < 0) {
    fail(error, "cannot open " + path + ": " + describe(status));
    return std::nullopt;
  }
  if ((status = avformat_find_stream_info(in.context, nullptr)) < 0) {
    fail(error, "cannot read " + path + ": " + describe(status));
    return std::nullopt;
  }
  const AVCodec* codec = nullptr;
  const int index = av_find_best_stream(in.context, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (index < 0 || codec == nullptr) {
    fail(error, path + " holds no sound");
    return std::nullopt;
  }
  CodecContext decoder{avcodec_alloc_context3(codec)};
  avcodec_parameters_to_context(decoder.context, in.context->streams[index]->codecpar);
  if ((status = avcodec_open2(decoder.context, codec, nullptr)) < 0) {
    fail(error, "cannot decode " + path + ": " + describe(status));
    return std::nullopt;
  }

  Resampler resampler;
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  if (decoder.context->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&decoder.context->ch_layout, decoder.context->ch_layout.nb_channels);
  }
  status = swr_alloc_set_opts2(&resampler.context, &mono, AV_SAMPLE_FMT_FLT, sampleRate,
                               &decoder.context->ch_layout, decoder.context->sample_fmt,
                               decoder.context->sample_rate, 0, nullptr);
  if (status < 0 || swr_init(resampler.context) < 0) {
    fail(error, "cannot convert the sound of " + path);
    return std::nullopt;
  }

  PcmSound sound;
  sound.sampleRate = sampleRate;
  Packet packet;
  Frame frame;
  auto drain = [&]() {
    while (avcodec_receive_frame(decoder.context, frame.frame) >= 0) {
      resampleInto(*resampler.context, frame.frame, sound.samples);
      av_frame_unref(frame.frame);
    }
  };
  while (av_read_frame(in.context, packet.packet) >= 0) {
    if (packet.packet->stream_index == index && avcodec_send_packet(decoder.context, packet.packet) >= 0) {
      drain();
    }
    av_packet_unref(packet.packet);
  }
  avcodec_send_packet(decoder.context, nullptr);
  drain();
  while (resampleInto(*resampler.context, nullptr, sound.samples) > 0) {
  }
  return sound;
}

}  // namespace dvz
