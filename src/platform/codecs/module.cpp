// The media module's one entry: the platform finds devize_media_module in the shared library and
// reaches every media library through what it returns.
#include "platform/codecs/codecs.h"

namespace dvz::codecs {
namespace {

// A stateless adapter: each override passes its arguments to the function of the same name in
// dvz::codecs and returns the result unchanged. The `codecs::` prefix is needed, because an
// unqualified name would find the member itself.
class Libraries final : public MediaModule {
 public:
  bool writeAudio(FileSink& sink, AudioFileKind kind, const PcmSound& sound, int channels,
                  long bitRate, std::string* error) override {
    return codecs::writeAudio(sink, kind, sound, channels, bitRate, error);
  }
  std::optional<PcmSound> readAudio(const std::string& path, int sampleRate,
                                    std::string* error) override {
    return codecs::readAudio(path, sampleRate, error);
  }
  // The returned encoder goes on writing into `sink`, even while it is destroyed, so the caller
  // must keep the sink alive longer.
  std::unique_ptr<MovieEncoder> startMovie(FileSink& sink, int width, int height,
                                           int framesPerSecond, int soundRate,
                                           std::string* error) override {
    return codecs::startMovie(sink, width, height, framesPerSecond, soundRate, error);
  }
  std::optional<VideoFileContents> readVideo(const std::string& path,
                                             std::string* error) override {
    return codecs::readVideo(path, error);
  }
  NSData encodeJpeg(const RgbImage& image, int quality) override {
    return codecs::encodeJpeg(image, quality);
  }
  std::optional<RgbImage> decodeJpeg(const NSData& data) override {
    return codecs::decodeJpeg(data);
  }
  std::optional<JpegSize> jpegSize(const NSData& data) override { return codecs::jpegSize(data); }
  RgbImage drawTestCard(const TestCard& card) override { return codecs::drawTestCard(card); }
  std::optional<HeldUpPicture> qrCodePicture(const std::string& text) override {
    return codecs::qrCodePicture(text);
  }
  std::vector<FoundCode> readCodes(const RgbImage& frame) override {
    return codecs::readCodes(frame);
  }
};

}  // namespace
}  // namespace dvz::codecs

// C linkage keeps the name unmangled, so that a lookup by plain name finds it, and the attribute
// exports it even from a build that hides symbols by default.
extern "C" __attribute__((visibility("default"))) dvz::MediaModule* devize_media_module() {
  // Built on the first call and shared by all later ones; the module owns it, so callers must not
  // delete it.
  static dvz::codecs::Libraries libraries;
  return &libraries;
}
