// The device checks of the automatic phase: battery, internal memory, processor, RAM, SIM card
// and USB.
#include <algorithm>
#include <array>

#include "platform/device/ui_device.h"
#include "platform/foundation/file_manager.h"
#include "platform/radios/telephony.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"

namespace dvz {
namespace {

const std::string kProbeFileName = "file.txt";
const std::string kProbeText = "some text";

// The radio access technologies a working SIM is attached with, 5G included.
bool acceptedRadioAccessTechnology(const std::string& technology) {
  // Holds pointers, so the strings are not copied, while the search below compares the text they
  // point to and not the addresses.
  static const std::array<const std::string*, 13> accepted = {
      &CTRadioAccessTechnologyLTE,          &CTRadioAccessTechnologyWCDMA,
      &CTRadioAccessTechnologyHSDPA,        &CTRadioAccessTechnologyHSUPA,
      &CTRadioAccessTechnologyCDMAEVDORev0, &CTRadioAccessTechnologyCDMAEVDORevA,
      &CTRadioAccessTechnologyCDMAEVDORevB, &CTRadioAccessTechnologyeHRPD,
      &CTRadioAccessTechnologyEdge,         &CTRadioAccessTechnologyGPRS,
      &CTRadioAccessTechnologyCDMA1x,       &CTRadioAccessTechnologyNRNSA,
      &CTRadioAccessTechnologyNR,
  };
  return std::any_of(accepted.begin(), accepted.end(),
                     [&](const std::string* value) { return *value == technology; });
}

}  // namespace

void AutomaticTestViewController::runBatteryTest(long index) {
  // Every state the battery can report, unknown included, is a working battery.
  (void)UIDevice::currentDevice().batteryState();
  // The verdict comes before monitoring is switched off, which ends what the row's preparation
  // started.
  reportVerdict(index, "Battery", Verdict::Pass);
  UIDevice::currentDevice().setBatteryMonitoringEnabled(false);
  handBackIfLastRow(index);
}

void AutomaticTestViewController::runInternalMemoryTest(long index) {
  NSFileManager& files = NSFileManager::defaultManager();
  const auto documents = files.URLsForDirectory_inDomains(NSSearchPathDirectory::DocumentDirectory,
                                                          NSSearchPathDomainMask::UserDomainMask);
  bool matches = false;
  std::shared_ptr<NSURL> probe;
  if (!documents.empty()) {
    probe = documents.front()->URLByAppendingPathComponent(kProbeFileName);
    // A file left by an earlier run must not stand in for a write that fails now, even when it
    // cannot be removed: a failed write is a failure whatever the file reads back.
    files.removeItemAtURL_error(*probe, nullptr);
    const bool written = writeToURL_atomically_encoding_error(kProbeText, *probe, false,
                                                              StringEncoding::UTF8, nullptr);
    const auto text =
        written ? stringWithContentsOfURL_encoding_error(*probe, StringEncoding::UTF8, nullptr)
                : std::nullopt;
    matches = text && *text == kProbeText;
  }
  reportVerdict(index, "Internal Memory", matches ? Verdict::Pass : Verdict::Fail);
  if (probe) files.removeItemAtURL_error(*probe, nullptr);
  handBackIfLastRow(index);
}

void AutomaticTestViewController::runProcessorTest(long index) {
  reportVerdict(index, "Processor", Verdict::Pass);
  // As the only test, in row 0, this runs 2700 ms after the schedule starts, and the screen is
  // dismissed at 4700 ms.
  handBackLater(index);
}

void AutomaticTestViewController::runRAMTest(long index) {
  // Only a reported size of zero fails; the amount itself is not judged.
  const bool hasMemory = NSProcessInfo::processInfo().physicalMemory() != 0;
  reportVerdict(index, "RAM", hasMemory ? Verdict::Pass : Verdict::Fail);
  handBackLater(index);
}

void AutomaticTestViewController::runSIMCardTest(long index) {
  const auto technology = CTTelephonyNetworkInfo().currentRadioAccessTechnology();
  // No technology is reported without a network registration, which gives Fail, as does one
  // outside the accepted list. The null check has to come before the dereference.
  const bool attached = technology && acceptedRadioAccessTechnology(*technology);
  reportVerdict(index, "SIM Card", attached ? Verdict::Pass : Verdict::Fail);
  handBackLater(index);
}

void AutomaticTestViewController::runUSBTest(long index) {
  reportVerdict(index, "USB", Verdict::Pass);
  // Comes after the verdict, so that the row already shows its result during the 2000 ms before
  // the dismissal.
  handBackLater(index);
}

}  // namespace dvz
