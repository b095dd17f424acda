#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/capture_session.h"
#include "platform/capture/metadata_output_delegate.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/geometry.h"

namespace dvz {

using AVMetadataObjectType = std::string;
inline const AVMetadataObjectType AVMetadataObjectTypeQRCode = "org.iso.QRCode";
inline const AVMetadataObjectType AVMetadataObjectTypeEAN13Code = "org.gs1.EAN-13";
inline const AVMetadataObjectType AVMetadataObjectTypeEAN8Code = "org.gs1.EAN-8";
inline const AVMetadataObjectType AVMetadataObjectTypeCode128Code = "org.iso.Code128";

// Something a metadata output found in a frame. Its bounds are relative to the frame (0 to 1 on
// each axis) until a preview layer transforms the object into its own coordinates.
class AVMetadataObject {
 public:
  AVMetadataObject(AVMetadataObjectType type, CGRect bounds)
      : type_(std::move(type)), bounds_(bounds) {}
  virtual ~AVMetadataObject() = default;
  const AVMetadataObjectType& type() const { return type_; }
  CGRect bounds() const { return bounds_; }

 private:
  AVMetadataObjectType type_;
  CGRect bounds_;
};

// A code read from a frame, with the text it carries (none when its data is not text).
class AVMetadataMachineReadableCodeObject : public AVMetadataObject {
 public:
  AVMetadataMachineReadableCodeObject(AVMetadataObjectType type, CGRect bounds,
                                      std::optional<std::string> stringValue)
      : AVMetadataObject(std::move(type), bounds), stringValue_(std::move(stringValue)) {}
  const std::optional<std::string>& stringValue() const { return stringValue_; }

 private:
  std::optional<std::string> stringValue_;
};

// How often a running metadata output looks at its camera's frames.
inline constexpr Duration kMetadataScanInterval = milliseconds(200);

// AVCaptureMetadataOutput: reads codes in the frames its session's camera sees while the session
// runs, every kMetadataScanInterval. Each look that finds codes of the asked-for types reports them
// to the delegate; the first look that finds none after a report reports an empty list. Types can
// be asked for only while the session has a camera (availableMetadataObjectTypes); asking for
// another is refused with a console line, and the asked-for types stay as they were.
class AVCaptureMetadataOutput : public AVCaptureOutput,
                                public std::enable_shared_from_this<AVCaptureMetadataOutput> {
 public:
  ~AVCaptureMetadataOutput() override;

  // Reports go to `delegate`, on the main queue (the only queue the device delivers on).
  void setMetadataObjectsDelegate_queue(
      std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate, MainQueue& queue);
  std::vector<AVMetadataObjectType> availableMetadataObjectTypes();
  const std::vector<AVMetadataObjectType>& metadataObjectTypes() const { return types_; }
  void setMetadataObjectTypes(const std::vector<AVMetadataObjectType>& types);

 protected:
  void sessionDidStartRunning() override;
  void sessionDidStopRunning() override;

 private:
  void look();

  std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate_;
  std::vector<AVMetadataObjectType> types_;
  std::optional<TaskId> nextLook_;
  bool reported_ = false;  // the latest report listed codes
};

}  // namespace dvz
