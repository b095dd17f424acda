/*
 * Checks the way from a machine identifier to a model name, and from that name to a device class
 * and the sizes of fonts and row images. The table and size tests pass their inputs directly,
 * while the fixture's tests change the current device info and read it back through accessors that
 * keep their first value. Those kept values are shared by the whole process, so a test has to set
 * the device before the first read and reset the values before it can see another device.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/device_model.h"
#include "core/screen_constants.h"
#include "platform/device/device_info.h"

namespace dvz {
namespace {

TEST(ModelNameTable, HoldsEveryIdentifierOnce) {
  std::set<std::string_view> identifiers, names;
  for (const ModelNameEntry& row : modelNameTable()) {
    EXPECT_TRUE(identifiers.insert(row.identifier).second) << "repeated key " << row.identifier;
    // Names go into a set without a check for repeats, because several identifiers may share one:
    // "i386" and "x86_64" are both "Simulator".
    names.insert(row.name);
    EXPECT_EQ(modelNameForIdentifier(std::string(row.identifier)), row.name);
  }
  // Both totals describe the whole table, so a new identifier changes the first, and the second
  // too if its name is new.
  EXPECT_EQ(identifiers.size(), 134u);
  EXPECT_EQ(names.size(), 75u);
}

// An identifier that is not in the table comes back unchanged. A different case, a trailing space
// or a missing part after the comma is enough to miss: "iPhone14" does not find "iPhone14,5".
TEST(ModelNameTable, MatchesWholeIdentifierExactly) {
  struct Case {
    const char* identifier;
    const char* name;
  };
  const Case cases[] = {
      {"iPhone14,5", "iPhone 13"},   {"iPhone12,8", "iPhone SE 2nd Gen"},
      {"i386", "Simulator"},         {"x86_64", "Simulator"},
      {"AppleTV5,3", "Apple TV"},    {"iPad13,11", "iPad Pro 12.9 Inch 5th Generation"},
      {"iPhone99,1", "iPhone99,1"},  {"iphone14,5", "iphone14,5"},
      {"iPhone14,5 ", "iPhone14,5 "}, {"iPhone14", "iPhone14"},
      {"iPad6,1", "iPad6,1"},        {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(modelNameForIdentifier(c.identifier), c.name);
  }
}

TEST(DeviceSizes, FollowTheDeviceClass) {
  struct Case {
    const char* identifier;
    DeviceClass deviceClass;
    double title, rowImage, info;
  };
  // "iPhone12,8" is Other although its name starts with "iPhone SE", so the small class cannot be
  // decided by that prefix alone.
  const Case cases[] = {
      {"iPhone99,1", DeviceClass::Other, 22, 28, 18},      // newer than the table
      {"iPad99,1", DeviceClass::IPad, 25, 32, 22},         // unknown iPad keeps its identifier
      {"iPhone5,3", DeviceClass::SmallIPhone, 19, 24, 18},  // iPhone 5c
      {"iPhone4,1", DeviceClass::SmallIPhone, 19, 24, 18},  // iPhone 4s
      {"iPhone3,1", DeviceClass::SmallIPhone, 19, 24, 18},  // iPhone 4
      {"iPhone6,2", DeviceClass::SmallIPhone, 19, 24, 18},  // iPhone 5s
      {"iPhone8,4", DeviceClass::SmallIPhone, 19, 24, 18},  // iPhone SE
      {"iPhone12,8", DeviceClass::Other, 22, 28, 18},      // iPhone SE 2nd Gen
      {"iPod9,1", DeviceClass::Other, 22, 28, 18},
      {"iPhone14,5", DeviceClass::Other, 22, 28, 18},
      {"iPad2,5", DeviceClass::IPad, 25, 32, 22},          // iPad Mini
      {"iPad8,11", DeviceClass::IPad, 25, 32, 22},
      {"AppleTV5,3", DeviceClass::Other, 22, 28, 18},
      {"x86_64", DeviceClass::Other, 22, 28, 18},          // Simulator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    // The class and the sizes are chosen by model name, so the identifier is translated first, as
    // the cached accessors must do too.
    const std::string model = modelNameForIdentifier(c.identifier);
    EXPECT_EQ(deviceClassFor(model), c.deviceClass);
    EXPECT_EQ(titleFontSizeFor(model), c.title);
    EXPECT_EQ(rowImageSizeFor(model), c.rowImage);
    EXPECT_EQ(infoFontSizeFor(model), c.info);
  }
}

TEST(DeviceSizes, BodyFontFollowsScreenHeight) {
  struct Case {
    const char* model;
    double height, size;
  };
  // The height 667 is the dividing point: below it the size is 15, exactly at it 16, above it 17,
  // or 20 on an iPad. The model matters only above 667, so "iPad 6" gets 16 at 667 and 20 at
  // 667.5.
  const Case cases[] = {
      {"iPhone 8", 667, 16},      {"iPhone SE", 568, 15},     {"iPhone 8 Plus", 736, 17},
      {"iPad 6", 1024, 20},       {"iPad 6", 667, 16},        {"iPad Mini", 566, 15},
      {"iPhone 8", 666.5, 15},    {"iPhone 8", 667.5, 17},    {"iPad 6", 667.5, 20},
      {"iPhone99,1", 844, 17},    {"iPad99,1", 1180, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " at " + std::to_string(c.height));
    EXPECT_EQ(bodyFontSizeFor(c.model, c.height), c.size);
  }
}

// Sets up a device and clears the process-wide values around each test.
class DeviceConstants : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = currentDeviceInfo();
    // An earlier test in the same process may have left values behind; without this the test would
    // read those instead of its own device.
    resetDeviceConstantsForTesting();
  }
  void TearDown() override {
    // The device is put back before the values are forgotten, so nothing read later can come from
    // this test's device.
    currentDeviceInfo() = saved_;
    resetDeviceConstantsForTesting();
  }

 private:
  DeviceInfo saved_;
};

TEST_F(DeviceConstants, ModelNameComesFromTheUnameMachineField) {
  currentDeviceInfo().machine = "iPad8,11";
  utsname info{};
  // Qualified so that the call reaches the simulated device's function and not the system's
  // function of the same name.
  ASSERT_EQ(dvz::uname(&info), 0);
  EXPECT_EQ(machineIdentifier(), std::string(info.machine));
  EXPECT_EQ(modelName(), "iPad Pro 12.9 Inch 4th Generation");
}

TEST_F(DeviceConstants, MachineFieldFilledToTheLastByte) {
  // The field is a C string of fixed size. One byte is left for the terminator, so this is the
  // longest identifier that fits, and it must come back uncut.
  const std::string longest(sizeof(utsname{}.machine) - 1, 'x');
  currentDeviceInfo().machine = longest;
  EXPECT_EQ(machineIdentifier(), longest);
}

// Covers both kinds of value: those read before the device changes and those first asked for
// afterwards.
TEST_F(DeviceConstants, ValuesAreReadOnceAndKept) {
  currentDeviceInfo().machine = "iPad8,11";
  currentDeviceInfo().screenWidth = 1024;
  currentDeviceInfo().screenHeight = 1366;
  EXPECT_EQ(modelName(), "iPad Pro 12.9 Inch 4th Generation");
  EXPECT_EQ(screenWidth(), 1024);
  EXPECT_EQ(screenHeight(), 1366);
  EXPECT_EQ(bodyFontSize(), 20);
  EXPECT_EQ(titleFontSize(), 25);

  // A later rotation or change of device is not seen.
  currentDeviceInfo().machine = "iPhone5,3";
  currentDeviceInfo().screenWidth = 1366;
  currentDeviceInfo().screenHeight = 1024;
  EXPECT_EQ(modelName(), "iPad Pro 12.9 Inch 4th Generation");
  EXPECT_EQ(screenWidth(), 1024);
  EXPECT_EQ(screenHeight(), 1366);
  // These two are first read here, after the change to an iPhone, and still give the iPad's 22 and
  // 32 instead of 18 and 24.
  EXPECT_EQ(infoFontSize(), 22);
  EXPECT_EQ(rowImageSize(), 32);
}

TEST_F(DeviceConstants, SizesUseTheCachedModelAndHeight) {
  currentDeviceInfo().machine = "iPhone5,3";
  currentDeviceInfo().screenHeight = 568;
  // These two reads fix the model and the height from which the sizes below are worked out.
  EXPECT_EQ(modelName(), "iPhone 5c");
  EXPECT_EQ(screenHeight(), 568);

  // The sizes are first read after the device changed: they must follow the values already kept.
  currentDeviceInfo().machine = "iPad8,11";
  currentDeviceInfo().screenHeight = 1366;
  // 19 belongs to the kept "iPhone 5c"; the iPad now set would give 25.
  EXPECT_EQ(titleFontSize(), 19);
  EXPECT_EQ(rowImageSize(), 24);
  EXPECT_EQ(infoFontSize(), 18);
  // The kept height 568 is below 667 and gives 15; the new device's model and height would give
  // 20.
  EXPECT_EQ(bodyFontSize(), 15);
}

TEST_F(DeviceConstants, ResetReadsTheDeviceAgain) {
  currentDeviceInfo().machine = "iPhone5,3";
  currentDeviceInfo().screenHeight = 568;
  EXPECT_EQ(titleFontSize(), 19);
  EXPECT_EQ(bodyFontSize(), 15);

  currentDeviceInfo().machine = "iPhone10,2";
  currentDeviceInfo().screenHeight = 736;
  // Without the reset the sizes would stay at the 19 and 15 read above.
  resetDeviceConstantsForTesting();
  EXPECT_EQ(modelName(), "iPhone 8 Plus");
  EXPECT_EQ(titleFontSize(), 22);
  // Height 736 is above 667 and the model is not an iPad, hence 17.
  EXPECT_EQ(bodyFontSize(), 17);
}

}  // namespace
}  // namespace dvz
