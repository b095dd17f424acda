/*
 * Forwards both calls to the loaded media module; without one, callers get no picture or an empty
 * list instead of an error.
 */
#include "platform/capture/qr_code.h"

#include "platform/media/media_module.h"

namespace dvz {

std::optional<HeldUpPicture> qrCodePicture(const std::string& text) {
  MediaModule* media = mediaModule();
  return media ? media->qrCodePicture(text) : std::nullopt;
}

std::vector<FoundCode> readCodes(const RgbImage& frame) {
  MediaModule* media = mediaModule();
  return media ? media->readCodes(frame) : std::vector<FoundCode>{};
}

}  // namespace dvz
