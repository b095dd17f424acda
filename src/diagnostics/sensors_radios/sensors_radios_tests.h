#pragma once

namespace dvz {

// Gives each of the sensor, radio, biometric and battery tests built so far its start operation in the manual-test dispatcher,
// and registers the scenes and nibs they load. Called once at launch, with the application's
// scenes.
void registerSensorsRadiosTests();

}  // namespace dvz
