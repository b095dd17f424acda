/*
 * Turns the operator's headset and microphone commands into steps. The words are checked while
 * parsing; the hardware is touched only when the step runs, which then reports done or failed
 * through its StepControl.
 */
#include "sim/audio_commands.h"

#include "platform/media/audio_hardware.h"
#include "sim/audio_profile.h"
#include "sim/device_names.h"
#include "sim/sim_error.h"

namespace dvz {

OperatorStepPtr parseHeadsetCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "plug or unplug");
  // oneOf gives the word's index: "plug" is 0, so plug is true; "unplug" is 1.
  const bool plug = args.oneOf(0, {"plug", "unplug"}) == 0;
  return makeStep([plug](StepControl& control) {
    setHeadsetPlugged(plug);
    control.done();
  });
}

OperatorStepPtr parseMicrophoneCommand(const CommandArgs& args) {
  args.expectCount(2, 2, "the microphone and working, dead or missing");
  const std::string name = args.text(0);
  // The index is applied to the table that supplied the words, so the two cannot drift apart:
  // "dead" is entry 1, MicrophoneState::Dead.
  const MicrophoneState state =
      microphoneStateNames()[args.oneOf(1, wordsOf(microphoneStateNames()))].second;
  // The device's microphones are known only once it runs: the name is checked then.
  return makeStep([name, state](StepControl& control) {
    if (setMicrophoneState(name, state)) return control.done();
    std::string known;
    for (const std::string& microphone : microphoneNames()) {
      // The separator goes before each name but the first, as in "bottom, front".
      known += (known.empty() ? "" : ", ") + microphone;
    }
    control.fail("the device has no microphone '" + shortQuote(name) + "'; it has " + known);
  });
}

const std::vector<CommandDefinition>& audioCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"headset", "headset plug|unplug",
       "plug a wired headset with a microphone in, or pull it out", parseHeadsetCommand},
      {"microphone", "microphone NAME working|dead|missing",
       "make a microphone (bottom, front, back, ..., or headset) work, go dead or go missing",
       parseMicrophoneCommand},
  };
  return commands;
}

}  // namespace dvz
