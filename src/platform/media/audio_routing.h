#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/media/audio_hardware.h"
#include "platform/media/audio_route.h"
#include "platform/media/audio_session.h"

namespace dvz {

// The audio services' shared view of the device's routing (not for the application).

bool categoryTakesInput(const AVAudioSessionCategory& category);
// The route the shared session's category, options and override give on the current device.
AVAudioSessionRouteDescriptionPtr deviceRoute();
std::optional<std::vector<AVAudioSessionPortDescriptionPtr>> deviceAvailableInputs();
// Posts the route change, as its own main-queue task, when the route now differs from `before`.
void postRouteChangeIfChanged(const AVAudioSessionRouteDescriptionPtr& before,
                              AVAudioSessionRouteChangeReason reason);
// "Speaker", "Headphones", ...: the route's outputs by name, joined with ", ".
std::string outputNames(const AVAudioSessionRouteDescription& route);

}  // namespace dvz
