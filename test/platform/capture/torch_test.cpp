// The torch of a capture device: it changes only under the configuration lock, at a level above
// 0 and at most 1; a device without a torch, or a camera that has gone, stays dark.
#include <gtest/gtest.h>

#include "platform/capture/capture_hardware.h"
#include "platform/foundation/console.h"
#include "platform/services/services_fixture.h"

namespace dvz {
namespace {

class TorchTest : public ServicesTest {
 protected:
  // The default video device works on this camera, so tests can read here what reached the
  // simulated hardware and change what the device object finds.
  SimulatedCamera& back() { return simulatedHardware<CaptureHardware>().cameras[1]; }
};

TEST_F(TorchTest, TheTorchLightsOnlyUnderTheLockAndAtALevelItCanTake) {
  auto camera = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
  ASSERT_TRUE(camera && camera->hasTorch());
  NSErrorPtr error;
  EXPECT_FALSE(camera->setTorchModeOnWithLevel(1.0f, &error)) << "not locked";
  EXPECT_TRUE(error);
  // This setter hands back no error, so a refusal shows only in the mode staying Off.
  camera->setTorchMode(AVCaptureTorchMode::On);
  EXPECT_EQ(camera->torchMode(), AVCaptureTorchMode::Off);

  ASSERT_TRUE(camera->lockForConfiguration(&error));
  // Zero is among the refused levels because the lower bound is exclusive; the upper one is
  // inclusive, as the 1.0 accepted below shows.
  for (const float level : {0.0f, -0.5f, 1.5f}) {
    SCOPED_TRACE(level);
    // Without the reset, an error left by an earlier call would satisfy this round's check.
    error.reset();
    EXPECT_FALSE(camera->setTorchModeOnWithLevel(level, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(back().torchMode, AVCaptureTorchMode::Off);
  }
  EXPECT_TRUE(camera->setTorchModeOnWithLevel(1.0f, &error));
  EXPECT_EQ(camera->torchMode(), AVCaptureTorchMode::On);
  EXPECT_EQ(camera->torchLevel(), 1.0f);
  camera->setTorchMode(AVCaptureTorchMode::Off);
  camera->unlockForConfiguration();
  EXPECT_EQ(back().torchMode, AVCaptureTorchMode::Off);
  EXPECT_EQ(camera->torchLevel(), 0.0f);
}

TEST_F(TorchTest, ACameraWithoutATorchOrOneThatHasGoneStaysDark) {
  auto front = AVCaptureDevice::devices().front();
  ASSERT_FALSE(front->hasTorch());
  NSErrorPtr error;
  // The lock is held here, so the refusal below comes from the missing torch and not from a
  // missing lock.
  ASSERT_TRUE(front->lockForConfiguration(&error));
  EXPECT_FALSE(front->setTorchModeOnWithLevel(1.0f, &error));
  EXPECT_EQ(front->torchMode(), AVCaptureTorchMode::Off);

  auto camera = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
  // The device object was fetched while the camera was still there, so this covers an object that
  // outlasts its camera.
  back().missing = true;
  error.reset();
  EXPECT_FALSE(camera->lockForConfiguration(&error));
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->localizedDescription.empty());
  EXPECT_EQ(camera->torchMode(), AVCaptureTorchMode::Off);
}

}  // namespace
}  // namespace dvz
