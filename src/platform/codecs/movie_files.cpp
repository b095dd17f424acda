/*
 * Writes MP4 movies frame by frame, and reads video files back for their size, length, frame count
 * and first and last pictures. On the writing side, start() opens the container, streams and
 * converter and writes the header, addFrame() converts and encodes one picture a call, and
 * finish() drains the encoder, adds the sound and closes the container. That order is fixed: the
 * header needs the streams, and a drained encoder takes no more frames. Reading decodes the whole
 * file but converts at most two frames to RGB.
 */
#include <algorithm>

#include "platform/codecs/codecs.h"
#include "platform/codecs/ffmpeg_support.h"
#include "platform/codecs/sound_encoding.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace dvz::codecs {
namespace {

using namespace ffmpeg;

// Target rate in bits a second: a minute of video comes to about 11 MB, and a minute of sound at
// the rate below to about 0.5 MB.
constexpr long kVideoBitRate = 1'500'000;
constexpr long kSoundBitRate = 64'000;

struct Scaler {
  SwsContext* context = nullptr;
  ~Scaler() { sws_freeContext(context); }
};

// The conversion between packed RGB and the movies' BT.601 4:2:0 pictures, either way.
bool openScaler(Scaler& scaler, int width, int height, AVPixelFormat from, AVPixelFormat to) {
  // Both sides have the same size, so only the pixel format changes.
  scaler.context = sws_getContext(width, height, from, width, height, to,
                                  SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  return scaler.context != nullptr;
}

// A picture of FFmpeg's own, aligned and padded. libswscale reads and writes whole vectors past a
// line's last pixel, so the RGB side of a conversion is such a picture too, and the pixels are
// copied in or out.
bool allocatePicture(Frame& picture, AVPixelFormat format, int width, int height,
                     std::string* error) {
  // av_frame_get_buffer works out the planes from these three fields, so they are set first; its 0
  // lets FFmpeg choose the alignment.
  picture.frame->format = format;
  picture.frame->width = width;
  picture.frame->height = height;
  if (const int status = av_frame_get_buffer(picture.frame, 0); status < 0) {
    return fail(error, describe(status));
  }
  return true;
}

bool openVideoStream(AVFormatContext& format, int width, int height, int fps, EncodedStream& out,
                     std::string* error) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (codec == nullptr) return fail(error, "no MPEG-4 video encoder");
  out.codec.context = avcodec_alloc_context3(codec);
  AVCodecContext& c = *out.codec.context;
  c.width = width;
  c.height = height;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so time stamps are plain frame numbers: at 10 frames a second, frame 25
  // is shown at 2.5 seconds.
  c.time_base = AVRational{1, fps};
  c.framerate = AVRational{fps, 1};
  // At most one second of frames separates two key frames.
  c.gop_size = fps;
  c.bit_rate = kVideoBitRate;
  return openEncodedStream(
      format, *codec, out,
      {"the video encoder refuses the frames", "cannot add a video stream"}, error);
}

// A movie whose frames are converted and encoded as they come; only the encoder's own pictures
// are held, never the frames.
class StreamedMovie final : public MovieEncoder {
 public:
  explicit StreamedMovie(FileSink& sink) : sink_(sink) {}

  bool start(int width, int height, int fps, int soundRate, std::string* error) {
    if (width <= 0 || height <= 0 || fps <= 0) return fail(error, "no frames to write");
    // 4:2:0 stores colour at half the width and height: 640 by 480 has colour planes of 320 by
    // 240, and an odd size would not halve.
    if (width % 2 != 0 || height % 2 != 0) {
      return fail(error, "frames must have an even width and height");
    }
    if (!openSinkOutput(out_, "mp4", sink_, error)) return false;
    if (!openVideoStream(*out_.context, width, height, fps, video_, error)) return false;
    // Without a sound rate audio_.stream stays null, which is how finish() knows to write no
    // sound.
    if (soundRate > 0 && !openSoundStream(*out_.context, AV_CODEC_ID_AAC, soundRate, 1,
                                          kSoundBitRate, audio_, error)) {
      return false;
    }
    if (!openScaler(scaler_, width, height, AV_PIX_FMT_RGB24, AV_PIX_FMT_YUV420P)) {
      return fail(error, "no colour conversion for the frames");
    }
    if (!allocatePicture(rgb_, AV_PIX_FMT_RGB24, width, height, error) ||
        !allocatePicture(picture_, AV_PIX_FMT_YUV420P, width, height, error)) {
      return false;
    }
    // The muxer may change the streams' time bases here, so encodeAndWrite rescales each packet to
    // the stream's current one.
    if (const int status = avformat_write_header(out_.context, nullptr); status < 0) {
      return fail(error, "cannot write the header: " + out_.reason(sink_, status));
    }
    return true;
  }

  bool addFrame(const RgbImage& frame, std::string* error) override {
    AVCodecContext& c = *video_.codec.context;
    if (frame.width != c.width || frame.height != c.height ||
        frame.rgb.size() != static_cast<std::size_t>(frame.width) *
                                static_cast<std::size_t>(frame.height) * 3) {
      return fail(error, "the frames differ in size");
    }
    // The encoder may still hold a reference to the previous picture's buffer; this then gives
    // picture_ a new one, so the conversion below does not overwrite a frame in use.
    if (const int status = av_frame_make_writable(picture_.frame); status < 0) {
      return fail(error, describe(status));
    }
    // The incoming rows are packed at three bytes a pixel, while FFmpeg's rows may be padded, so
    // each side is stepped by its own line size.
    av_image_copy_plane(rgb_.frame->data[0], rgb_.frame->linesize[0], frame.rgb.data(),
                        frame.width * 3, frame.width * 3, frame.height);
    sws_scale(scaler_.context, rgb_.frame->data, rgb_.frame->linesize, 0, frame.height,
              picture_.frame->data, picture_.frame->linesize);
    // The number advances even when encoding then fails, so no time stamp is used twice.
    picture_.frame->pts = frames_++;
    if (const int status = encodeAndWrite(c, *out_.context, *video_.stream, picture_.frame, 1);
        status < 0) {
      return fail(error, "cannot encode the video: " + out_.reason(sink_, status));
    }
    return true;
  }

  // To be called once, after the last frame. Sound given to a movie started without a sound rate
  // is ignored.
  bool finish(const PcmSound* sound, std::string* error) override {
    if (frames_ == 0) return fail(error, "no frames to write");
    AVCodecContext& c = *video_.codec.context;
    // The null frame tells the encoder that the video is over, and it hands back the packets it
    // still held.
    if (const int status = encodeAndWrite(c, *out_.context, *video_.stream, nullptr, 1);
        status < 0) {
      return fail(error, "cannot finish the video: " + out_.reason(sink_, status));
    }
    if (audio_.stream != nullptr) {
      // A movie opened with a sound stream but given no sound gets an empty one at the encoder's
      // rate.
      const PcmSound silence{audio_.codec.context->sample_rate, {}};
      if (!writeSoundStream(*out_.context, audio_, sound ? *sound : silence, error)) return false;
    }
    if (const int status = av_write_trailer(out_.context); status < 0) {
      return fail(error, "cannot finish the file: " + out_.reason(sink_, status));
    }
    // The file's last bytes may still sit in the output buffer, so a full disk may show only at
    // this flush.
    return flushSinkOutput(out_, sink_, error);
  }

 private:
  FileSink& sink_;
  // Members are destroyed in reverse order, so out_ goes after the streams and pictures, and its
  // destructor still flushes into sink_.
  FormatOutput out_;
  EncodedStream video_;
  EncodedStream audio_;
  Scaler scaler_;
  Frame rgb_;
  Frame picture_;
  std::int64_t frames_ = 0;
};

// Gives an image of no size when the picture cannot be allocated.
RgbImage toRgb(SwsContext& scaler, const AVFrame& frame) {
  RgbImage image;
  Frame rgb;
  if (!allocatePicture(rgb, AV_PIX_FMT_RGB24, frame.width, frame.height, nullptr)) return image;
  sws_scale(&scaler, frame.data, frame.linesize, 0, frame.height, rgb.frame->data,
            rgb.frame->linesize);
  image.width = frame.width;
  image.height = frame.height;
  image.rgb.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) *
                   3);
  av_image_copy_plane(image.rgb.data(), frame.width * 3, rgb.frame->data[0], rgb.frame->linesize[0],
                      frame.width * 3, frame.height);
  return image;
}

}  // namespace

std::unique_ptr<MovieEncoder> startMovie(FileSink& sink, int width, int height,
                                         int framesPerSecond, int soundRate, std::string* error) {
  quietLibraries();
  auto movie = std::make_unique<StreamedMovie>(sink);
  if (!movie->start(width, height, framesPerSecond, soundRate, error)) return nullptr;
  return movie;
}

std::optional<VideoFileContents> readVideo(const std::string& path, std::string* error) {
  quietLibraries();
  DecodedStream stream;
  if (!openDecodedStream(path, AVMEDIA_TYPE_VIDEO, "video", stream, error)) return std::nullopt;
  FormatInput& in = stream.input;
  CodecContext& decoder = stream.decoder;

  VideoFileContents contents;
  contents.width = decoder.context->width;
  contents.height = decoder.context->height;
  contents.hasSound = av_find_best_stream(in.context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
  // The container's length is in microseconds, so 2,500,000 gives 2.5 seconds; an unknown length
  // is negative and leaves the default.
  if (in.context->duration > 0) {
    contents.durationSeconds = static_cast<double>(in.context->duration) / AV_TIME_BASE;
  }
  Scaler scaler;
  if (contents.width > 0 && contents.height > 0) {
    openScaler(scaler, contents.width, contents.height, AV_PIX_FMT_YUV420P, AV_PIX_FMT_RGB24);
  }
  Frame last;
  decodeEveryFrame(stream, [&](AVFrame& frame) {
    // The converter fits one size and pixel layout; other frames are counted but give no picture.
    if (scaler.context != nullptr && frame.width == contents.width &&
        frame.height == contents.height &&
        (frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P)) {
      if (contents.frameCount == 0) contents.firstFrame = toRgb(*scaler.context, frame);
      // The decoder's frame is reused after this call, so a reference keeps its buffers alive
      // without copying pixels. The old reference is dropped first, since av_frame_ref expects an
      // empty target.
      av_frame_unref(last.frame);
      av_frame_ref(last.frame, &frame);
    }
    ++contents.frameCount;
  });
  // Still null when no frame suited the converter; with a single suitable frame, first and last
  // are the same picture.
  if (last.frame->data[0] != nullptr) contents.lastFrame = toRgb(*scaler.context, *last.frame);
  return contents;
}

}  // namespace dvz::codecs
