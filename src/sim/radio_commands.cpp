/*
 * Turns the operator's words for radios and sensors into steps that change the simulated hardware.
 * Each parser checks the words at once and copies what it needs into the step; the hardware is
 * read or changed when the step runs. Most steps simply make a change, while the NFC ones can
 * fail, because they need a session that is scanning. radioCommands() ties each command's word to
 * its help texts and its parser.
 */
#include "sim/radio_commands.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "platform/biometrics/biometrics_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/motion/motion_hardware.h"
#include "platform/radios/bluetooth_hardware.h"
#include "platform/radios/nfc_hardware.h"
#include "platform/radios/wifi_hardware.h"

namespace dvz {
namespace {

// How the device lies: the gravity its sensors read (x to the right of the screen, y to its top,
// z out of the screen) and its attitude.
struct Orientation {
  std::string_view name;
  // A vector of length 1 along one axis: upright, the pull is towards the bottom of the screen,
  // hence y = -1.
  CMAcceleration gravity;
  // Angles in radians. Portrait and upside-down turn the second one, the landscapes and face-down
  // the first. They describe the same pose as the gravity beside them, so change both together.
  CMAttitude attitude;
};
constexpr double kQuarter = std::numbers::pi / 2;
const Orientation kOrientations[] = {
    {"portrait", {0, -1, 0}, {0, kQuarter, 0}},
    {"upside-down", {0, 1, 0}, {0, -kQuarter, 0}},
    {"landscape-left", {-1, 0, 0}, {-kQuarter, 0, 0}},
    {"landscape-right", {1, 0, 0}, {kQuarter, 0, 0}},
    {"face-up", {0, 0, -1}, {0, 0, 0}},
    {"face-down", {0, 0, 1}, {std::numbers::pi, 0, 0}},
};

// A step on the reader's scanning session; it fails when no session scans.
OperatorStepPtr onScanningSession(std::function<bool()> act) {
  return makeStep([act = std::move(act)](StepControl& control) {
    // Returns at once, so that a failed step is not also reported as done.
    if (!act()) return control.fail("no NFC reader session is scanning");
    control.done();
  });
}

}  // namespace

OperatorStepPtr parseWiFiCommand(const CommandArgs& args) {
  // The wide count comes first so that word 0 exists; each form then checks its own count. "join"
  // with a name but no address passes here and is refused below.
  args.expectCount(1, 3, "join \"NAME\" \"ADDRESS\", or off");
  // oneOf gives the word's position in the list, so 1 is "off".
  if (args.oneOf(0, {"join", "off"}) == 1) {
    args.expectCount(1, 1, "off");
    return makeChangeStep([] { simulatedHardware<WiFiHardware>().network.reset(); });
  }
  args.expectCount(3, 3, "join, the network's name and its access point's address");
  // Copied, because the step keeps its own texts and must not depend on args, which it may
  // outlive.
  const std::string name = args.text(1);
  const std::string address = args.text(2);
  return makeChangeStep([name, address] {
    simulatedHardware<WiFiHardware>().network = WiFiHardware::Network{name, address};
  });
}

OperatorStepPtr parseRotateCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "the orientation");
  // The words are listed in the order of kOrientations, so the position oneOf returns is also the
  // index into that array: "face-up" gives 4 in both.
  std::vector<std::string_view> words;
  for (const Orientation& orientation : kOrientations) words.push_back(orientation.name);
  const Orientation& to = kOrientations[args.oneOf(0, words)];
  return makeChangeStep([to] { MotionHardware::turnTo(to.gravity, to.attitude); });
}

OperatorStepPtr parseProximityCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "near or far");
  const bool near = args.oneOf(0, {"near", "far"}) == 0;
  return makeChangeStep([near] { UIDeviceHardware::setObjectNear(near); });
}

OperatorStepPtr parseNFCCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "tag \"TEXT\", error or cancel");
  // The cases follow the order of this list, and the default is "cancel".
  switch (args.oneOf(0, {"tag", "error", "cancel"})) {
    case 0: {
      args.expectCount(2, 2, "tag and the tag's text");
      const std::string text = args.text(1);
      return onScanningSession([text] { return NFCHardware::holdTag(text); });
    }
    case 1:
      args.expectCount(1, 1, "error");
      return onScanningSession([] { return NFCHardware::failReader(); });
    default:
      args.expectCount(1, 1, "cancel");
      return onScanningSession([] { return NFCHardware::cancelSheet(); });
  }
}

OperatorStepPtr parseBluetoothCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "on, off, unauthorized or unsupported");
  const std::size_t choice = args.oneOf(0, {"on", "off", "unauthorized", "unsupported"});
  return makeChangeStep([choice] {
    // Looked up when the step runs, so the values passed on unchanged below are those of that
    // moment.
    const BluetoothHardware& radio = simulatedHardware<BluetoothHardware>();
    switch (choice) {
      case 0:
      case 1:
        // Both words also bring back Low Energy and the permission, so "on" undoes an earlier
        // "unauthorized" or "unsupported". "off" is choice 1 and passes true, false,
        // AllowedAlways.
        return BluetoothHardware::setRadio(true, choice == 0,
                                           CBManagerAuthorization::AllowedAlways);
      case 2:
        return BluetoothHardware::setRadio(radio.lowEnergySupported, radio.poweredOn,
                                           CBManagerAuthorization::Denied);
      default:
        // Takes Low Energy away and keeps the power and the permission as they are.
        return BluetoothHardware::setRadio(false, radio.poweredOn, radio.authorization);
    }
  });
}

OperatorStepPtr parsePeripheralCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "the peripheral's name in double quotes, or none");
  // The quotes decide: none without them clears the list, while "none" in quotes is a peripheral
  // of that name.
  if (!args.quoted(0) && args.text(0) == "none") {
    return makeChangeStep([] { BluetoothHardware::setPeripherals({}); });
  }
  const std::string name = args.text(0);
  return makeChangeStep([name] {
    // Works on a copy and hands the whole list to setPeripherals, so peripherals already in range
    // stay.
    std::vector<std::string> names = simulatedHardware<BluetoothHardware>().peripherals;
    // A name already in the list is not added a second time.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    BluetoothHardware::setPeripherals(std::move(names));
  });
}

OperatorStepPtr parseBiometryCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "match, no-match, cancel, enrolled or not-enrolled");
  // The order matters: positions 0 to 2 index the answers below, 3 is "enrolled" and 4
  // "not-enrolled".
  const std::size_t choice =
      args.oneOf(0, {"match", "no-match", "cancel", "enrolled", "not-enrolled"});
  if (choice >= 3) {
    return makeChangeStep(
        [enrolled = choice == 3] { simulatedHardware<BiometricsHardware>().enrolled = enrolled; });
  }
  // Has to keep the order of the first three words: "no-match" is position 1 and picks NoMatch.
  static constexpr BiometricsHardware::Answer answers[] = {BiometricsHardware::Answer::Match,
                                                           BiometricsHardware::Answer::NoMatch,
                                                           BiometricsHardware::Answer::Cancel};
  return makeChangeStep([answer = answers[choice]] { BiometricsHardware::answer(answer); });
}

// The usage text repeats the words that the parser accepts, so a new word has to be added in both
// places.
const std::vector<CommandDefinition>& radioCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"wifi", "wifi join \"NAME\" \"ADDRESS\" | wifi off",
       "the device joins the Wi-Fi network NAME at the access point ADDRESS, or leaves its "
       "network",
       parseWiFiCommand},
      {"rotate", "rotate ORIENTATION",
       "turn the device portrait, upside-down, landscape-left, landscape-right, face-up or "
       "face-down and hold it still; the accelerometer and device motion read it",
       parseRotateCommand},
      {"proximity", "proximity near|far",
       "an object comes near the proximity sensor, or goes away", parseProximityCommand},
      {"nfc", "nfc tag \"TEXT\" | nfc error | nfc cancel",
       "hold a tag with the text record TEXT to the scanning NFC reader, make the reader fail, "
       "or cancel the system's reader sheet",
       parseNFCCommand},
      {"bluetooth", "bluetooth on|off|unauthorized|unsupported",
       "switch the Bluetooth radio on or off (the application allowed), refuse the application "
       "Bluetooth, or take Bluetooth Low Energy away",
       parseBluetoothCommand},
      {"peripheral", "peripheral \"NAME\" | peripheral none",
       "a Bluetooth peripheral called NAME comes in range and advertises, or every one goes",
       parsePeripheralCommand},
      {"biometry", "biometry match|no-match|cancel|enrolled|not-enrolled",
       "the enrolled finger or face, another one, or Cancel, for the waiting fingerprint or Face "
       "ID sheet (or the next one); or enrol a finger or face, or remove them",
       parseBiometryCommand},
  };
  return commands;
}

}  // namespace dvz
