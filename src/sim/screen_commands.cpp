/*
 * Turns the operator's wait, tap and answer lines into steps, each of which ends by calling done()
 * or fail() on its StepControl. The parse functions check the arguments and keep copies, and the
 * screen is looked at only once a step runs. A tap goes to whatever is in front: a permission
 * prompt, then an alert, then the buttons. Failure messages end with the current screen, apart
 * from the one about a prompt in the way.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/privacy/permission_prompts.h"
#include "platform/ui/driver.h"
#include "sim/builtin_commands.h"
#include "sim/screen_text.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

class WaitStep final : public OperatorStep {
 public:
  WaitStep(std::string text, Duration timeout) : text_(std::move(text)), timeout_(timeout) {}

  // Text that is already showing ends the wait at once; otherwise the step stays open until a
  // screen change or the timer settles it.
  void start(StepControl& control) const override {
    if (screenShowsText(text_)) return control.done();
    control.after(timeout_, [this, &control] {
      // One last look, so that text which appeared without a call to screenMayHaveChanged() still
      // counts.
      if (screenShowsText(text_)) return control.done();
      control.fail("\"" + shortQuote(text_) + "\" not shown within " +
                   std::to_string(timeout_.count() / 1000) + " ms" + screenShownNow());
    });
  }

  void screenMayHaveChanged(StepControl& control) const override {
    if (screenShowsText(text_)) control.done();
  }

 private:
  std::string text_;
  Duration timeout_;
};

// A system prompt covers the application: only its own two buttons can be tapped.
void tapPrompt(const PermissionPrompt& prompt, const std::string& title,
               std::optional<std::size_t> nth, StepControl& control) {
  // Each title is on the prompt once, so "Allow" with no number or with 1 is accepted and "Allow"
  // with 2 fails.
  if ((title == "Allow" || title == "Don't Allow") && nth.value_or(1) == 1) {
    PermissionPrompts::answer(title == "Allow");
    return control.done();
  }
  control.fail("the permission prompt " + prompt.title +
               " is in front; tap \"Allow\" or \"Don't Allow\", or use answer allow|deny");
}

// A button or alert action that shows the text the operator gave.
struct Tappable {
  bool enabled;
  // Returns whether the tap was taken; false sends tapOneOf() on to its failure message.
  std::function<bool()> tap;
};

// The `nth` of `found`, counted in the screen's order; without `nth`, the first one that is
// enabled. `noun` names what they are ("button", "action") for the messages.
void tapOneOf(const std::vector<Tappable>& found, const std::string& text,
              std::optional<std::size_t> nth, const std::string& noun, StepControl& control) {
  const std::string shown = "\"" + shortQuote(text) + "\"";
  // An empty list is left to the "nothing titled" message below, which can also mention an alert.
  if (nth && *nth > found.size() && !found.empty()) {
    return control.fail("there is no " + noun + " number " + std::to_string(*nth) + " showing " +
                        shown + " (there are " + std::to_string(found.size()) + ")" +
                        screenShownNow());
  }
  const Tappable* chosen = nullptr;
  if (nth && !found.empty()) {
    // Counted from 1, so number 2 is found[1]; `nth` must not be 0 here. A numbered choice may be
    // disabled, and is then refused instead of skipped.
    chosen = &found[*nth - 1];
  } else {
    auto it = std::find_if(found.begin(), found.end(), [](const Tappable& t) { return t.enabled; });
    chosen = it != found.end() ? &*it : nullptr;
  }
  if (chosen && chosen->enabled && chosen->tap()) return control.done();
  std::string why = "nothing titled " + shown + " can be tapped";
  if (found.empty() && topAlert()) {
    why += " (an alert is in front: only its actions can be tapped)";
  } else if (nth && !found.empty()) {
    why = "the " + noun + " number " + std::to_string(*nth) + " showing " + shown + " is disabled";
  } else if (!found.empty()) {
    why += " (the " + noun + " is disabled)";
  }
  control.fail(why + screenShownNow());
}

void tap(const std::string& text, std::optional<std::size_t> nth, StepControl& control) {
  if (auto prompt = PermissionPrompts::pending()) return tapPrompt(*prompt, text, nth, control);
  std::vector<Tappable> found;
  if (auto alert = topAlert()) {
    for (const auto& action : alert->actions()) {
      if (action->title() != text) continue;
      found.push_back({action->enabled, [alert, action] { return alert->tapAction(action); }});
    }
    return tapOneOf(found, text, nth, "action", control);
  }
  // The Nth as the screen lists them; without a number, the front-most one that works.
  auto buttons = nth ? findButtonsShowingInReadingOrder(text) : findButtonsShowing(text);
  // Reversed so that the first enabled entry is the front-most: with A, B, C found and C disabled,
  // the order C, B, A makes tapOneOf() choose B.
  if (!nth) std::reverse(buttons.begin(), buttons.end());
  for (const auto& button : buttons) {
    found.push_back({button->enabled, [button] { return tapButton(button); }});
  }
  tapOneOf(found, text, nth, "button", control);
}

}  // namespace

OperatorStepPtr parseWaitCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "the text to wait for");
  return std::make_shared<WaitStep>(args.text(0),
                                    args.size() > 1 ? args.milliseconds(1) : kDefaultWaitTimeout);
}

OperatorStepPtr parseTapCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "the title to tap");
  std::optional<std::size_t> nth;
  if (args.size() > 1) nth = args.ordinal(1);
  return makeStep([title = args.text(0), nth](StepControl& control) { tap(title, nth, control); });
}

OperatorStepPtr parseAnswerCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "allow or deny");
  // oneOf() gives the position in the list, so "allow" is 0 and becomes true.
  const bool allow = args.oneOf(0, {"allow", "deny"}) == 0;
  return makeStep([allow](StepControl& control) {
    if (PermissionPrompts::answer(allow)) return control.done();
    control.fail("no permission prompt is up" + screenShownNow());
  });
}

}  // namespace dvz
