#pragma once

namespace dvz {

// Gives each of the audio, button and vibration tests built so far its start operation in the manual-test dispatcher,
// and registers the scenes and nibs they load. Called once at launch, with the application's
// scenes.
void registerAudioButtonsTests();

}  // namespace dvz
