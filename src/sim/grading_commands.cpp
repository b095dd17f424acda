#include "sim/grading_commands.h"

#include <cmath>
#include <limits>

#include "platform/ui/driver.h"
#include "platform/ui/gesture.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/switch.h"
#include "sim/screen_text.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// The control of type T in the caption's row on the front screen: the nearest one to the right of
// the caption whose height spans the caption's middle. None, with the reason, otherwise.
template <class T>
std::shared_ptr<T> controlBeside(const std::string& caption, const char* kind, std::string& why) {
  if (topAlert()) {
    why = "an alert is in front: only its actions can be tapped";
    return nullptr;
  }
  auto label = findLabelWithText(caption);
  auto screen = topScreenController();
  if (!label || !screen) {
    why = "no caption \"" + shortQuote(caption) + "\" is on the screen";
    return nullptr;
  }
  const CGRect at = label->frameInWindow();
  std::shared_ptr<T> best;
  double bestDistance = std::numeric_limits<double>::max();
  for (const auto& view : visibleViews(screen->view())) {
    auto control = std::dynamic_pointer_cast<T>(view);
    if (!control) continue;
    const CGRect f = control->frameInWindow();
    if (at.midY() < f.minY() || at.midY() > f.maxY() || f.minX() < at.minX()) continue;
    const double distance = f.minX() - at.maxX();
    if (std::abs(distance) < bestDistance) {
      bestDistance = std::abs(distance);
      best = control;
    }
  }
  if (!best) why = std::string("no ") + kind + " is beside \"" + shortQuote(caption) + "\"";
  return best;
}

void flip(const std::string& caption, bool on, StepControl& control) {
  std::string why;
  auto target = controlBeside<UISwitch>(caption, "switch", why);
  if (!target) return control.fail(why + screenShownNow());
  if (!target->setOnByUser(on)) {
    return control.fail("the switch beside \"" + shortQuote(caption) + "\" is disabled" +
                        screenShownNow());
  }
  control.done();
}

void pick(const std::string& caption, const std::string& row, StepControl& control) {
  std::string why;
  auto picker = controlBeside<UIPickerView>(caption, "picker", why);
  if (!picker) return control.fail(why + screenShownNow());
  if (!picker->userInteractionEnabled) {
    return control.fail("the picker beside \"" + shortQuote(caption) + "\" takes no touches" +
                        screenShownNow());
  }
  if (!picker->pickRowWithTitle(row)) {
    return control.fail("the picker beside \"" + shortQuote(caption) + "\" has no row \"" +
                        shortQuote(row) + "\"" + screenShownNow());
  }
  control.done();
}

}  // namespace

OperatorStepPtr parseSwitchCommand(const CommandArgs& args) {
  args.expectCount(2, 2, "the caption and on or off");
  // oneOf gives the word's position, so "on" is 0; a word other than these two has thrown by then.
  const bool on = args.oneOf(1, {"on", "off"}) == 0;
  return makeStep(
      [caption = args.text(0), on](StepControl& control) { flip(caption, on, control); });
}

OperatorStepPtr parsePickCommand(const CommandArgs& args) {
  args.expectCount(2, 2, "the caption and the row to pick");
  return makeStep([caption = args.text(0), row = args.text(1)](StepControl& control) {
    pick(caption, row, control);
  });
}

OperatorStepPtr parseSwipeCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "left, right, up or down");
  static const unsigned directions[] = {
      UISwipeGestureRecognizerDirectionLeft, UISwipeGestureRecognizerDirectionRight,
      UISwipeGestureRecognizerDirectionUp, UISwipeGestureRecognizerDirectionDown};
  const unsigned direction = directions[args.oneOf(0, {"left", "right", "up", "down"})];
  return makeStep([direction](StepControl& control) {
    if (topAlert()) {
      return control.fail("an alert is in front: only its actions can be tapped" +
                          screenShownNow());
    }
    auto screen = topScreenController();
    if (!screen) return control.fail("no screen is shown to swipe across" + screenShownNow());
    // A swipe nothing listens for is still a swipe the operator made.
    performSwipe(screen->view(), direction);
    control.done();
  });
}

const std::vector<CommandDefinition>& gradingCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"switch", "switch \"CAPTION\" on|off", "flip the switch in the row of the caption CAPTION",
       parseSwitchCommand},
      {"pick", "pick \"CAPTION\" \"ROW\"",
       "turn the picker in the row of the caption CAPTION to the row ROW", parsePickCommand},
      {"swipe", "swipe left|right|up|down", "swipe across the front screen", parseSwipeCommand},
  };
  return commands;
}

}  // namespace dvz
