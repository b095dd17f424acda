/*
 * Parses the commands that wait, move the application between foreground and background, interrupt
 * it or end it. Each parser checks its arguments and returns a step that does the work when it
 * runs. sleep and a successful interrupt return first and call done from a delayed callback, which
 * holds control by reference and so needs it to live until then.
 */
#include "platform/ui/application.h"
#include "sim/builtin_commands.h"

namespace dvz {

OperatorStepPtr parseSleepCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "the time in milliseconds");
  return makeStep([delay = args.milliseconds(0)](StepControl& control) {
    control.after(delay, [&control] { control.done(); });
  });
}

OperatorStepPtr parseBackgroundCommand(const CommandArgs& args) {
  args.expectCount(0, 0, "");
  return makeStep([](StepControl& control) {
    UIApplication& app = UIApplication::sharedApplication();
    if (app.moveToBackground()) return control.done();
    // A refused move has two causes here, and launched() tells them apart for the message.
    control.fail(app.launched() ? "the application is in the background already"
                                : "the application has not been launched");
  });
}

OperatorStepPtr parseForegroundCommand(const CommandArgs& args) {
  args.expectCount(0, 0, "");
  return makeStep([](StepControl& control) {
    if (UIApplication::sharedApplication().moveToForeground()) return control.done();
    control.fail("the application is not in the background");
  });
}

// A system alert comes over the application and goes again: it resigns active, stays in the
// foreground, and becomes active when the alert goes, MS later. The next command runs after that.
OperatorStepPtr parseInterruptCommand(const CommandArgs& args) {
  args.expectCount(0, 1, "");
  const Duration length = args.size() > 0 ? args.milliseconds(0) : kDefaultInterruptLength;
  return makeStep([length](StepControl& control) {
    UIApplication& app = UIApplication::sharedApplication();
    // The result decides whether there is anything to interrupt: on failure no delay is started,
    // so becomeActive is not called later for an application that was not active.
    if (!app.resignActive()) {
      return control.fail(app.launched() ? "the application is not active"
                                         : "the application has not been launched");
    }
    control.after(length, [&control] {
      UIApplication::sharedApplication().becomeActive();
      control.done();
    });
  });
}

OperatorStepPtr parseQuitCommand(const CommandArgs& args) {
  args.expectCount(0, 0, "");
  return makeStep([](StepControl& control) {
    // The run is told to stop and the step is reported done before terminate, so neither depends
    // on terminate returning.
    control.stopRunning();
    control.done();
    UIApplication::sharedApplication().terminate(0);
  });
}

}  // namespace dvz
