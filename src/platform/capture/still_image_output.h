#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/capture/capture_session.h"
#include "platform/capture/sample_buffer.h"
#include "platform/foundation/data.h"

namespace dvz {

// AVCaptureStillImageOutput, the still capture of systems before 10.
class AVCaptureStillImageOutput : public AVCaptureOutput {
 public:
  std::map<std::string, std::string> outputSettings;

  // The completion runs once, in a main-queue task of its own after the hardware's latency, with
  // the still or an error. A connection that is none or not this output's gets an error.
  void captureStillImageAsynchronouslyFromConnection_completionHandler(
      const std::shared_ptr<AVCaptureConnection>& connection,
      std::function<void(const CMSampleBufferRef& buffer, const NSErrorPtr& error)> handler);

  // The JPEG data a still sample buffer carries; none without one.
  static NSDataPtr jpegStillImageNSDataRepresentation(const CMSampleBufferRef& buffer);
};

}  // namespace dvz
