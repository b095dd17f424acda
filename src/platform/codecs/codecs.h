/*
 * Declares the functions that the module's MediaModule object forwards to, which report failure by
 * their return value and, where they take `error`, a text.
 */
#pragma once

// The media module's own functions, each behind one entry of MediaModule.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/media_module.h"

namespace dvz::codecs {

bool writeAudio(FileSink& sink, AudioFileKind kind, const PcmSound& sound, int channels,
                long bitRate, std::string* error);
std::optional<PcmSound> readAudio(const std::string& path, int sampleRate, std::string* error);

// The encoder keeps a reference to `sink`, so the sink must outlive it. A `soundRate` of 0 gives a
// movie without a sound stream.
std::unique_ptr<MovieEncoder> startMovie(FileSink& sink, int width, int height,
                                         int framesPerSecond, int soundRate, std::string* error);
std::optional<VideoFileContents> readVideo(const std::string& path, std::string* error);

NSData encodeJpeg(const RgbImage& image, int quality);
std::optional<RgbImage> decodeJpeg(const NSData& data);
std::optional<JpegSize> jpegSize(const NSData& data);

RgbImage drawTestCard(const TestCard& card);
std::optional<HeldUpPicture> qrCodePicture(const std::string& text);
std::vector<FoundCode> readCodes(const RgbImage& frame);

}  // namespace dvz::codecs
