/*
 * Gives the audio tests a simulated device and a record of the route changes it announces. The
 * constructor subscribes to the route change notification, and each one heard is appended to a
 * list with its reason and the route before it. Tests change the hardware or the shared session,
 * run the queue, then read that list or the current port types.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../services/services_fixture.h"
#include "platform/device/simulated_device.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_route.h"
#include "platform/media/audio_session.h"

namespace dvz {

// A fresh device on the virtual clock, with a listener that notes every route change it hears.
class AudioMediaTest : public ServicesTest {
 protected:
  struct Heard {
    unsigned long reason;
    AVAudioSessionRouteDescriptionPtr previous;
  };

  AudioMediaTest() {
    NSNotificationCenter::defaultCenter().addObserver(
        listener_, AVAudioSessionRouteChangeNotification, [this](const NSNotification& n) {
          // The casts must name the exact stored types: any_cast throws on a near match such as
          // int, and at() throws when a key is absent.
          heard.push_back({std::any_cast<unsigned long>(n.userInfo.at(
                               AVAudioSessionRouteChangeReasonKey)),
                           std::any_cast<AVAudioSessionRouteDescriptionPtr>(n.userInfo.at(
                               AVAudioSessionRouteChangePreviousRouteKey))});
        });
  }

  // A reference to the live hardware state, so tests can alter one field or assign a whole new
  // value.
  AudioHardware& audio() { return simulatedHardware<AudioHardware>(); }
  std::shared_ptr<AVAudioSession> shared() { return AVAudioSession::sharedInstance(); }

  static std::vector<std::string> types(const std::vector<AVAudioSessionPortDescriptionPtr>& ports) {
    std::vector<std::string> out;
    for (const auto& port : ports) out.push_back(port->portType());
    return out;
  }
  std::vector<std::string> outputs() { return types(shared()->currentRoute()->outputs()); }
  std::vector<std::string> inputs() { return types(shared()->currentRoute()->inputs()); }

  std::vector<Heard> heard;

 private:
  // Serves as the observer's identity; the number in it is not used.
  std::shared_ptr<int> listener_ = std::make_shared<int>(0);
};

}  // namespace dvz
