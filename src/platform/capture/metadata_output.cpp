/*
 * Looks for codes in the camera picture of a running session at a fixed interval and passes those
 * of the requested types to the delegate. The session's start schedules one look, and each look
 * schedules the next until the session stops. Decoding goes through a process-wide record of the
 * last reading, so an unchanged picture costs only a comparison. The pending task and whether
 * codes were last reported are kept in the output.
 */
#include "platform/capture/metadata_output.h"

#include <algorithm>

#include "platform/capture/camera_scene.h"
#include "platform/capture/capture_hardware.h"
#include "platform/capture/qr_code.h"
#include "platform/device/simulated_device.h"
#include "platform/foundation/console.h"

namespace dvz {
namespace {

// The decoder's names of the kinds of code and the platform's types for them.
const std::pair<const char*, const AVMetadataObjectType*> kKinds[] = {
    {"QR-Code", &AVMetadataObjectTypeQRCode},
    {"EAN-13", &AVMetadataObjectTypeEAN13Code},
    {"EAN-8", &AVMetadataObjectTypeEAN8Code},
    {"CODE-128", &AVMetadataObjectTypeCode128Code},
};

// Nothing is returned for a kind outside the table, and look() then drops that code.
std::optional<AVMetadataObjectType> typeOfKind(const std::string& kind) {
  for (const auto& [name, type] : kKinds) {
    if (kind == name) return *type;
  }
  return std::nullopt;
}

// Two absent pictures are the same, and an absent one differs from a present one. The first test
// guarantees that b has a value whenever a has.
bool samePicture(const std::optional<HeldUpPicture>& a, const std::optional<HeldUpPicture>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->size == b->size && a->modules == b->modules);
}

// What the decoder read in the frames of one camera with one picture held up; reading again is
// needed only when either changes (the rest of the frame is the test card, which holds no code).
struct LastReading {
  std::string camera;
  std::optional<HeldUpPicture> heldUp;
  std::vector<FoundCode> codes;
};

// Remembers a single reading, so two sessions looking through different cameras in turn decode
// each time. The reference points to that record and holds its contents only until a call for
// another camera or picture.
const std::vector<FoundCode>& codesSeenBy(const AVCaptureDevice& camera) {
  static LastReading last;
  static bool valid = false;
  const CaptureHardware& hardware = simulatedHardware<CaptureHardware>();
  if (!valid || last.camera != camera.uniqueID() || !samePicture(last.heldUp, hardware.heldUp)) {
    last.camera = camera.uniqueID();
    // A copy, because the operator can change the hardware's picture in place and the next
    // comparison needs the old one.
    last.heldUp = hardware.heldUp;
    last.codes = readCodes(cameraFrame(camera, MainQueue::main().now()));
    valid = true;
  }
  return last.codes;
}

}  // namespace

AVCaptureMetadataOutput::~AVCaptureMetadataOutput() {
  // The output may be destroyed when no main queue is installed, so that is checked before asking
  // for it.
  if (nextLook_ && MainQueue::installed()) MainQueue::main().cancel(*nextLook_);
}

// The queue argument is not used: looks run as main-queue tasks, and the delegate is called from
// there. The weak pointer does not keep the delegate alive.
void AVCaptureMetadataOutput::setMetadataObjectsDelegate_queue(
    std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate, MainQueue&) {
  delegate_ = std::move(delegate);
}

std::vector<AVMetadataObjectType> AVCaptureMetadataOutput::availableMetadataObjectTypes() {
  if (!connectionWithMediaType(AVMediaTypeVideo)) return {};
  std::vector<AVMetadataObjectType> types;
  for (const auto& kind : kKinds) types.push_back(*kind.second);
  return types;
}

// Takes the whole list or nothing: one unsupported type leaves the earlier choice in force.
// Without a connected camera no type is available, so the output must first be added to a session
// that has one. An empty list is accepted and ends the reading of codes.
void AVCaptureMetadataOutput::setMetadataObjectTypes(
    const std::vector<AVMetadataObjectType>& types) {
  const auto available = availableMetadataObjectTypes();
  for (const auto& type : types) {
    if (std::find(available.begin(), available.end(), type) == available.end()) {
      Console::print(
          "*** -[AVCaptureMetadataOutput setMetadataObjectTypes:] Unsupported type found - "
          "use -availableMetadataObjectTypes");
      return;
    }
  }
  types_ = types;
}

void AVCaptureMetadataOutput::sessionDidStartRunning() {
  // A pending look means the chain is already going; a second one would double the rate.
  if (nextLook_) return;
  // The task holds the output weakly, so a waiting look does not prolong its life.
  // shared_from_this() requires the output to be owned by a shared_ptr.
  std::weak_ptr<AVCaptureMetadataOutput> weak = shared_from_this();
  nextLook_ = MainQueue::main().after(kMetadataScanInterval, [weak] {
    if (auto self = weak.lock()) self->look();
  });
}

void AVCaptureMetadataOutput::sessionDidStopRunning() {
  if (nextLook_) MainQueue::main().cancel(*nextLook_);
  nextLook_.reset();
  // A later start begins afresh and does not report the disappearance of codes from the earlier
  // run.
  reported_ = false;
}

void AVCaptureMetadataOutput::look() {
  // This task has fired. Were its handle kept, sessionDidStartRunning() below would return at once
  // and no further look would follow.
  nextLook_.reset();
  const auto owner = session();
  if (!owner || !owner->isRunning()) return;
  const auto connection = connectionWithMediaType(AVMediaTypeVideo);
  std::vector<std::shared_ptr<AVMetadataObject>> objects;
  if (connection && !types_.empty()) {
    for (const FoundCode& code : codesSeenBy(*connection->input()->device())) {
      const auto type = typeOfKind(code.kind);
      if (!type || std::find(types_.begin(), types_.end(), *type) == types_.end()) continue;
      // Bounds are fractions of the frame: left 160 and width 320 of 640 give 0.25 and 0.5. The
      // casts keep the division in floating point.
      const CGRect bounds = CGRectMake(static_cast<double>(code.left) / kCameraFrameWidth,
                                       static_cast<double>(code.top) / kCameraFrameHeight,
                                       static_cast<double>(code.width) / kCameraFrameWidth,
                                       static_cast<double>(code.height) / kCameraFrameHeight);
      objects.push_back(
          std::make_shared<AVMetadataMachineReadableCodeObject>(*type, bounds, code.text));
    }
  }
  // Scheduled before the delegate is called, so a delegate that stops the session cancels this
  // look too; scheduling afterwards would start the chain again.
  sessionDidStartRunning();  // the next look
  // An empty result is reported once, when codes disappear. Looks that find 1, 1, 0 and 0 codes
  // make three calls, the third with an empty list.
  if (objects.empty() && !reported_) return;
  reported_ = !objects.empty();
  if (auto listener = delegate_.lock()) {
    listener->captureOutput_didOutputMetadataObjects_fromConnection(*this, objects,
                                                                    connection.get());
  }
}

}  // namespace dvz
