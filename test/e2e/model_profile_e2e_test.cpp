// A profile that names only its model, through the real executable on virtual time with the
// station in a process of its own: the device has that model's hardware, so the tests that need
// it run on it. The iPhone 15 Pro's Action Button toggles the silent mode for Mute Switch; the
// iPhone X's telephoto camera takes Camera Macro's photo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"
#include "support/temp_file.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(ModelProfileEndToEnd, ATestThatNeedsTheModelsHardwarePassesOnAProfileOfOnlyTheModel) {
  const struct {
    const char* model;
    const char* test;    // the one manual test of the list
    const char* script;  // resources/scripts/NAME.txt
    std::vector<std::string> seen;  // on the operator's console
  } cases[] = {
      {"iPhone16,1",
       "Mute Switch",
       "action-button",
       {"sound: volume 0.50, silent mode on\n", "sound: volume 0.50, silent mode off\n"}},
      {"iPhone10,3", "Camera Macro", "camera-macro", {"(live preview: Back Telephoto Camera)\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const TempFile profile(std::string(R"({"model": ")") + c.model + "\"}", "model-profile");
    const std::string test = c.test;
    const ScriptedRun run =
        runScripted("M_" + test + "#G_Overall Grading#", c.script, profile.path());
    expectRunEnded(run, {"*%Hello#" + test + "#Running#%*", "*%Hello#" + test + "#pass#%*",
                         "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
    for (const std::string& text : c.seen) EXPECT_THAT(run.console, HasSubstr(text));
  }
}

}  // namespace
}  // namespace dvz
