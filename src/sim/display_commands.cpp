#include "sim/display_commands.h"

#include <cmath>
#include <memory>

#include "platform/ui/driver.h"
#include "platform/ui/gesture.h"
#include "platform/ui/screen_hardware.h"
#include "sim/screen_text.h"

namespace dvz {
namespace {

// A pinch in progress: the recogniser it began on and how far the fingers have come.
struct Pinch {
  std::shared_ptr<UIPinchGestureRecognizer> recognizer;
  double scale = 1;       // where the fingers end, relative to the start
  std::size_t steps = 1;  // moments of change
  std::size_t done = 0;
  double spread = 1;  // where the fingers are now

  // The recogniser can still see the fingers: it is on a visible view and enabled.
  bool reachable() const {
    auto view = recognizer->view();
    return recognizer->enabled && view && view->isVisibleInWindow();
  }
  // The next moment of change; true when the pinch is over: the fingers reached their end and
  // lifted, or the application took the recogniser away.
  bool next() {
    ++done;
    const double to = done == steps ? scale : std::pow(scale, double(done) / double(steps));
    performPinchStep(recognizer, UIGestureRecognizerState::Changed, to / spread);
    spread = to;
    if (!reachable()) return true;
    if (done < steps) return false;
    performPinchStep(recognizer, UIGestureRecognizerState::Ended, 1);
    return true;
  }
};

void startPinch(double scale, Duration time, StepControl& control) {
  if (topAlert()) {
    return control.fail("an alert is in front: nothing under it can be pinched" + screenShownNow());
  }
  auto screen = topScreenController();
  const auto recognizers = pinchRecognizers(screen ? screen->view() : nullptr);
  if (recognizers.empty()) {
    return control.fail("nothing on the front screen recognises a pinch" + screenShownNow());
  }
  auto pinch = std::make_shared<Pinch>();
  pinch->recognizer = recognizers.back();  // the front-most
  pinch->scale = scale;
  pinch->steps = std::max<std::size_t>(1, static_cast<std::size_t>(time / kPinchStepInterval));
  performPinchStep(pinch->recognizer, UIGestureRecognizerState::Began, 1);
  if (!pinch->reachable()) return control.done();
  if (time == Duration::zero()) {
    while (!pinch->next()) {
    }
    return control.done();
  }
  const Duration interval = time / static_cast<Duration::rep>(pinch->steps);
  control.every(interval, [pinch, &control] {
    // The fingers lift once the application has taken the recogniser away.
    if (!pinch->reachable() || pinch->next()) control.done();
  });
}

}  // namespace

OperatorStepPtr parsePinchCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "the scale the fingers pinch to");
  const double scale = args.number(0, 0.01, 100);
  const Duration time = args.size() > 1 ? args.milliseconds(1) : kDefaultPinchTime;
  return makeStep([scale, time](StepControl& control) { startPinch(scale, time, control); });
}

OperatorStepPtr parseBrightnessCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "the level from 0 to 1");
  const double level = args.number(0, 0, 1);
  return makeStep([level](StepControl& control) {
    ScreenHardware::changeBrightness(level);
    control.done();
  });
}

const std::vector<CommandDefinition>& displayCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"pinch", "pinch SCALE [MS]",
       "pinch two fingers on the front screen's pinch recogniser until they are SCALE times as far "
       "apart (below 1: closer), over MS (default 500)",
       parsePinchCommand},
      {"brightness", "brightness LEVEL",
       "the screen's brightness changes to LEVEL (0 to 1) from outside the application",
       parseBrightnessCommand},
  };
  return commands;
}

}  // namespace dvz
