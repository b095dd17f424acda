
/*
 * Turns RGB images into JPEG data and back, in memory, with libjpeg. The public functions check
 * their input and own the C++ objects, while encodeInto and decodeInto make the library calls
 * under a setjmp. An error jumps back there, where the library's object is destroyed and false
 * returned. Reading a picture's size takes the same path as decoding it, but stops after the
 * header.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/codecs/codecs.h"

namespace dvz::codecs {
namespace {

// No picture this device makes or reads is larger; a header that claims more is not trusted.
constexpr long kMostPixels = 8192L * 8192L;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp of the call in progress. Warnings (corrupt or truncated data) count as failures too.
struct Failure {
  // Must stay the first member: `info->err` points here, and failHere casts that pointer back to
  // the whole Failure.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void failHere(j_common_ptr info) {
  std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1);
}

// libjpeg passes a negative level for warnings and 0 or more for trace messages, which are dropped
// here.
void warningIsFailure(j_common_ptr info, int level) {
  if (level < 0) failHere(info);
}

// jpeg_std_error fills in the whole table of handlers, so the two replacements have to follow it.
void installFailure(Failure& failure, jpeg_common_struct* info) {
  info->err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = failHere;
  failure.manager.emit_message = warningIsFailure;
}

// Only plain C objects live in the frames between setjmp and the jump.
bool encodeInto(const RgbImage& image, int quality, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct info{};
  Failure failure;
  installFailure(failure, reinterpret_cast<jpeg_common_struct*>(&info));
  // Set before jpeg_create_compress, which can already report an error; `info` starts zeroed, so
  // destroying it that early does nothing.
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Picks its defaults from in_color_space, so the input fields come first; it also resets the
  // quality, so jpeg_set_quality comes after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const auto stride = static_cast<std::size_t>(image.width) * 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Writes out the last bytes and stores the final buffer address and size for the caller.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

enum class Stop { AfterHeader, AfterPixels };

// A failure after the header leaves `out` partly filled, so callers must drop it on false.
bool decodeInto(const NSData& data, Stop stop, RgbImage* out) {
  jpeg_decompress_struct info{};
  Failure failure;
  installFailure(failure, reinterpret_cast<jpeg_common_struct*>(&info));
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  // Checked before pixel memory is allocated: 8192 by 8192 passes, 8193 by 8192 is refused.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      static_cast<long>(info.image_width) * static_cast<long>(info.image_height) > kMostPixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out->width = static_cast<int>(info.image_width);
  out->height = static_cast<int>(info.image_height);
  if (stop == Stop::AfterHeader) {
    jpeg_destroy_decompress(&info);
    return true;
  }
  // Reading the header chose a default, so this has to follow it; greyscale files then also give
  // three bytes a pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const auto stride = static_cast<std::size_t>(info.output_width) * 3;
  out->rgb.assign(stride * info.output_height, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->rgb.data() + info.output_scanline * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

NSData encodeJpeg(const RgbImage& image, int quality) {
  // encodeInto computes row addresses from the size alone, so the pixels must match it exactly: 2
  // by 2 needs 12 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) *
                              static_cast<std::size_t>(image.height) * 3) {
    return {};
  }
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool done = encodeInto(image, quality, &buffer, &size);
  NSData bytes;
  if (done && buffer) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

std::optional<RgbImage> decodeJpeg(const NSData& data) {
  if (data.empty()) return std::nullopt;
  RgbImage image;
  if (!decodeInto(data, Stop::AfterPixels, &image)) return std::nullopt;
  return image;
}

std::optional<JpegSize> jpegSize(const NSData& data) {
  if (data.empty()) return std::nullopt;
  RgbImage image;
  // The pixels are never decoded, so damage after the header goes unnoticed here.
  if (!decodeInto(data, Stop::AfterHeader, &image)) return std::nullopt;
  return JpegSize{image.width, image.height};
}

}  // namespace dvz::codecs
