/*
 * Tests a container that keeps one piece of hardware per type, made with its default values when
 * first asked for. Copies share nothing with their source, and simulatedHardware reaches the
 * pieces of whichever device is installed. Adopting another device merges the two: settings come
 * from the adopted one, while a type with a keepRecorded hook carries over what the live piece had
 * recorded.
 */
#include "platform/device/simulated_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dvz {
namespace {

// Two kinds of hardware as services declare them: one that records what the platform did with
// it, one that records nothing.
struct RecordingHardware {
  int setting = 1;
  std::vector<std::string> calls;
  // Called on the incoming piece with the live one as argument. An incoming setting of 5 thus ends
  // up beside the live calls {"start"}, and the incoming piece's own calls are dropped.
  void keepRecorded(RecordingHardware& live) { calls = std::move(live.calls); }
};
// Has no keepRecorded, so adopting must also work for a type without that hook.
struct PlainHardware {
  int setting = 7;
};

TEST(SimulatedDeviceTest, APieceIsMadeFreshOnFirstUseAndCopiesAreIndependent) {
  SimulatedDevice device;
  const SimulatedDevice& unused = device;
  // Read through a const reference, which must give default values even though no piece has been
  // made yet.
  EXPECT_EQ(unused.get<PlainHardware>().setting, 7) << "an unmade piece reads as a fresh one";
  device.get<PlainHardware>().setting = 3;
  EXPECT_EQ(device.get<PlainHardware>().setting, 3) << "the same piece every time";

  SimulatedDevice copy = device;
  copy.get<PlainHardware>().setting = 4;
  EXPECT_EQ(device.get<PlainHardware>().setting, 3);
  device = copy;
  copy.get<PlainHardware>().setting = 5;
  EXPECT_EQ(device.get<PlainHardware>().setting, 4);
}

TEST(SimulatedDeviceTest, TheInstalledDeviceIsCurrentAndWithoutOneAProcessWideDeviceServes) {
  SimulatedDevice& fallback = SimulatedDevice::current();
  SimulatedDevice mine;
  SimulatedDevice::install(&mine);
  EXPECT_EQ(&SimulatedDevice::current(), &mine);
  simulatedHardware<PlainHardware>().setting = 9;
  EXPECT_EQ(mine.get<PlainHardware>().setting, 9);
  // Uninstalled before the local device goes out of scope, because install was given its plain
  // address.
  SimulatedDevice::install(nullptr);
  EXPECT_EQ(&SimulatedDevice::current(), &fallback);
  EXPECT_EQ(simulatedHardware<PlainHardware>().setting, 7) << "the test's device left no trace";
}

TEST(SimulatedDeviceTest, AdoptingADeviceTakesItsSettingsAndKeepsWhatThePlatformRecorded) {
  SimulatedDevice live;
  live.get<RecordingHardware>().setting = 2;
  live.get<RecordingHardware>().calls = {"start"};
  live.get<PlainHardware>().setting = 8;

  SimulatedDevice wanted;
  wanted.get<RecordingHardware>().setting = 5;
  wanted.get<RecordingHardware>().calls = {"from the profile"};
  live.adopt(wanted);
  EXPECT_EQ(live.get<RecordingHardware>().setting, 5);
  EXPECT_EQ(live.get<RecordingHardware>().calls, std::vector<std::string>{"start"});
  EXPECT_EQ(live.get<PlainHardware>().setting, 7)
      << "a piece the wanted device lacks comes back fresh";

  // A piece only the wanted device has arrives as it is; the wanted device is untouched.
  SimulatedDevice fresh;
  fresh.adopt(wanted);
  EXPECT_EQ(fresh.get<RecordingHardware>().calls, std::vector<std::string>{"from the profile"});
  live.get<RecordingHardware>().setting = 6;
  EXPECT_EQ(wanted.get<RecordingHardware>().setting, 5);
}

}  // namespace
}  // namespace dvz
