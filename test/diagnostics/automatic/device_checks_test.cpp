// The device checks against the conditions of the simulated device: battery, internal memory,
// RAM and SIM card (Processor and USB pass on every device; their timing is tested with the
// others).
#include <filesystem>
#include <fstream>

#include "automatic_fixture.h"
#include "core/screen_constants.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/foundation/disk_hardware.h"
#include "platform/foundation/file_manager.h"
#include "platform/radios/telephony.h"
#include "platform/radios/telephony_hardware.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;

// Base of the checks below. The simulated conditions have to be set before passes() is called,
// because passes() launches the app and runs the check to its end.
class DeviceCheck : public AutomaticPhaseTest {
 protected:
  // Runs the check alone before a manual test; true when it passed, as row, message and record
  // all say.
  bool passes(const std::string& name) {
    // The manual test at the end is never run; it only follows the check in the list. A launch
    // that fails has already reported its failure, so false is enough here.
    if (!startList("A_" + name + "#M_Camera Rear#", /*withStation=*/true)) return false;
    if (!runUntilClosed()) {
      ADD_FAILURE() << "the screen never closed";
      return false;
    }
    // The row's text decides the verdict and everything else is held against it. A row stuck at
    // "Running" counts as not passed and then fails the next line, which accepts nothing but
    // "Fail".
    const bool pass = resultText(0) == "Pass";
    EXPECT_EQ(resultText(0), pass ? "Pass" : "Fail");
    EXPECT_EQ(resultColour(0), pass ? passGreen() : UIColor::redColor());
    // The match is exact: one record, and below one message, so a verdict reported twice fails as
    // well. For Battery these are "A_Battery#Pass" and "*%Hello#Battery#pass#%*".
    EXPECT_THAT(records(), ElementsAre("A_" + name + (pass ? "#Pass" : "#Fail")));
    EXPECT_THAT(received(*station), ElementsAre("*%Hello#" + name + (pass ? "#pass#%*" : "#fail#%*")));
    return pass;
  }
};

class Battery : public DeviceCheck, public ::testing::WithParamInterface<UIDeviceBatteryState> {};

// The verdict does not depend on the battery's state, not even on Unknown. What the test guards
// besides is that monitoring is switched on once and then off once, and stays off.
TEST_P(Battery, PassesInEveryStateAndSwitchesMonitoringOffAfterwards) {
  simulatedHardware<UIDeviceHardware>().batteryState = GetParam();
  EXPECT_TRUE(passes("Battery"));
  EXPECT_THAT(simulatedHardware<UIDeviceHardware>().monitoringCalls, ElementsAre(true, false));
  EXPECT_FALSE(UIDevice::currentDevice().isBatteryMonitoringEnabled());
}

INSTANTIATE_TEST_SUITE_P(States, Battery,
                         ::testing::Values(UIDeviceBatteryState::Unknown,
                                           UIDeviceBatteryState::Unplugged,
                                           UIDeviceBatteryState::Charging,
                                           UIDeviceBatteryState::Full));

// The documents folder and what its disk does with the probe file.
struct MemoryCase {
  // Also becomes the test's name through caseName(), so labels have to differ from one another.
  const char* label;
  bool documentsFolder;
  // Independent faults of the simulated disk, which a row can combine.
  bool diskFull, readFails, writesAltered, removeFails;
  const char* staleProbe;  // the content of a "file.txt" an earlier run left, or null
  // The expected verdict, separate from `probeLeft`: a check can pass and still leave its file
  // behind, as with "a file that cannot be removed".
  bool pass;
  bool probeLeft;  // "file.txt" is still there afterwards
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.label; }

// The stale files tell a real write from a lucky read. With "old text", a pass needs the new
// content on the disk. With "some text" and a full disk, the old file already matches what the
// check expects to read, so only noticing the failed write gives the right verdict, Fail.
const MemoryCase kMemoryCases[] = {
    {"a working disk", true, false, false, false, false, nullptr, true, false},
    {"no documents folder", false, false, false, false, false, nullptr, false, false},
    {"a read error", true, false, true, false, false, nullptr, false, false},
    {"altered content", true, false, false, true, false, nullptr, false, false},
    {"a stale file is replaced", true, false, false, false, false, "old text", true, false},
    {"a full disk behind a stale matching file", true, true, false, false, false, "some text",
     false, false},
    {"a file that cannot be removed", true, false, false, false, true, nullptr, true, true},
    // What a failed write leaves reads back as written, but the write failed.
    {"a full disk behind a stale matching file that cannot be removed", true, true, false, false,
     true, "some text", false, true},
};

class InternalMemory : public DeviceCheck, public ::testing::WithParamInterface<MemoryCase> {
 protected:
  // Asks the same file manager that the simulated disk stands behind; without a documents folder
  // the result is an empty path.
  static std::string documentsPath() {
    auto urls = NSFileManager::defaultManager().URLsForDirectory_inDomains(
        NSSearchPathDirectory::DocumentDirectory, NSSearchPathDomainMask::UserDomainMask);
    return urls.empty() ? std::string() : urls.front()->path();
  }
};

TEST_P(InternalMemory, PassesOnlyWhenTheProbeReadsBackAsWritten) {
  const MemoryCase& c = GetParam();
  auto& disk = simulatedHardware<DiskHardware>();
  // The path has to be taken before `hasDocumentsFolder` is set below; in the case without a
  // folder, the lookup would otherwise give no path to look at afterwards.
  const std::string probe = documentsPath() + "/file.txt";
  // The stream is a temporary, closed at the end of this statement, so the stale file is complete
  // on the disk before the check starts. It is also written before the disk's faults are set.
  if (c.staleProbe) std::ofstream(probe) << c.staleProbe;
  disk.hasDocumentsFolder = c.documentsFolder;
  disk.diskFull = c.diskFull;
  disk.readFails = c.readFails;
  disk.writesAltered = c.writesAltered;
  disk.removeFails = c.removeFails;

  EXPECT_EQ(passes("Internal Memory"), c.pass);
  // Looks at the file system directly rather than through the simulated disk, so the answer does
  // not depend on the faults set above.
  EXPECT_EQ(std::filesystem::exists(probe), c.probeLeft);
  if (c.probeLeft) {
    std::ifstream in(probe);
    // What stays behind reads the same whether the check wrote it or an earlier run did.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "some text");
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, InternalMemory, ::testing::ValuesIn(kMemoryCases),
                         [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

class RAM : public DeviceCheck, public ::testing::WithParamInterface<std::uint64_t> {};

// The amount itself does not matter: 0 fails, while a single byte passes just as 4 GiB (4 << 30)
// does.
TEST_P(RAM, FailsOnlyWithoutMemory) {
  currentDeviceInfo().physicalMemory = GetParam();
  EXPECT_EQ(passes("RAM"), GetParam() != 0);
}

INSTANTIATE_TEST_SUITE_P(PhysicalMemory, RAM, ::testing::Values(0u, 1u, 4ull << 30));

struct SimCase {
  // No value means that the telephony hardware reports no radio technology at all, which must
  // fail.
  std::optional<std::string> technology;
  bool pass;
};

void PrintTo(const SimCase& c, std::ostream* os) { *os << c.technology.value_or("no SIM"); }

class SIMCard : public DeviceCheck, public ::testing::WithParamInterface<SimCase> {};

// A technology has to match a known constant in full: the LTE name with a space after it is
// expected to fail, so a comparison by prefix would not do.
TEST_P(SIMCard, PassesWithEveryCellularTechnologyOfAWorkingSIM) {
  simulatedHardware<TelephonyHardware>().radioAccessTechnology = GetParam().technology;
  EXPECT_EQ(passes("SIM Card"), GetParam().pass);
}

INSTANTIATE_TEST_SUITE_P(
    Technologies, SIMCard,
    ::testing::Values(SimCase{std::nullopt, false}, SimCase{CTRadioAccessTechnologyLTE, true},
                      SimCase{CTRadioAccessTechnologyWCDMA, true},
                      SimCase{CTRadioAccessTechnologyHSDPA, true},
                      SimCase{CTRadioAccessTechnologyHSUPA, true},
                      SimCase{CTRadioAccessTechnologyCDMAEVDORev0, true},
                      SimCase{CTRadioAccessTechnologyCDMAEVDORevA, true},
                      SimCase{CTRadioAccessTechnologyCDMAEVDORevB, true},
                      SimCase{CTRadioAccessTechnologyeHRPD, true},
                      SimCase{CTRadioAccessTechnologyEdge, true},
                      SimCase{CTRadioAccessTechnologyGPRS, true},
                      SimCase{CTRadioAccessTechnologyCDMA1x, true},
                      SimCase{CTRadioAccessTechnologyNRNSA, true},
                      SimCase{CTRadioAccessTechnologyNR, true},
                      SimCase{std::string("CTRadioAccessTechnologyLTE "), false},
                      SimCase{std::string(""), false}),
    [](const auto& paramInfo) {
      // The missing technology gets a name of its own, since there is no string to dereference;
      // GoogleTest needs a distinct name for each parameter.
      return paramInfo.param.technology ? caseName("_" + *paramInfo.param.technology) : "none";
    });

}  // namespace
}  // namespace dvz::apptest
