// A profile that names only a model makes the device of that model: the cameras, the switch or
// Action Button and the sensors the application's tests expect of it, read from the same model
// tables; what a profile says of a part wins over the model's.
#include "sim/model_defaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "diagnostics/sensors_radios/fingerprint_models.h"
#include "platform/biometrics/local_authentication.h"
#include "platform/capture/capture_device.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/model_names.h"
#include "platform/device/model_parts.h"
#include "platform/media/silent_switch_hardware.h"
#include "platform/media/system_sound.h"
#include "platform/media/system_sound_hardware.h"
#include "platform/ui/touch_hardware.h"
#include "sim/device_profile.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::ElementsAre;

bool named(const std::string& model, const char* part) {
  return model.find(part) != std::string::npos;
}

// The cameras the device lists, by name; the back wide-angle one's torch.
std::set<std::string> cameraNames() {
  std::set<std::string> names;
  for (const auto& device : AVCaptureDevice::devices()) {
    if (device->hasMediaType(AVMediaTypeVideo)) names.insert(device->localizedName());
  }
  return names;
}

bool backCameraHasTorch() {
  for (const auto& device : AVCaptureDevice::devices()) {
    if (device->localizedName() == "Back Camera") return device->hasTorch();
  }
  return false;
}

LABiometryType biometricSensor() {
  LAContext context;
  NSErrorPtr error;
  context.canEvaluatePolicy(LAPolicy::DeviceOwnerAuthenticationWithBiometrics, &error);
  return context.biometryType();
}

class ModelDefaultsTest : public SimTest {
 protected:
  void makeDevice(const std::string& text) {
    resetDevice();
    applyProfile(parseProfile(text, "p.json"));
  }
};

TEST_F(ModelDefaultsTest, EveryModelOfTheTableGetsWhatTheTestsExpectOfIt) {
  for (const ModelNameEntry& row : modelNameTable()) {
    const std::string machine(row.identifier);
    const std::string model(row.name);
    SCOPED_TRACE(machine + " (" + model + ")");
    makeDevice(R"({"model": ")" + machine + R"("})");

    // Cameras: the photo tests need a front and a back camera on each phone, tablet and player;
    // Camera Macro and Camera Ultrawide their lens where their tables list the model.
    std::set<std::string> cameras;
    if (named(model, "iPhone") || named(model, "iPad") || named(model, "iPod")) {
      cameras = {"Front Camera", "Back Camera"};
      if (modelHasMacroCamera(model)) cameras.insert("Back Telephoto Camera");
      if (modelHasUltrawideCamera(model)) cameras.insert("Back Ultra Wide Camera");
    }
    EXPECT_EQ(cameraNames(), cameras);
    if (named(model, "iPhone")) {
      EXPECT_TRUE(backCameraHasTorch());
    }

    // Mute Switch runs the Action Button page on its models, the switch on the others with one.
    const SilentSwitchHardware& buttons = simulatedHardware<SilentSwitchHardware>();
    EXPECT_EQ(buttons.actionButton, modelHasActionButton(model));
    EXPECT_EQ(buttons.muteSwitch, modelHasMuteSwitch(model) && !modelHasActionButton(model));
    EXPECT_FALSE(buttons.silent);

    // The fingerprint test asks for Touch ID before Face ID.
    const LABiometryType sensor = hasTouchID(model)  ? LABiometryType::TouchID
                                  : hasFaceID(model) ? LABiometryType::FaceID
                                                     : LABiometryType::None;
    EXPECT_EQ(biometricSensor(), sensor);
    EXPECT_EQ(TouchHardware::forceTouchCapability() == UIForceTouchCapability::Available,
              modelHas3DTouch(model));
    // Vibration reports "NA" on the tablets.
    AudioServicesPlayAlertSound(kSystemSoundID_Vibrate);
    EXPECT_EQ(vibrationCount(), named(model, "iPad") ? 0u : 1u);
  }
}

TEST_F(ModelDefaultsTest, WhatAProfileSaysOfAPartWinsOverTheModel) {
  struct Case {
    const char* text;
    std::set<std::string> cameras;
    bool muteSwitch;
    bool actionButton;
  };
  const Case cases[] = {
      // The iPhone 15 Pro has a telephoto and an ultra-wide camera, and the Action Button.
      {R"({"model": "iPhone16,1"})",
       {"Front Camera", "Back Camera", "Back Telephoto Camera", "Back Ultra Wide Camera"},
       false,
       true},
      {R"({"model": "iPhone16,1", "cameras": {"devices": [{"type": "wideAngle"}]}})",
       {"Back Camera"},
       false,
       true},
      {R"({"model": "iPhone16,1", "buttons": {"muteSwitch": true}})",
       {"Front Camera", "Back Camera", "Back Telephoto Camera", "Back Ultra Wide Camera"},
       true,
       false},
      {R"({"model": "iPhone16,1", "buttons": {"actionButton": false}})",
       {"Front Camera", "Back Camera", "Back Telephoto Camera", "Back Ultra Wide Camera"},
       false,
       false},
      // Only the cameras' other settings: the list stays the model's.
      {R"({"model": "iPhone10,3", "cameras": {"captureLatencyMs": 50}})",
       {"Front Camera", "Back Camera", "Back Telephoto Camera"},
       true,
       false},
      {R"({"model": "iPhone10,3", "buttons": {"actionButton": true}})",
       {"Front Camera", "Back Camera", "Back Telephoto Camera"},
       false,
       true},
      // Without a model of its own a profile keeps the built-in phone's parts.
      {R"({"buttons": {"silentMode": true}})",
       {"Front Camera", "Back Camera", "Back Ultra Wide Camera"},
       true,
       false},
      // A model the table does not know: its name is its identifier, which names no family.
      {R"({"model": "Watch6,1"})", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    makeDevice(c.text);
    EXPECT_EQ(cameraNames(), c.cameras);
    EXPECT_EQ(simulatedHardware<SilentSwitchHardware>().muteSwitch, c.muteSwitch);
    EXPECT_EQ(simulatedHardware<SilentSwitchHardware>().actionButton, c.actionButton);
  }
  // The model decides none of the cameras' other settings.
  EXPECT_EQ(simulatedHardware<CaptureHardware>().captureLatencyMs, 200);
  makeDevice(R"({"model": "iPhone10,3", "cameras": {"captureLatencyMs": 50}})");
  EXPECT_EQ(simulatedHardware<CaptureHardware>().captureLatencyMs, 50);
}

TEST_F(ModelDefaultsTest, ACameraTheModelDoesNotDecideKeepsWhatTheDeviceBeforeGaveIt) {
  SimulatedDevice before;
  CaptureHardware& capture = before.get<CaptureHardware>();
  capture.cameras = {
      {AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Back, false, false,
       "no input"},
      {AVCaptureDeviceTypeBuiltInTelephotoCamera, AVCaptureDevicePosition::Back, true, false, {}},
  };
  const auto facts = [](const SimulatedDevice& device) {
    std::vector<std::string> lines;
    for (const SimulatedCamera& camera : device.get<CaptureHardware>().cameras) {
      std::string line = camera.type == AVCaptureDeviceTypeBuiltInWideAngleCamera ? "wide" : "tele";
      line += camera.position == AVCaptureDevicePosition::Front ? " front" : " back";
      if (camera.hasTorch) line += " torch";
      if (camera.inputFault) line += " fault " + *camera.inputFault;
      lines.push_back(line);
    }
    return lines;
  };
  // A tablet: the back camera's torch and fault stay, the telephoto goes, a front one comes.
  SimulatedDevice tablet = before;
  giveModelDefaults("iPad13,1", tablet);
  EXPECT_THAT(facts(tablet), ElementsAre("wide front", "wide back fault no input"));
  // An iPhone X: its back camera has the torch, the telephoto keeps its own.
  SimulatedDevice phone = before;
  giveModelDefaults("iPhone10,3", phone);
  EXPECT_THAT(facts(phone),
              ElementsAre("wide front", "wide back torch fault no input", "tele back torch"));
}

}  // namespace
}  // namespace dvz::simtest
