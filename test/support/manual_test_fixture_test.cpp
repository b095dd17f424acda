// The fixture that runs one real manual test: start-up to the manual page, operator commands, and
// what the station receives.
#include "support/manual_test_fixture.h"

#include "core/manual_test_registry.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

class ManualTestFixtureTest : public ManualTestFixture {};

TEST_F(ManualTestFixtureTest, ReachesTheManualPageAndRunsTheListsFirstTest) {
  ASSERT_TRUE(startUntilManualButton("M_Earpiece#G_Overall Grading#"));
  // A test registered after launch replaces the built one, as a stand-in does.
  ASSERT_TRUE(registerManualTestStart("Earpiece", [](ViewController& r) {
    r.titlelabelTest->setText("Earpiece");
    r.discriptionLabel->setText("Listen");
    r.presentViewController(r.ManualViewController, true);
  }));
  op("tap \"Manual Tests\"");
  EXPECT_TRUE(pageShown());
  EXPECT_EQ(title(), "Earpiece");
  EXPECT_EQ(description(), "Listen");
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Earpiece#Running#%*"}));
  EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace dvz::apptest
