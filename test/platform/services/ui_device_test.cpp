/*
 * Checks the battery, memory and version readings against values planted in the simulated device.
 * The tests write to the simulated hardware or the device info and read back through the public
 * classes, so a reading has to come from the live value and not from a copy taken earlier. The
 * fixture resets the platform around each test, so a test may leave its changes behind.
 */
#include "platform/device/ui_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/device/device_info.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/device/simulated_device.h"
#include "services_fixture.h"

namespace dvz {
namespace {

using State = UIDeviceBatteryState;
using UIDeviceTest = ServicesTest;

TEST_F(UIDeviceTest, BatteryStateReadsUnknownWhileMonitoringIsOff) {
  UIDevice& device = UIDevice::currentDevice();
  ASSERT_FALSE(device.isBatteryMonitoringEnabled()) << "monitoring starts off";
  // Unknown is in the list as well: its reading is the same with monitoring on or off, so there
  // only the flag tells the two apart.
  for (State state : {State::Unplugged, State::Charging, State::Full, State::Unknown}) {
    SCOPED_TRACE(static_cast<int>(state));
    simulatedHardware<UIDeviceHardware>().batteryState = state;
    device.setBatteryMonitoringEnabled(false);
    EXPECT_EQ(device.batteryState(), State::Unknown);
    device.setBatteryMonitoringEnabled(true);
    EXPECT_TRUE(device.isBatteryMonitoringEnabled());
    EXPECT_EQ(device.batteryState(), state);
    device.setBatteryMonitoringEnabled(false);
    EXPECT_FALSE(device.isBatteryMonitoringEnabled());
    EXPECT_EQ(device.batteryState(), State::Unknown);
  }
  // Four states with three setter calls each make 12. The first call of each round switches off
  // what is already off, and it is counted too.
  EXPECT_EQ(simulatedHardware<UIDeviceHardware>().monitoringCalls.size(), 12u);
}

TEST_F(UIDeviceTest, MonitoredBatteryFollowsTheDeviceAndAResetTurnsMonitoringOff) {
  UIDevice& device = UIDevice::currentDevice();
  device.setBatteryMonitoringEnabled(true);
  device.setBatteryMonitoringEnabled(true);
  EXPECT_EQ(device.batteryState(), State::Unplugged) << "the device's default";
  simulatedHardware<UIDeviceHardware>().batteryState = State::Charging;
  EXPECT_EQ(device.batteryState(), State::Charging) << "a plug-in shows at once";
  simulatedHardware<UIDeviceHardware>().batteryState = State::Full;
  EXPECT_EQ(device.batteryState(), State::Full);
  EXPECT_EQ(simulatedHardware<UIDeviceHardware>().monitoringCalls, (std::vector<bool>{true, true}));

  // The reference taken before the reset is still used after it, so the reset has to restore the
  // same object rather than replace it.
  resetDevice();
  EXPECT_FALSE(device.isBatteryMonitoringEnabled());
  EXPECT_EQ(device.batteryState(), State::Unknown);
  EXPECT_TRUE(simulatedHardware<UIDeviceHardware>().monitoringCalls.empty());
  EXPECT_EQ(simulatedHardware<UIDeviceHardware>().batteryState, State::Unplugged);
}

TEST_F(UIDeviceTest, MemoryAndSystemVersionComeFromTheDeviceInfo) {
  struct Case {
    std::uint64_t bytes;
    const char* version;
  };
  // 4ull << 30 is 4294967296, one more than 32 bits can hold, and the extra byte in the third row
  // would show any rounding.
  const Case cases[] = {
      {4ull << 30, "17.5"},
      {2ull << 30, "12.5.7"},
      {(16ull << 30) + 1, "18.0"},
      {0, "10.3.4"},
  };
  EXPECT_EQ(NSProcessInfo::processInfo().physicalMemory(), DeviceInfo{}.physicalMemory);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    currentDeviceInfo().physicalMemory = c.bytes;
    currentDeviceInfo().systemVersion = c.version;
    EXPECT_EQ(NSProcessInfo::processInfo().physicalMemory(), c.bytes);
    EXPECT_EQ(UIDevice::currentDevice().systemVersion(), c.version);
  }
}

}  // namespace
}  // namespace dvz
