#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's commands for the radios and sensors of the manual tests, in the order --help
// lists them; each acts at once:
//   wifi join "NAME" "ADDRESS"   the device joins the network NAME at the access point ADDRESS
//   wifi off                     the device leaves its network
//   rotate ORIENTATION           the device is turned and held still (portrait, upside-down,
//                                landscape-left, landscape-right, face-up, face-down)
//   proximity near|far           an object comes near the proximity sensor or goes away
//   nfc tag "TEXT"               a tag with one text record is held to the scanning reader
//   nfc error                    the scanning reader gives up
//   nfc cancel                   the operator cancels the system's reader sheet
//   bluetooth on|off             the radio is switched on or off (and the application allowed)
//   bluetooth unauthorized       the user no longer lets the application use Bluetooth
//   bluetooth unsupported        the radio has no Bluetooth Low Energy
//   peripheral "NAME"            a peripheral called NAME comes in range and advertises
//   peripheral none              every peripheral goes out of range
//   biometry match|no-match|cancel   the finger or face the waiting evaluation sees (or the next
//                                one's), or the sheet's Cancel
//   biometry enrolled|not-enrolled   a finger or face is enrolled, or none is
const std::vector<CommandDefinition>& radioCommands();

OperatorStepPtr parseWiFiCommand(const CommandArgs& args);
OperatorStepPtr parseRotateCommand(const CommandArgs& args);
OperatorStepPtr parseProximityCommand(const CommandArgs& args);
OperatorStepPtr parseNFCCommand(const CommandArgs& args);
OperatorStepPtr parseBluetoothCommand(const CommandArgs& args);
OperatorStepPtr parsePeripheralCommand(const CommandArgs& args);
OperatorStepPtr parseBiometryCommand(const CommandArgs& args);

}  // namespace dvz
