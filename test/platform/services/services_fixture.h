#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/capture/capture_device.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/location/location_manager.h"
#include "platform/media/audio_session.h"
#include "platform/motion/sensor_recorder.h"
#include "platform/privacy/permission_prompts.h"
#include "support/platform_reset.h"

namespace dvz {

// A virtual-clock main queue, a fresh simulated device, and every service back at its defaults.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() : queue_(std::make_unique<VirtualClock>()) {
    MainQueue::install(&queue_);
    SimulatedDevice::install(&device_);
    resetPlatform();
  }
  ~ServicesTest() override {
    resetPlatform();
    SimulatedDevice::install(nullptr);
    MainQueue::install(nullptr);
  }

  MainQueue queue_;
  SimulatedDevice device_;
};

}  // namespace dvz
