// Home and Lock Key through the runner: the page by whether the model has a Home button, the
// screenshot that the key pair takes, one prompt however many screenshots follow, and Skip.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "platform/device/model_parts.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "platform/device/device_info.h"
#include "platform/foundation/notification_center.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;
using Records = std::vector<std::string>;

// Fixture for the Home and Lock Key page. The page shows two keys: the second is the lock key, the
// first is Home or Volume Up depending on the model. Its helpers read the pictures, captions and
// observers through the runner.
class HomeLockKeyTest : public AudioTestFixture {
 protected:
  bool start() {
    if (!startManual("M_Home and Lock Key#G_Overall Grading#")) return false;
    EXPECT_EQ(messages(), Messages{"*%Hello#Home and Lock Key#Running#%*"});
    return true;
  }
  // The outlets are weak pointers, so the view may be gone or never connected. That case, like an
  // image view without an image, yields "(none)" and so a readable mismatch instead of a crash.
  static std::string picture(const std::weak_ptr<UIImageView>& view) {
    auto image = view.lock();
    return image && image->image ? image->image->name() : "(none)";
  }
  static std::string caption(const std::weak_ptr<UILabel>& view) {
    auto label = view.lock();
    return label ? label->text() : "(none)";
  }
  // Picture of the first key, whichever of Home and Volume Up the model calls for.
  std::string first() const { return picture(runner->homeLockCenterView->homeButtonImageView); }
  std::string lock() const { return picture(runner->homeLockCenterView->lockKeyImageView); }
  // The runner can still hold the button after it has left the page, so having a superview is what
  // counts as shown.
  bool skipShown() const { return runner->tempUiButton && runner->tempUiButton->superview(); }
  // Counts only the runner's own observers of the screenshot notification, so that one added twice
  // or left behind is seen.
  std::size_t screenshotObservers() const {
    return NSNotificationCenter::defaultCenter().observerCount(
        runner.get(), UIApplicationUserDidTakeScreenshotNotification);
  }
};

// Title, description, captions and pictures change with the model, while the message and the
// record keep the one name "Home and Lock Key". The station can therefore match results without
// knowing which page the operator saw.
TEST_F(HomeLockKeyTest, ThePageFollowsWhetherTheModelHasAHomeButtonAndTheStationHearsOneName) {
  struct Case {
    const char* machine;
    const char* title;
    const char* description;
    const char* firstCaption;
    const char* before;
    const char* after;
    const char* pair;  // the keys the operator presses
  };
  // The machine stays null in both templates; the loops below copy a template for each machine and
  // fill it in.
  const Case withHome = {nullptr, "Home & Lock Key",
                         "Press and release Home & Lock key simultaneously.", "Home Button",
                         "homebuttonNotDetect", "homeButtonDetect", "home+lock"};
  const Case without = {nullptr, "Lock Key Test",
                        "Press and release Lock & Volume Up key simultaneously.", "Volume Up",
                        "volumUpNotDetect", "volumeUpDetect", "lock+volume-up"};
  std::vector<Case> cases;
  for (const char* machine : {"iPhone10,4", "iPhone8,4", "iPhone17,1", "iPad4,4"}) {
    cases.push_back(withHome);  // iPhone 8, iPhone SE, iPhone 16 Pro, iPad Mini 2
    cases.back().machine = machine;
  }
  for (const char* machine : {"iPhone11,8", "iPhone11,2", "iPhone14,5", "iPhone16,2", "iPad8,1"}) {
    cases.push_back(without);  // iPhone XR, iPhone XS, iPhone 13, 15 Pro Max, iPad Pro 11 Inch
    cases.back().machine = machine;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    resetEverything();
    currentDeviceInfo().machine = c.machine;
    ASSERT_TRUE(start());
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(description(), c.description);
    EXPECT_EQ(caption(runner->homeLockCenterView->homeButtonlabel), c.firstCaption);
    EXPECT_EQ(caption(runner->homeLockCenterView->lockKeyLabel), "Lock Key");
    EXPECT_EQ(first(), c.before);
    EXPECT_EQ(lock(), "phonelockNotDetect");
    EXPECT_TRUE(skipShown());

    // Read before the press, because one of the pairs contains Volume Up: pressed together with
    // the lock key it must take a screenshot and leave the volume as it was.
    const float volume = audio().outputVolume;
    opAtOnce(std::string("press ") + c.pair);
    EXPECT_EQ(audio().outputVolume, volume);
    // Skip goes with the screenshot itself, without waiting for the prompt 2.5 seconds later.
    EXPECT_FALSE(skipShown());
    EXPECT_EQ(first(), c.after);
    EXPECT_EQ(lock(), "phoneLockDetect");
    advance(2500);
    EXPECT_FALSE(pageShown());
    // The prompt carries the page's title, so it also differs by model.
    EXPECT_EQ(alertText(), std::string(c.title) + " / Are you able to take screenshot?");
    op("tap \"Yes\"");
    EXPECT_EQ(messages(), Messages{"*%Hello#Home and Lock Key#pass#%*"});
    EXPECT_EQ(records(), Records{"M_Home and Lock Key#Pass"});
  }
}

TEST_F(HomeLockKeyTest, SeveralScreenshotsBringOnePromptAndNoneCountsAfterIt) {
  ASSERT_TRUE(start());
  opAtOnce("press lock+volume-up");
  advance(1000);
  // Puts the undetected picture back by hand. Otherwise the lock key would still look detected
  // from the first screenshot, and the check after the next ones would prove nothing.
  runner->homeLockCenterView->lockKeyImageView.lock()->image =
      UIImage::imageNamed("phonelockNotDetect");
  opAtOnce("press lock+volume-up\npress home+lock");
  EXPECT_EQ(lock(), "phoneLockDetect") << "each screenshot sets the pictures again";
  // The prompt is timed from the first screenshot: 1000 + 1499 = 2499 ms is still too early, and 1
  // ms more brings it. The two later screenshots neither postpone it nor add another.
  advance(1499);
  EXPECT_FALSE(frontAlert());
  advance(1);
  EXPECT_EQ(alertText(), "Lock Key Test / Are you able to take screenshot?");
  EXPECT_EQ(screenshotObservers(), 0u);
  // Kept for comparison by identity: a second prompt with the same text would pass a check of the
  // text alone.
  const auto prompt = frontAlert();
  advance(5000);
  // Pressed while the prompt is up, when no screenshot observer is left. The five seconds after it
  // are twice the delay that a new prompt would need.
  opAtOnce("press lock+volume-up");
  advance(5000);
  EXPECT_EQ(frontAlert(), prompt) << "one prompt, and the same";
  op("tap \"No\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Home and Lock Key#fail#%*"});
  EXPECT_EQ(records(), Records{"M_Home and Lock Key#Fail"});
}

TEST_F(HomeLockKeyTest, RetryBuildsThePageAgainAndSkipEndsWithNothingAfterIt) {
  ASSERT_TRUE(start());
  // Remembered so that the test can tell a newly built page from the old one with its pictures
  // reset.
  const auto firstView = runner->homeLockCenterView;
  opAtOnce("press lock+volume-up");
  advance(2500);
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Home and Lock Key#Running#%*"});
  EXPECT_NE(runner->homeLockCenterView, firstView);
  EXPECT_EQ(first(), "volumUpNotDetect");
  EXPECT_TRUE(skipShown());
  // The prompt had removed the observer, so Retry must add it again, and exactly once.
  EXPECT_EQ(screenshotObservers(), 1u);

  advance(60000);  // no time limit: the page waits for the operator
  EXPECT_TRUE(pageShown());
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Home and Lock Key#Skip#%*"});
  EXPECT_EQ(records(), Records{"M_Home and Lock Key#Skip"});
  EXPECT_FALSE(runner->bRetap);
  EXPECT_EQ(screenshotObservers(), 0u);
  // A screenshot after Skip must have no effect: no message is sent and the single Skip record
  // stays alone.
  opAtOnce("press lock+volume-up");
  advance(5000);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(records(), Records{"M_Home and Lock Key#Skip"});
}

TEST(ButtonModels, HomeButtonsMuteSwitchesAndActionButtonsByModelName) {
  struct Case {
    const char* name;
    bool homeButton, muteSwitch, actionButton;
  };
  const Case cases[] = {
      {"iPhone 8", true, true, false},
      {"iPhone SE", true, true, false},
      {"iPhone X", false, true, false},
      {"iPhone XS Max", false, true, false},
      {"iPhone 14 Pro Max", false, true, false},
      {"iPhone 15", false, true, false},
      {"iPhone 15 Pro", false, true, true},
      {"iPhone 15 Pro Max", false, true, true},
      {"iPhone 16", true, true, true},
      {"iPhone 16 Pro Max", true, true, true},
      {"iPad Mini 2", true, true, false},
      {"iPad Mini 1", true, true, false},
      {"iPad Air 1", true, true, false},
      // The model table's names of the first iPad Mini and iPad Air: not in the switch list.
      {"iPad Mini", true, false, false},
      {"iPad Air", true, false, false},
      {"iPad Air 2", true, false, false},
      {"iPad Mini 6", false, false, false},
      {"iPad Air 3", false, false, false},
      {"iPad Pro 11 Inch 2nd Generation", false, false, false},
      {"iPad Pro 12.9 Inch 3rd Generation", false, false, false},
      {"iPad Pro 12.9 Inch", true, false, false},
      {"iPod Touch 7", true, false, false},
      {"iPhone17,9", true, true, false},  // an identifier the model table does not know
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modelHasHomeButton(c.name), c.homeButton);
    EXPECT_EQ(modelHasMuteSwitch(c.name), c.muteSwitch);
    EXPECT_EQ(modelHasActionButton(c.name), c.actionButton);
  }
}

}  // namespace
}  // namespace dvz::apptest
