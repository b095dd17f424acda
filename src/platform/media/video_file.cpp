/*
 * Turns RGB images into an MP4 movie and summarises a movie read back. Writing checks the input,
 * adds the video stream and any sound stream, writes the header, then the video, the sound and the
 * trailer; the first step that fails ends the run with its reason in the error string. Reading
 * decodes the whole video stream but converts only its first and last usable frames to RGB. Both
 * directions share the 4:2:0 layout, in which two-by-two pixels have one pair of colour samples.
 */
#include "platform/media/video_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/media/ffmpeg_support.h"
#include "platform/media/sound_encoding.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/pixfmt.h>
}

namespace dvz {
namespace {

using namespace ffmpeg;

constexpr long kVideoBitRate = 1'500'000;
constexpr long kSoundBitRate = 64'000;

// Limits instead of wrapping: 300 becomes 255, where a plain cast would give 44.
std::uint8_t clampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// BT.601 studio range, 4:2:0: each chroma sample is the mean of its two-by-two pixels.
void rgbToYuv420(const RgbImage& image, AVFrame& frame) {
  // The weights are scaled by 256, and adding 128 rounds before the shift. White gives (220 * 255
  // + 128) >> 8 = 219, plus 16 is 235; black gives 16. Rows step by linesize, which can be larger
  // than the width.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.pixel(x, y);
      frame.data[0][y * frame.linesize[0] + x] =
          clampByte(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
    }
  }
  for (int y = 0; y < image.height / 2; ++y) {
    for (int x = 0; x < image.width / 2; ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const std::uint8_t* p = image.pixel(2 * x + dx, 2 * y + dy);
          r += p[0];
          g += p[1];
          b += p[2];
        }
      }
      // The mean drops its fraction: reds of 255, 255, 0 and 0 sum to 510 and give 127.
      r /= 4;
      g /= 4;
      b /= 4;
      frame.data[1][y * frame.linesize[1] + x] =
          clampByte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
      frame.data[2][y * frame.linesize[2] + x] =
          clampByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    }
  }
}

// Undoes the studio range scaling: luma 235 with neutral chroma 128 gives c = 219, and (298 * 219
// + 128) >> 8 = 255. Halving x and y makes four pixels share a chroma sample, so pixels (2, 2) to
// (3, 3) all read sample (1, 1).
RgbImage yuv420ToRgb(const AVFrame& frame) {
  RgbImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.rgb.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) *
                   3);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int c = frame.data[0][y * frame.linesize[0] + x] - 16;
      const int d = frame.data[1][(y / 2) * frame.linesize[1] + x / 2] - 128;
      const int e = frame.data[2][(y / 2) * frame.linesize[2] + x / 2] - 128;
      std::uint8_t* out =
          image.rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                              static_cast<std::size_t>(x)) *
                                 3;
      out[0] = clampByte((298 * c + 409 * e + 128) >> 8);
      out[1] = clampByte((298 * c - 100 * d - 208 * e + 128) >> 8);
      out[2] = clampByte((298 * c + 516 * d + 128) >> 8);
    }
  }
  return image;
}

bool openVideoStream(AVFormatContext& format, const RgbImage& first, int fps, EncodedStream& out,
                     std::string* error) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (codec == nullptr) return fail(error, "no MPEG-4 video encoder");
  out.codec.context = avcodec_alloc_context3(codec);
  AVCodecContext& c = *out.codec.context;
  c.width = first.width;
  c.height = first.height;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.time_base = AVRational{1, fps};
  c.framerate = AVRational{fps, 1};
  // Sets the key frame distance to as many frames as a second holds, so a seek has a nearby frame
  // to start from.
  c.gop_size = fps;
  c.bit_rate = kVideoBitRate;
  // The flag must be set before the encoder opens, because opening it then produces the global
  // header, which the parameter copy below passes on to the stream.
  if (format.oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int status = avcodec_open2(&c, codec, nullptr); status < 0) {
    return fail(error, "the video encoder refuses the frames: " + describe(status));
  }
  out.stream = avformat_new_stream(&format, nullptr);
  if (out.stream == nullptr) return fail(error, "cannot add a video stream");
  avcodec_parameters_from_context(out.stream->codecpar, &c);
  out.stream->time_base = c.time_base;
  return true;
}

bool writeFrames(AVFormatContext& format, EncodedStream& video, const std::vector<RgbImage>& frames,
                 std::string* error) {
  AVCodecContext& c = *video.codec.context;
  Frame frame;
  frame.frame->format = c.pix_fmt;
  frame.frame->width = c.width;
  frame.frame->height = c.height;
  // The format and size must be set first, as they determine the planes to allocate. An alignment
  // of 0 lets FFmpeg choose, so rows may be padded.
  if (const int status = av_frame_get_buffer(frame.frame, 0); status < 0)
    return fail(error, describe(status));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].width != c.width || frames[i].height != c.height) {
      return fail(error, "the frames differ in size");
    }
    // One frame is reused for every image. The encoder may still hold a reference to its buffer,
    // and this call then gives the frame a buffer of its own before the pixels are overwritten.
    if (const int status = av_frame_make_writable(frame.frame); status < 0)
      return fail(error, describe(status));
    rgbToYuv420(frames[i], *frame.frame);
    // Time is counted in units of 1/fps, so the index is the timestamp: at 30 frames a second,
    // frame 45 is shown at 1.5 seconds.
    frame.frame->pts = static_cast<std::int64_t>(i);
    if (const int status = encodeAndWrite(c, format, *video.stream, frame.frame, 1); status < 0) {
      return fail(error, "cannot encode the video: " + describe(status));
    }
  }
  // A null frame tells the encoder that no more input follows, so that it gives up the packets it
  // still holds back.
  if (const int status = encodeAndWrite(c, format, *video.stream, nullptr, 1); status < 0) {
    return fail(error, "cannot finish the video: " + describe(status));
  }
  return true;
}

bool encode(const std::string& path, const std::vector<RgbImage>& frames, int fps,
            const PcmSound* sound, std::string* error) {
  if (frames.empty() || frames.front().width <= 0 || frames.front().height <= 0 || fps <= 0) {
    return fail(error, "no frames to write");
  }
  // Chroma planes have half the width and height, rounded down in the conversion, so an odd size
  // would leave the last column or row without a colour sample.
  if (frames.front().width % 2 != 0 || frames.front().height % 2 != 0) {
    return fail(error, "frames must have an even width and height");
  }
  FormatOutput out;
  if (avformat_alloc_output_context2(&out.context, nullptr, "mp4", path.c_str()) < 0 ||
      out.context == nullptr) {
    return fail(error, "no mp4 muxer");
  }
  EncodedStream video;
  if (!openVideoStream(*out.context, frames.front(), fps, video, error)) return false;
  EncodedStream audio;
  // Sound without a positive sample rate counts as no sound, and the movie is written silent.
  const bool withSound = sound != nullptr && sound->sampleRate > 0;
  if (withSound && !openSoundStream(*out.context, AV_CODEC_ID_AAC, sound->sampleRate, 1,
                                    kSoundBitRate, audio, error)) {
    return false;
  }

  if (const int status = avio_open(&out.context->pb, path.c_str(), AVIO_FLAG_WRITE); status < 0) {
    return fail(error, "cannot write " + path + ": " + describe(status));
  }
  out.opened = true;
  // Every stream must have been added by now, since the header describes them all.
  if (const int status = avformat_write_header(out.context, nullptr); status < 0) {
    return fail(error, "cannot write the header: " + describe(status));
  }
  if (!writeFrames(*out.context, video, frames, error)) return false;
  if (withSound && !writeSoundStream(*out.context, audio, *sound, error)) return false;
  if (const int status = av_write_trailer(out.context); status < 0) {
    return fail(error, "cannot finish the file: " + describe(status));
  }
  return true;
}

}  // namespace

bool writeVideoFile(const std::string& path, const std::vector<RgbImage>& frames,
                    int framesPerSecond, const PcmSound* sound, std::string* error) {
  quietLibraries();
  if (encode(path, frames, framesPerSecond, sound, error)) return true;
  // By this point encode has returned and its local output objects are destroyed, so the removal
  // comes after their cleanup.
  std::remove(path.c_str());
  return false;
}

std::optional<VideoFileContents> readVideoFile(const std::string& path, std::string* error) {
  quietLibraries();
  DecodedStream stream;
  if (!openDecodedStream(path, AVMEDIA_TYPE_VIDEO, "video", stream, error)) return std::nullopt;
  FormatInput& in = stream.input;
  CodecContext& decoder = stream.decoder;

  VideoFileContents contents;
  contents.width = decoder.context->width;
  contents.height = decoder.context->height;
  contents.hasSound = av_find_best_stream(in.context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
  // The container's duration is in units of 1/AV_TIME_BASE second: 2,500,000 gives 2.5. FFmpeg's
  // mark for an unknown duration is negative, so it leaves the 0.
  if (in.context->duration > 0) {
    contents.durationSeconds = static_cast<double>(in.context->duration) / AV_TIME_BASE;
  }
  Frame last;
  decodeEveryFrame(stream, [&](AVFrame& frame) {
    if (frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P) {
      if (contents.frameCount == 0) contents.firstFrame = yuv420ToRgb(frame);
      // Keeps a reference to the newest frame instead of converting each one. The old reference
      // must be dropped first, as av_frame_ref expects an empty destination. Frames in other pixel
      // formats are counted but not kept.
      av_frame_unref(last.frame);
      av_frame_ref(last.frame, &frame);
    }
    ++contents.frameCount;
  });
  // No plane means that no frame was kept, and lastFrame stays empty. With a single usable frame,
  // both images come from it.
  if (last.frame->data[0] != nullptr) contents.lastFrame = yuv420ToRgb(*last.frame);
  return contents;
}

}  // namespace dvz
