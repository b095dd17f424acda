#pragma once

namespace dvz {

// Connects the system volume view's slider to the audio session's output volume, as the device
// does: moving the slider changes the volume that the session reports and notifies its observers;
// a device without the slider makes volume views without it.
void installSystemVolumeBridge();

}  // namespace dvz
