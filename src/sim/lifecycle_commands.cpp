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

OperatorStepPtr parseQuitCommand(const CommandArgs& args) {
  args.expectCount(0, 0, "");
  return makeStep([](StepControl& control) {
    control.stopRunning();
    control.done();
    UIApplication::sharedApplication().terminate(0);
  });
}

}  // namespace dvz
