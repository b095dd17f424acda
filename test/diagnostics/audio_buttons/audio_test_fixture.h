#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/simulated_device.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_session.h"
#include "platform/ui/uikit.h"
#include "sim/operator_command.h"
#include "support/manual_test_fixture.h"
#include "support/step_outcome.h"
#include "support/tone_analysis.h"

namespace dvz::apptest {

// A real audio test through the runner, with a look at what the device's speaker and microphones
// did.
class AudioTestFixture : public ManualTestFixture {
 protected:
  AudioHardware& audio() { return simulatedHardware<AudioHardware>(); }

  // Operator commands that act at once, all given before the application's queue runs again: what
  // the device does in one moment (an unplug that brings several route changes).
  void opAtOnce(const std::string& lines) {
    for (const OperatorCommand& command : parseScript(lines, "test")) {
      StepOutcome outcome;
      command.step->start(outcome);
      EXPECT_TRUE(outcome.ended && !outcome.failure) << command.text;
    }
    settle();
  }
  std::int64_t nowMs() const { return elapsedMs(); }

  // The recordings and passes of one file (by its name), in order.
  std::vector<AudioRecording> recordingsOf(const std::string& file) {
    std::vector<AudioRecording> out;
    for (const auto& r : audio().recordings) {
      if (r.path.size() >= file.size() && r.path.substr(r.path.size() - file.size()) == file) {
        out.push_back(r);
      }
    }
    return out;
  }
  std::vector<AudioPlayback> playbacksOf(const std::string& file) {
    std::vector<AudioPlayback> out;
    for (const auto& p : audio().playbacks) {
      if (p.file == file) out.push_back(p);
    }
    return out;
  }
  bool playingNow(const std::string& file) {
    for (const auto& p : playbacksOf(file)) {
      if (p.start <= queue_.now() && queue_.now() < p.end) return true;
    }
    return false;
  }

  // The button on the page showing `image`, if any.
  std::shared_ptr<UIButton> iconButton(const std::string& image) {
    for (const auto& view : page()->view()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(view);
      const auto shown = button ? button->imageForState(UIControlStateNormal) : nullptr;
      if (shown && shown->name() == image) return button;
    }
    return nullptr;
  }
  // The image view on the page showing `image`, if any.
  std::shared_ptr<UIImageView> imageView(const std::string& image) {
    for (const auto& view : page()->view()->subviews()) {
      auto picture = std::dynamic_pointer_cast<UIImageView>(view);
      if (picture && picture->image && picture->image->name() == image) return picture;
    }
    return nullptr;
  }
  bool hasButtonTitled(const std::string& title) {
    for (const auto& view : page()->view()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(view);
      if (button && !button->hidden && button->titleForState(UIControlStateNormal) == title) {
        return true;
      }
    }
    return false;
  }
  std::string alertText() {
    const auto alert = frontAlert();
    return alert ? alert->title + " / " + alert->message : "";
  }
  std::string documentsPath(const std::string& file) {
    return NSFileManager::defaultManager()
        .URLsForDirectory_inDomains(NSSearchPathDirectory::DocumentDirectory,
                                    NSSearchPathDomainMask::UserDomainMask)
        .front()
        ->URLByAppendingPathComponent(file)
        ->path();
  }
  // How many route-change observers the runner has.
  std::size_t routeObservers() {
    return NSNotificationCenter::defaultCenter().observerCount(
        runner.get(), AVAudioSessionRouteChangeNotification);
  }
  // The page's count label.
  std::string countText() { return runner->Countlabelinfo->text(); }
};

}  // namespace dvz::apptest
