// The Auto Rotation test run through the runner: the arrow follows the device as the operator
// turns it, the prompt comes 8 s after the start, Skip ends it early, and a device without the
// motion sensors says "NA" and goes on with the next token.
#include <cmath>
#include <numbers>

#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/device/simulated_device.h"
#include "platform/foundation/timer.h"
#include "platform/motion/motion_hardware.h"
#include "platform/ui/image_view.h"

namespace dvz::apptest {
namespace {

// Runs the rotation test on simulated motion sensors and checks the arrow, the timing and the
// clean-up. Each test starts the list with startManual(), then moves the virtual clock or turns
// the device, and reads the page, the prompt, the messages and the records. However a run ends, by
// prompt, Skip or missing sensor, the sampling timer must be invalid and the accelerometer
// stopped. The second token gives the chain somewhere to go and adds no message or record to those
// expected here.
const char* const kList = "M_Auto Rotation#M_Unknown#";
constexpr double kPi = std::numbers::pi;

class AutoRotationTest : public SensorsRadiosTest {
 protected:
  // Finds the arrow by its image name among the direct subviews of the page. Null means it is not
  // on the page, which the tests use to check that it was removed.
  std::shared_ptr<UIImageView> arrow() const {
    for (const auto& view : page()->view()->subviews()) {
      auto image = std::dynamic_pointer_cast<UIImageView>(view);
      if (image && image->image && image->image->name() == "arrow_up") return image;
    }
    return nullptr;
  }
  bool skipShown() const { return shows("[Skip]"); }
  const std::vector<std::string>& motionCalls() const {
    return simulatedHardware<MotionHardware>().calls;
  }
};

TEST_F(AutoRotationTest, TheArrowPointsAwayFromTheGroundAsTheDeviceTurns) {
  // Angles are in radians, and negative ones turn the other way from positive ones. Lying flat,
  // face up or face down, is expected to give the same half turn as upside-down.
  const std::pair<const char*, double> cases[] = {
      {"portrait", 0},           {"landscape-right", -kPi / 2}, {"upside-down", -kPi},
      {"landscape-left", -3 * kPi / 2}, {"face-up", -kPi},      {"face-down", -kPi},
  };
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(title(), "Auto Rotation");
  EXPECT_EQ(description(), "Rotate the device to check Auto Rotation");
  ASSERT_TRUE(arrow());
  EXPECT_TRUE(skipShown());
  advance(20);  // the sensors' first samples
  for (const auto& [orientation, angle] : cases) {
    SCOPED_TRACE(orientation);
    op(std::string("rotate ") + orientation);
    advance(10);  // one turn of the sampler
    // For a pure rotation, a is the cosine and b the sine. Comparing these instead of the angle
    // lets turns a full circle apart match: -3π/2 and π/2 both give a = 0, b = 1.
    const CGAffineTransform t = arrow()->transform();
    EXPECT_NEAR(t.a, std::cos(angle), 1e-9);
    EXPECT_NEAR(t.b, std::sin(angle), 1e-9);
  }
}

TEST_F(AutoRotationTest, TheSkipGoesAt7sAndThePromptComesAt8s) {
  ASSERT_TRUE(startManual(kList));
  // The steps add up to the two limits: 6999 + 1 = 7000 for the Skip button, then 999 + 1 more =
  // 8000 for the prompt.
  advance(6999);
  EXPECT_TRUE(skipShown());
  advance(1);
  EXPECT_FALSE(skipShown());
  // Losing the button does not end the test: sampling goes on for the last second.
  EXPECT_TRUE(runner->timer->isValid());
  advance(999);
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1);
  EXPECT_FALSE(pageShown());
  EXPECT_FALSE(runner->timer->isValid());
  EXPECT_FALSE(runner->deviceMotionManager->isAccelerometerActive());
  EXPECT_FALSE(runner->deviceMotionManager->isDeviceMotionActive());
  EXPECT_EQ(arrow(), nullptr);
  EXPECT_EQ(alertTitle(), "Auto Rotation");
  EXPECT_EQ(alertMessage(), "Is auto rotation of the device working?");

  op("tap \"Retry\"");
  // The queue has not been read since the start, so it holds the "Running" of both attempts.
  EXPECT_EQ(messages(),
            (Messages{"*%Hello#Auto Rotation#Running#%*", "*%Hello#Auto Rotation#Running#%*"}));
  EXPECT_TRUE(runner->timer->isValid());
  // The retry gets its own full 8 s, counted from the tap on "Retry".
  advance(8000);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Auto Rotation#pass#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Auto Rotation#Pass"});
}

TEST_F(AutoRotationTest, SkipEndsTheTestAndNoPromptFollows) {
  ASSERT_TRUE(startManual(kList));
  // Late on purpose, 100 ms before the button goes.
  advance(6900);
  op("tap \"Skip\"");
  EXPECT_FALSE(pageShown());
  EXPECT_FALSE(runner->timer->isValid());
  EXPECT_FALSE(runner->deviceMotionManager->isAccelerometerActive());
  EXPECT_FALSE(runner->deviceMotionManager->isDeviceMotionActive());
  EXPECT_EQ(records(), std::vector<std::string>{"M_Auto Rotation#Skip"});
  EXPECT_EQ(messages(),
            (Messages{"*%Hello#Auto Rotation#Running#%*", "*%Hello#Auto Rotation#skip#%*"}));
  // Reaches 11900 ms, well past the 8000 ms at which the prompt would have come, so a prompt still
  // pending after Skip would show up here.
  advance(5000);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_TRUE(messages().empty());
}

// Without an accelerometer, or with one but without device motion, the test says "NA" once and
// the token after it runs; the page it leaves behind has neither its Skip nor its arrow.
class AutoRotationNotAvailableTest : public AutoRotationTest,
                                     public ::testing::WithParamInterface<CMMotionStream> {};

TEST_P(AutoRotationNotAvailableTest, ADeviceWithoutTheMotionSensorsSaysNA) {
  // Set before the start, since the test decides on "NA" as it begins: all three messages are
  // there before the clock is moved.
  simulatedHardware<MotionHardware>().sensor(GetParam()).available = false;
  ASSERT_TRUE(startManual("M_Auto Rotation#M_Carrier Signal#M_Unknown#"));
  EXPECT_EQ(messages(), (Messages{"*%Hello#Auto Rotation#Running#%*",
                                  "*%Hello#Auto Rotation#NA#%*",
                                  "*%Hello#Carrier Signal#Running#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_Auto Rotation#NA"});
  EXPECT_FALSE(skipShown());
  EXPECT_EQ(arrow(), nullptr);
  EXPECT_FALSE(runner->deviceMotionManager->isAccelerometerActive());
  EXPECT_FALSE(runner->timer->isValid());
  // Longer than the 8 s of a normal run, to show that no prompt was left scheduled. In that time
  // Carrier Signal also finishes, with an "NA" of its own.
  advance(10000);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_EQ(records(), (std::vector<std::string>{"M_Auto Rotation#NA", "M_Carrier Signal#NA"}));
}

// Each case takes away one sensor and leaves the other, so either one missing must be enough for
// "NA".
INSTANTIATE_TEST_SUITE_P(MissingSensors, AutoRotationNotAvailableTest,
                         ::testing::Values(CMMotionStream::Accelerometer,
                                           CMMotionStream::DeviceMotion),
                         [](const auto& paramInfo) {
                           return caseName(CMMotionManager::streamName(paramInfo.param));
                         });

}  // namespace
}  // namespace dvz::apptest
