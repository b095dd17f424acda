// The Proximity Sensor test run through the runner: the first near report passes, a run without
// one offers a retry, a device whose monitoring does not switch on says "NA", and monitoring is
// off after every ending.
#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device.h"
#include "platform/device/ui_device_hardware.h"

namespace dvz::apptest {
namespace {

// Feeds near and far reports to a simulated sensor and steps the clock to just before and onto
// each deadline, then checks the picture, messages and records. A run switches monitoring on and
// listens for state changes until a near report, the timeout, a Skip or "NA" ends it. Each test
// finishes with expectSensorOff() or calls it on the way, since the device and the notification
// centre are shared and outlast the page.
const char* const kList = "M_Proximity Sensor#M_Unknown#";

class ProximitySensorTest : public SensorsRadiosTest {
 protected:
  // Monitoring off and nobody listening for the sensor any more.
  void expectSensorOff() {
    // Both halves need a check: switching monitoring off does not remove the observer, and a
    // runner still registered could react to a later report.
    EXPECT_FALSE(UIDevice::currentDevice().isProximityMonitoringEnabled());
    EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount(
                  runner.get(), UIDeviceProximityStateDidChangeNotification),
              0u);
  }
};

TEST_F(ProximitySensorTest, TheFirstNearReportPasses) {
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(title(), "Proximity Sensor");
  EXPECT_EQ(description(), "Please put the phone next to your ear and hold for 2 sec.");
  EXPECT_TRUE(UIDevice::currentDevice().isProximityMonitoringEnabled());
  EXPECT_TRUE(shows("(image proximity_Sensor)"));
  EXPECT_TRUE(shows("[Skip]"));
  advance(100);
  // The second near report comes after the pass and must not produce another verdict.
  op("proximity near\nproximity far\nproximity near");
  EXPECT_EQ(description(), "Proximity Sensor Pass");
  EXPECT_FALSE(shows("[Skip]"));
  EXPECT_FALSE(shows("(image proximity_Sensor)"));
  EXPECT_TRUE(shows("(image Proximity_Sensorpass)"));
  advance(1999);
  // The picture changes at once, but the Pass message waits 2000 ms. This read also takes the
  // Running message away, leaving Pass alone for the next one.
  EXPECT_EQ(messages(), Messages{"*%Hello#Proximity Sensor#Running#%*"});
  advance(1);
  EXPECT_EQ(messages(), Messages{"*%Hello#Proximity Sensor#Pass#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Proximity Sensor#Pass"});
  EXPECT_FALSE(pageShown());
  expectSensorOff();
  // Runs well past 6300 ms, when an unanswered run would raise its retry alert, to show that the
  // pass cancelled the timeout.
  advance(10000);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(frontAlert(), nullptr);
}

TEST_F(ProximitySensorTest, FarReportsAloneTimeOutAndTheRetryAlertAsks) {
  ASSERT_TRUE(startManual(kList));
  op("proximity far");
  // The limit is 5000 ms from the start, and a far report neither passes nor ends the run.
  advance(4999);
  EXPECT_TRUE(shows("[Skip]"));
  advance(1);
  EXPECT_EQ(description(), "Proximity Sensor Failed");
  EXPECT_TRUE(shows("(image Proximity_Sensorfail)"));
  EXPECT_FALSE(shows("[Skip]"));
  expectSensorOff();
  op("proximity near");  // too late
  EXPECT_EQ(description(), "Proximity Sensor Failed");
  // The alert follows the failure by 1300 ms.
  advance(1299);
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(alertTitle(), "Proximity Sensor");
  EXPECT_EQ(alertMessage(), "Do you want to retry?");

  op("tap \"Yes\"");
  EXPECT_EQ(messages(), (Messages{"*%Hello#Proximity Sensor#Running#%*",
                                  "*%Hello#Proximity Sensor#Running#%*"}));
  EXPECT_TRUE(UIDevice::currentDevice().isProximityMonitoringEnabled());
  // The whole second run without a near report: 5000 ms to the timeout plus 1300 ms to the alert.
  advance(6300);
  op("tap \"No\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Proximity Sensor#Fail#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Proximity Sensor#Fail"});
  expectSensorOff();
}

TEST_F(ProximitySensorTest, SkipEndsTheTest) {
  ASSERT_TRUE(startManual(kList));
  advance(4000);
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), (Messages{"*%Hello#Proximity Sensor#Running#%*",
                                  "*%Hello#Proximity Sensor#skip#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_Proximity Sensor#Skip"});
  EXPECT_FALSE(pageShown());
  expectSensorOff();
  // Brings the total to 9000 ms, beyond both the timeout and the alert of the skipped run, so a
  // timer left running would show up here.
  advance(5000);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_TRUE(messages().empty());
}

TEST_F(ProximitySensorTest, ADeviceWithoutTheSensorSaysNA) {
  // Set before the start, because the page finds out by trying to switch monitoring on. Without a
  // sensor, UIDevice leaves the property off.
  simulatedHardware<UIDeviceHardware>().hasProximitySensor = false;
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(description(), "Proximity sensor is not available in this device.");
  EXPECT_FALSE(shows("[Skip]"));
  EXPECT_EQ(messages(), (Messages{"*%Hello#Proximity Sensor#Running#%*",
                                  "*%Hello#Proximity Sensor#NA#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_Proximity Sensor#NA"});
  std::shared_ptr<UIImageView> faded;
  // The fading is a property of the image view itself, so the view is looked up by its image's
  // name. Views of other kinds and image views without an image are passed over.
  for (const auto& view : page()->view()->subviews()) {
    auto image = std::dynamic_pointer_cast<UIImageView>(view);
    if (image && image->image && image->image->name() == "proximity") faded = image;
  }
  // Stops the test when no view matched, since the pointer is dereferenced next.
  ASSERT_TRUE(faded);
  EXPECT_DOUBLE_EQ(faded->alpha, 0.45);
  advance(1999);
  EXPECT_TRUE(pageShown());
  advance(1);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->indx, 2);
  expectSensorOff();
}

}  // namespace
}  // namespace dvz::apptest
