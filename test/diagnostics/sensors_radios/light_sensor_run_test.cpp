// The Light Sensor test run through the runner: the screen is dimmed, a brightness change from
// outside within the 9 s countdown passes, none offers a retry, and the saved brightness comes
// back after every ending.
#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/device/simulated_device.h"
#include "platform/ui/screen.h"
#include "platform/ui/screen_hardware.h"

namespace dvz::apptest {
namespace {

const char* const kList = "M_Light Sensor#M_Unknown#";

class LightSensorTest : public SensorsRadiosTest {
 protected:
  std::string countdown() const { return runner->Countlabelinfo->text(); }
  double brightness() const { return UIScreen::mainScreen().brightness(); }
  std::size_t brightnessObservers() const {
    return NSNotificationCenter::defaultCenter().observerCount(
        runner.get(), UIScreenBrightnessDidChangeNotification);
  }
};

TEST_F(LightSensorTest, ABrightnessChangeDuringTheCountdownPasses) {
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(title(), "Light Sensor");
  EXPECT_EQ(description(), "Place the device under a light emitting source.");
  EXPECT_DOUBLE_EQ(brightness(), 0.1);
  EXPECT_EQ(countdown(), "Countdown:- 9\nBrightness:- Not Changing");
  EXPECT_EQ(brightnessObservers(), 1u);
  advance(3000);
  EXPECT_EQ(countdown(), "Countdown:- 6\nBrightness:- Not Changing");
  op("brightness 0.55");
  EXPECT_EQ(countdown(), "Countdown:- 6\nBrightness:- 55.0%");
  advance(1000);
  EXPECT_EQ(countdown(), "Countdown:- 5\nBrightness:- Not Changing");
  op("brightness 1");
  advance(1000);
  EXPECT_EQ(countdown(), "Countdown:- 4\nBrightness:- 100.0%");
  op("brightness 0.1");  // back where the test put it: the change has been seen all the same
  advance(3999);
  EXPECT_TRUE(records().empty());
  advance(1);
  EXPECT_EQ(records(), std::vector<std::string>{"M_Light Sensor#Pass"});
  EXPECT_EQ(messages(),
            (Messages{"*%Hello#Light Sensor#Running#%*", "*%Hello#Light Sensor#pass#%*"}));
  EXPECT_DOUBLE_EQ(brightness(), 0.5);
  EXPECT_EQ(brightnessObservers(), 0u);
  EXPECT_TRUE(shows("(image light_sensor_pass)"));
  EXPECT_EQ(description(), "");
  EXPECT_TRUE(runner->Countlabelinfo->hidden);
  advance(2499);
  EXPECT_TRUE(pageShown());
  advance(1);
  EXPECT_FALSE(pageShown());
  advance(1000);
  EXPECT_EQ(runner->indx, 2);
}

// The test's own dimming and its restore are no change: without one from outside it fails.
TEST_F(LightSensorTest, NoChangeFailsAndTheRetryAlertAsks) {
  ASSERT_TRUE(startManual(kList));
  advance(9000);
  EXPECT_TRUE(shows("(image light_sensor_fail)"));
  EXPECT_DOUBLE_EQ(brightness(), 0.5);
  EXPECT_EQ(brightnessObservers(), 0u);
  EXPECT_TRUE(records().empty());
  advance(1999);
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1000);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(alertTitle(), "Light Sensor");
  EXPECT_EQ(alertMessage(), "Do you want to retry?");

  op("brightness 0.8\ntap \"Yes\"");
  EXPECT_EQ(messages(),
            (Messages{"*%Hello#Light Sensor#Running#%*", "*%Hello#Light Sensor#Running#%*"}));
  EXPECT_DOUBLE_EQ(brightness(), 0.1);  // saved again (0.8) and dimmed again
  EXPECT_EQ(countdown(), "Countdown:- 9\nBrightness:- Not Changing");
  advance(9000 + 2000 + 500);
  EXPECT_DOUBLE_EQ(brightness(), 0.8);
  op("tap \"No\"");
  EXPECT_EQ(records(), std::vector<std::string>{"M_Light Sensor#Fail"});
  EXPECT_EQ(messages(), Messages{"*%Hello#Light Sensor#Fail#%*"});
}

TEST_F(LightSensorTest, SkipIsOfferedForTheFirst8Seconds) {
  ASSERT_TRUE(startManual("M_Light Sensor#M_Light Sensor#M_Unknown#"));
  advance(7999);
  op("tap \"Skip\"");
  EXPECT_EQ(records(), std::vector<std::string>{"M_Light Sensor#Skip"});
  EXPECT_EQ(messages(),
            (Messages{"*%Hello#Light Sensor#Running#%*", "*%Hello#Light Sensor#skip#%*",
                      "*%Hello#Light Sensor#Running#%*"}));
  EXPECT_DOUBLE_EQ(brightness(), 0.1);  // the second run has dimmed again
  EXPECT_EQ(brightnessObservers(), 1u);   // the first run's observer went with its Skip
  advance(8000);
  EXPECT_FALSE(shows("[Skip]"));
  advance(1000);
  EXPECT_EQ(records().back(), "M_Light Sensor#Skip");  // no verdict from the first run
  EXPECT_TRUE(shows("(image light_sensor_fail)"));
}

// A run that passed does not pass the next run of the list.
TEST_F(LightSensorTest, ARepeatedTestMustSeeItsOwnChange) {
  ASSERT_TRUE(startManual("M_Light Sensor#M_Light Sensor#M_Unknown#"));
  advance(1000);
  op("brightness 0.3");
  advance(8000 + 2500 + 500);
  EXPECT_EQ(records(), std::vector<std::string>{"M_Light Sensor#Pass"});
  advance(9000);
  EXPECT_TRUE(shows("(image light_sensor_fail)"));
  EXPECT_EQ(records(), std::vector<std::string>{"M_Light Sensor#Pass"});
}

}  // namespace
}  // namespace dvz::apptest
