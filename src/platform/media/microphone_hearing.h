#pragma once

#include <string>

#include "platform/dispatch/clock.h"
#include "platform/media/audio_file.h"
#include "platform/media/audio_route.h"

namespace dvz {

// What the device's microphones hear (for the services that record, not for the application).

// What the microphone `source` of input `port` (a built-in data source such as "Bottom", or the
// headset's port) heard between `from` and `to`, at `sampleRate`: the loudspeaker's sound for a
// working built-in microphone, the operator's voice for a working headset microphone, silence for
// a dead one, and silence throughout while recording is not permitted.
PcmSound soundHeard(const AVAudioSessionPort& port, const std::string& source, TimePoint from,
                    TimePoint to, int sampleRate);

// The same for the microphone a capture session's audio input records from: the headset's when
// one with a microphone is plugged in, else the built-in input's selected microphone.
PcmSound soundAtCaptureMicrophone(TimePoint from, TimePoint to, int sampleRate);

}  // namespace dvz
