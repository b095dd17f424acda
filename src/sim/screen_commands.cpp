#include <string>

#include "platform/privacy/permission_prompts.h"
#include "platform/ui/driver.h"
#include "sim/builtin_commands.h"
#include "sim/screen_text.h"

namespace dvz {
namespace {

std::string screenNow() { return "; the screen shows:\n" + operatorScreen(); }

class WaitStep final : public OperatorStep {
 public:
  WaitStep(std::string text, Duration timeout) : text_(std::move(text)), timeout_(timeout) {}

  void start(StepControl& control) const override {
    if (screenShowsText(text_)) return control.done();
    control.every(kWaitPollInterval, [this, &control] { screenMayHaveChanged(control); });
    control.after(timeout_, [this, &control] {
      if (screenShowsText(text_)) return control.done();
      control.fail("\"" + text_ + "\" not shown within " + std::to_string(timeout_.count() / 1000) +
                   " ms" + screenNow());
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
void tapPrompt(const PermissionPrompt& prompt, const std::string& title, StepControl& control) {
  if (title == "Allow" || title == "Don't Allow") {
    PermissionPrompts::answer(title == "Allow");
    return control.done();
  }
  control.fail("the permission prompt " + prompt.title +
               " is in front; tap \"Allow\" or \"Don't Allow\", or use answer allow|deny");
}

void tap(const std::string& title, StepControl& control) {
  if (auto prompt = PermissionPrompts::pending()) return tapPrompt(*prompt, title, control);
  if (tapButtonWithTitle(title)) return control.done();
  std::string why = "nothing titled \"" + title + "\" can be tapped";
  if (topAlert()) {
    why += " (an alert is in front: only its actions can be tapped)";
  } else if (!findButtonsWithTitle(title).empty()) {
    why += " (the button is disabled)";
  }
  control.fail(why + screenNow());
}

}  // namespace

OperatorStepPtr parseWaitCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "the text to wait for");
  return std::make_shared<WaitStep>(args.text(0),
                                    args.size() > 1 ? args.milliseconds(1) : kDefaultWaitTimeout);
}

OperatorStepPtr parseTapCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "the title to tap");
  return makeStep([title = args.text(0)](StepControl& control) { tap(title, control); });
}

OperatorStepPtr parseAnswerCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "allow or deny");
  const bool allow = args.oneOf(0, {"allow", "deny"}) == 0;
  return makeStep([allow](StepControl& control) {
    if (PermissionPrompts::answer(allow)) return control.done();
    control.fail("no permission prompt is up" + screenNow());
  });
}

}  // namespace dvz
