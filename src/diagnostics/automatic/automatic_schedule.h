#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/motion/motion_manager.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"

namespace dvz {

// Each entry of the automatic list starts its slot this long after the previous one.
inline constexpr long kAutomaticSlotMs = 1700;

// What a row's preparation starts for its test to read later.
enum class RowPreparation { None, MotionStream, BatteryMonitoring };
// Which "Running" step the schedule queues.
enum class RunningStep { Row, Barometer, Orientation };

// One test of the schedule, found by the exact name of its list entry.
struct AutomaticTestEntry {
  const char* name;
  const char* image;
  RowPreparation preparation;
  std::optional<CMMotionStream> stream;  // the stream a motion test reads
  long slotOffsetMs;                     // from the slot's start to the "Running" step
  RunningStep running;
  long runningToTestMs;                  // from "Running" to the test
  AutomaticTestViewController::TestStep test;  // for RunningStep::Row
};

// Every test, in the order names are looked up.
std::span<const AutomaticTestEntry> automaticTests();
// None for a name that no test has.
const AutomaticTestEntry* findAutomaticTest(const std::string& name);

// The image of a row whose name no test has.
inline const char* const kUnknownTestImage = "Logo";

}  // namespace dvz
