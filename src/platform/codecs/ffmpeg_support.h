#pragma once

// The FFmpeg pieces the media module's files share: owners of the library's objects, its error
// texts, output into the platform's file sink, and the step that feeds an encoder and writes what
// it hands back.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/disk_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace dvz::ffmpeg {

// FFmpeg reports through our return values; its own log would land on the operator's console.
inline void quietLibraries() {
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

inline std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

inline bool fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what;
  return false;
}

// An output context whose bytes go to a FileSink.
struct FormatOutput {
  AVFormatContext* context = nullptr;
  ~FormatOutput() {
    if (context == nullptr) return;
    if (context->pb != nullptr) {
      avio_flush(context->pb);
      av_freep(&context->pb->buffer);
      avio_context_free(&context->pb);
    }
    avformat_free_context(context);
  }
  // The sink's reason when it refused bytes, else FFmpeg's for `status`.
  std::string reason(const FileSink& sink, int status) const {
    const std::string refused = sink.failure();
    return refused.empty() ? describe(status) : refused;
  }
};

inline int writeToSink(void* sink, std::uint8_t* bytes, int count) {
  return static_cast<FileSink*>(sink)->write(bytes, static_cast<std::size_t>(count))
             ? count
             : AVERROR(ENOSPC);
}

inline std::int64_t seekInSink(void* sink, std::int64_t offset, int whence) {
  if ((whence & ~AVSEEK_FORCE) != SEEK_SET) return AVERROR(ENOSYS);
  return static_cast<FileSink*>(sink)->seek(offset) ? offset : AVERROR(EIO);
}

// Makes `out` an output of the container `format` that writes into `sink`.
inline bool openSinkOutput(FormatOutput& out, const char* format, FileSink& sink,
                           std::string* error) {
  if (avformat_alloc_output_context2(&out.context, nullptr, format, nullptr) < 0 ||
      out.context == nullptr) {
    return fail(error, std::string("no ") + format + " muxer");
  }
  constexpr int kBufferSize = 64 * 1024;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  out.context->pb =
      avio_alloc_context(buffer, kBufferSize, 1, &sink, nullptr, writeToSink, seekInSink);
  if (out.context->pb == nullptr) {
    av_free(buffer);
    return fail(error, "no room for the output");
  }
  out.context->pb->seekable = AVIO_SEEKABLE_NORMAL;
  out.context->flags |= AVFMT_FLAG_CUSTOM_IO;
  return true;
}

// Writes what the output still buffers; the sink's reason when it refused any of the file.
inline bool flushSinkOutput(FormatOutput& out, const FileSink& sink, std::string* error) {
  avio_flush(out.context->pb);
  if (out.context->pb->error < 0) {
    return fail(error, "cannot write the file: " + out.reason(sink, out.context->pb->error));
  }
  return true;
}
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

// A file opened for reading with a decoder for its best stream of one kind.
struct DecodedStream {
  FormatInput input;
  CodecContext decoder;
  int index = -1;
};

// Opens `path` and a decoder for its best stream of `media`; false, with the reason in `error`
// ("<path> holds no <what>" when it has none), when either cannot be opened.
inline bool openDecodedStream(const std::string& path, ::AVMediaType media, const std::string& what,
                              DecodedStream& out, std::string* error) {
  int status = avformat_open_input(&out.input.context, path.c_str(), nullptr, nullptr);
  if (status < 0) return fail(error, "cannot open " + path + ": " + describe(status));
  if ((status = avformat_find_stream_info(out.input.context, nullptr)) < 0) {
    return fail(error, "cannot read " + path + ": " + describe(status));
  }
  const AVCodec* codec = nullptr;
  out.index = av_find_best_stream(out.input.context, media, -1, -1, &codec, 0);
  if (out.index < 0 || codec == nullptr) return fail(error, path + " holds no " + what);
  out.decoder.context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(out.decoder.context,
                                out.input.context->streams[out.index]->codecpar);
  if ((status = avcodec_open2(out.decoder.context, codec, nullptr)) < 0) {
    return fail(error, "cannot decode " + path + ": " + describe(status));
  }
  return true;
}

// Decodes the stream to its end, handing each frame to `each` (the frame is reused afterwards).
inline void decodeEveryFrame(DecodedStream& stream,
                             const std::function<void(AVFrame& frame)>& each) {
  Packet packet;
  Frame frame;
  auto drain = [&]() {
    while (avcodec_receive_frame(stream.decoder.context, frame.frame) >= 0) {
      each(*frame.frame);
      av_frame_unref(frame.frame);
    }
  };
  while (av_read_frame(stream.input.context, packet.packet) >= 0) {
    if (packet.packet->stream_index == stream.index &&
        avcodec_send_packet(stream.decoder.context, packet.packet) >= 0) {
      drain();
    }
    av_packet_unref(packet.packet);
  }
  avcodec_send_packet(stream.decoder.context, nullptr);
  drain();
}

// The sample format of `codec` that fillFrame writes, in order of preference; none when it takes
// none of them.
inline AVSampleFormat pickSampleFormat(const AVCodec& codec) {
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
inline void fillFrame(AVFrame& frame, AVSampleFormat format, int channels, const float* source,
                      int count) {
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  for (int c = 0; c < channels; ++c) {
    for (int i = 0; i < count; ++i) {
      const float v = std::clamp(source[i], -1.0f, 1.0f);
      const int at = planar ? i : i * channels + c;
      std::uint8_t* plane = frame.data[planar ? c : 0];
      switch (format) {
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP:
          reinterpret_cast<float*>(plane)[at] = v;
          break;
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

// Sends one frame (or the end, for null) and writes every packet the encoder hands back. A packet
// the encoder gives no duration gets `duration` (in the codec's time base), so that the container
// keeps the last frame for as long as the others.
inline int encodeAndWrite(AVCodecContext& codec, AVFormatContext& format, AVStream& stream,
                          AVFrame* frame, std::int64_t duration = 0) {
  int status = avcodec_send_frame(&codec, frame);
  if (status < 0) return status;
  Packet packet;
  while ((status = avcodec_receive_packet(&codec, packet.packet)) >= 0) {
    if (packet.packet->duration == 0) packet.packet->duration = duration;
    av_packet_rescale_ts(packet.packet, codec.time_base, stream.time_base);
    packet.packet->stream_index = stream.index;
    status = av_interleaved_write_frame(&format, packet.packet);
    if (status < 0) return status;
  }
  return status == AVERROR(EAGAIN) || status == AVERROR_EOF ? 0 : status;
}

}  // namespace dvz::ffmpeg
