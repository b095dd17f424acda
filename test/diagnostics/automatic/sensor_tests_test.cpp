// The motion and pressure sensor tests against the conditions of the simulated device, and when
// each of the twelve tests closes the screen when it stands alone.
#include "automatic_fixture.h"
#include "core/screen_constants.h"
#include "platform/device/simulated_device.h"
#include "platform/motion/altimeter.h"
#include "platform/motion/altimeter_hardware.h"
#include "platform/motion/motion_hardware.h"
#include "platform/motion/motion_manager.h"
#include "platform/motion/sensor_recorder.h"
#include "platform/motion/sensor_recorder_hardware.h"

namespace dvz::apptest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

struct Outcome {
  const char* rowText;
  UIColor colour;
  const char* messageWord;
  const char* recordWord;
};
const Outcome kPass{"Pass", passGreen(), "pass", "Pass"};
const Outcome kFail{"Fail", UIColor::redColor(), "fail", "Fail"};
const Outcome kNA{"NA", UIColor::lightGrayColor(), "NA", "NA"};
const Outcome kDenied{"Denied", UIColor::orangeColor(), "Denied", "Denied"};

class SensorTest : public AutomaticPhaseTest {
 protected:
  // Runs `name` alone before a manual test and checks its one verdict everywhere it shows.
  // `duringRun` acts 50 ms after the scheduler has run.
  void expectVerdict(const std::string& name, const Outcome& outcome,
                     const std::function<void()>& duringRun = {}) {
    ASSERT_TRUE(startList("A_" + name + "#M_Camera Rear#", /*withStation=*/true));
    recordingsAtLoad = simulatedHardware<SensorRecorderHardware>().recordedDurations.size();
    if (duringRun) {
      runToSchedulerMs(50);
      duringRun();
    }
    ASSERT_TRUE(runUntilClosed());
    EXPECT_EQ(resultText(0), outcome.rowText);
    EXPECT_EQ(resultColour(0), outcome.colour);
    EXPECT_THAT(records(), ElementsAre("A_" + name + "#" + outcome.recordWord));
    EXPECT_THAT(received(*station), ElementsAre("*%Hello#" + name + "#" + outcome.messageWord + "#%*"));
  }

  std::size_t recordingsAtLoad = 0;
};

// The motion family: a missing sensor, one that never delivers, one that stops by itself, and a
// working one.
struct MotionMember {
  const char* name;
  CMMotionStream stream;
};
struct SensorCondition {
  const char* label;
  bool available;
  CMSensorBehaviour behaviour;
  Outcome outcome;
};
struct MotionCase {
  MotionMember member;
  SensorCondition condition;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
  *os << c.member.name << ", " << c.condition.label;
}

std::vector<MotionCase> motionCases() {
  const MotionMember members[] = {
      {"Accelerometer Sensor", CMMotionStream::Accelerometer},
      {"Gravity Sensor", CMMotionStream::DeviceMotion},
      {"Gyroscope Sensor", CMMotionStream::Gyro},
      {"Magnetometer Sensor", CMMotionStream::Magnetometer},
      {"Orientation Sensor", CMMotionStream::DeviceMotion},
  };
  const SensorCondition conditions[] = {
      {"missing", false, CMSensorBehaviour::Working, kNA},
      {"no sample", true, CMSensorBehaviour::Silent, kFail},
      {"stopped", true, CMSensorBehaviour::Stopping, kFail},
      {"working", true, CMSensorBehaviour::Working, kPass},
  };
  std::vector<MotionCase> cases;
  for (const auto& member : members) {
    for (const auto& condition : conditions) cases.push_back({member, condition});
  }
  return cases;
}

class MotionSensors : public SensorTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionSensors, TheVerdictFollowsTheSensorAndTheStreamStopsTwoSecondsLater) {
  const MotionCase& c = GetParam();
  MotionHardware::Sensor& sensor = simulatedHardware<MotionHardware>().sensor(c.member.stream);
  sensor.available = c.condition.available;
  sensor.behaviour = c.condition.behaviour;
  expectVerdict(c.member.name, c.condition.outcome);
  // Running at 900, the verdict at 1800, the stream's stop and the dismissal 2000 ms later.
  EXPECT_EQ(sinceSchedulerMs(), 3800);
  EXPECT_EQ(simulatedHardware<MotionHardware>().calls.back(),
            std::string("stop ") + CMMotionManager::streamName(c.member.stream));
}

INSTANTIATE_TEST_SUITE_P(MembersAndConditions, MotionSensors, ::testing::ValuesIn(motionCases()),
                         [](const auto& paramInfo) {
                           return caseName(std::string(paramInfo.param.member.name) + " " +
                                           paramInfo.param.condition.label);
                         });

// A stream that an earlier row's stop has ended runs again for the later row of the same sensor.
struct RestartCase {
  const char* list;
  std::vector<std::string> records;
};

class StoppedStreams : public SensorTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(StoppedStreams, ARowWhoseStreamAnEarlierRowStoppedStillPasses) {
  ASSERT_TRUE(startList(GetParam().list));
  ASSERT_TRUE(runUntilClosed());
  EXPECT_EQ(records(), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StoppedStreams,
    ::testing::Values(
        RestartCase{"A_Gyroscope Sensor#A_Battery#A_Gyroscope Sensor#",
                    {"A_Gyroscope Sensor#Pass", "A_Battery#Pass", "A_Gyroscope Sensor#Pass"}},
        RestartCase{"A_Orientation Sensor#A_Battery#A_Gravity Sensor#",
                    {"A_Orientation Sensor#Pass", "A_Battery#Pass", "A_Gravity Sensor#Pass"}},
        RestartCase{"A_Gravity Sensor#A_Battery#A_Orientation Sensor#",
                    {"A_Gravity Sensor#Pass", "A_Battery#Pass", "A_Orientation Sensor#Pass"}}));

// The barometer: present or not, a pressure seen or not, the system version and the motion
// authorisation as the start-up's prompt left it when the scheduler reads it, or as the user
// answers the prompt while the tests run.
struct BarometerCase {
  const char* label;
  bool available;
  CMSensorBehaviour behaviour;  // Silent: no pressure ever arrives
  const char* systemVersion;
  CMAuthorizationStatus status;  // before the start-up asks
  PermissionAnswer answer;       // Operator: the prompt is still up when the scheduler runs
  std::optional<bool> answerDuringRun;
  Outcome outcome;
  const char* consoleLine;  // printed by the scheduler, or null
};

void PrintTo(const BarometerCase& c, std::ostream* os) { *os << c.label; }

using S = CMAuthorizationStatus;
using A = PermissionAnswer;
using B = CMSensorBehaviour;
const BarometerCase kBarometerCases[] = {
    {"no barometer", false, B::Working, "17.5", S::Authorized, A::Allow, {}, kNA, "authorized"},
    {"no barometer and denied", false, B::Working, "17.5", S::Denied, A::Allow, {}, kNA, "hiiiii"},
    {"pressure seen", true, B::Working, "17.5", S::Authorized, A::Allow, {}, kPass, "authorized"},
    {"allowed at start-up", true, B::Working, "17.5", S::NotDetermined, A::Allow, {}, kPass,
     "authorized"},
    {"allowed while the tests run", true, B::Working, "17.5", S::NotDetermined, A::Operator, true,
     kPass, nullptr},
    {"no pressure, authorized", true, B::Silent, "17.5", S::Authorized, A::Allow, {}, kFail,
     "authorized"},
    {"no pressure, not determined", true, B::Silent, "17.5", S::NotDetermined, A::Operator, {},
     kFail, nullptr},
    {"refused at start-up", true, B::Working, "17.5", S::NotDetermined, A::Deny, {}, kDenied,
     "hiiiii"},
    {"denied on 17.4", true, B::Working, "17.4", S::Denied, A::Allow, {}, kDenied, "hiiiii"},
    {"restricted on 17.4", true, B::Working, "17.4", S::Restricted, A::Allow, {}, kDenied, nullptr},
    {"denied on 17.3", true, B::Working, "17.3", S::Denied, A::Allow, {}, kFail, "hiiiii"},
    {"restricted on 17.3", true, B::Working, "17.3", S::Restricted, A::Allow, {}, kFail, nullptr},
    {"refused while the tests run", true, B::Working, "17.5", S::NotDetermined, A::Operator, false,
     kFail, nullptr},
    {"denied before 11: not read", true, B::Working, "10.3", S::Denied, A::Allow, {}, kFail,
     nullptr},
};

class Barometer : public SensorTest, public ::testing::WithParamInterface<BarometerCase> {};

TEST_P(Barometer, TheVerdictFollowsThePressureTheSystemAndTheAuthorisation) {
  const BarometerCase& c = GetParam();
  simulatedHardware<AltimeterHardware>().available = c.available;
  simulatedHardware<AltimeterHardware>().behaviour = c.behaviour;
  currentDeviceInfo().systemVersion = c.systemVersion;
  simulatedHardware<SensorRecorderHardware>().authorizationStatus = c.status;
  simulatedHardware<SensorRecorderHardware>().answer = c.answer;
  std::function<void()> duringRun;
  if (c.answerDuringRun) {
    duringRun = [allow = *c.answerDuringRun] { ASSERT_TRUE(PermissionPrompts::answer(allow)); };
  }
  expectVerdict("Barometer Sensor", c.outcome, duringRun);
  EXPECT_EQ(sinceSchedulerMs(), 3800);
  // The altimeter runs from the scheduler to 2000 ms after the verdict, on every system.
  EXPECT_THAT(simulatedHardware<AltimeterHardware>().calls, ElementsAre("start", "stop"));
  for (const char* line : {"authorized", "hiiiii"}) {
    EXPECT_EQ(Console::contains(line), c.consoleLine && std::string(c.consoleLine) == line)
        << line;
  }
  // Only a status not yet determined makes the scheduler ask, through a recording of 0.1 s.
  const auto& recordings = simulatedHardware<SensorRecorderHardware>().recordedDurations;
  const bool asks = c.status == S::NotDetermined && c.answer == A::Operator;
  ASSERT_EQ(recordings.size() - recordingsAtLoad, asks ? 1u : 0u);
  if (asks) {
    EXPECT_EQ(recordings.back(), 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(Conditions, Barometer, ::testing::ValuesIn(kBarometerCases),
                         [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

// Each test alone before a manual test: when its verdict comes and when the screen closes.
struct AloneCase {
  const char* name;
  std::int64_t verdictMs, closedMs;
};

void PrintTo(const AloneCase& c, std::ostream* os) { *os << c.name; }

const AloneCase kAloneCases[] = {
    {"Accelerometer Sensor", 1800, 3800}, {"Barometer Sensor", 1800, 3800},
    {"Battery", 1800, 1800},              {"Gravity Sensor", 1800, 3800},
    {"Gyroscope Sensor", 1800, 3800},     {"Internal Memory", 1800, 1800},
    {"Magnetometer Sensor", 1800, 3800},  {"Orientation Sensor", 1800, 3800},
    {"Processor", 2700, 4700},            {"RAM", 2500, 4500},
    {"SIM Card", 2500, 4500},             {"USB", 2500, 4500},
};

class EachTestAlone : public SensorTest, public ::testing::WithParamInterface<AloneCase> {};

TEST_P(EachTestAlone, SetsTheFlagAtItsVerdictOrStopAndClosesTheScreenOnTime) {
  const AloneCase& c = GetParam();
  ASSERT_TRUE(startList(std::string("A_") + c.name + "#M_Camera Rear#"));
  const std::vector<PhaseEvent> events = runTimeline(c.closedMs + 1000);
  ASSERT_FALSE(events.empty());
  EXPECT_THAT(events, Contains(PhaseEvent{c.closedMs, "dismissed, manual tests follow"}));
  EXPECT_EQ(events.back().ms, c.closedMs) << "nothing of the row may change after the dismissal";
  EXPECT_THAT(events, Contains(PhaseEvent{c.verdictMs, "record A_" + std::string(c.name) +
                                                           "#Pass"}));
}

INSTANTIATE_TEST_SUITE_P(Tests, EachTestAlone, ::testing::ValuesIn(kAloneCases),
                         [](const auto& paramInfo) { return caseName(paramInfo.param.name); });

}  // namespace
}  // namespace dvz::apptest
