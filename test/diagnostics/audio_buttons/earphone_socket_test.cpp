// Earphone Socket through the runner: plug changes by the route change's reason, the ten-second
// window, its own Skip, and the socket pictures by model.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "core/device_model.h"
#include "platform/device/device_info.h"
#include "platform/device/model_parts.h"
#include "platform/foundation/notification_center.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;
using Records = std::vector<std::string>;

// Fixture for the Earphone Socket page. It remembers the clock reading at which the page came up,
// because the page counts its ten seconds from there and not from the last plug change. Tests that
// let time pass on the way subtract it to land exactly on an edge of that window.
class EarphoneSocketTest : public AudioTestFixture {
 protected:
  // Reading messages() also empties it, so the Running message is used up here and later checks
  // see just what came after it. The result is a bool because gtest's ASSERT macros can't stand in
  // a function that returns a value; callers wrap the call in ASSERT_TRUE instead.
  bool start(const std::string& list = "M_Earphone Socket#G_Overall Grading#") {
    if (!startManual(list)) return false;
    EXPECT_EQ(messages(), Messages{"*%Hello#Earphone Socket#Running#%*"});
    startedAt_ = nowMs();
    return true;
  }
  std::int64_t elapsedSinceStart() const { return nowMs() - startedAt_; }
  // Operator commands, then the 1 ms the plug steps take.
  void plug(const std::string& command) {
    // The command changes the route, but the page takes the change up in a step that runs 1 ms
    // later. Without the advance a check would still see the old text and picture.
    op(command);
    advance(1);
  }
  CGSize pictureSize() {
    // A frame holds its size only after a layout pass, so one is forced before the size is read.
    page()->view()->layoutIfNeeded();
    return runner->HeadphoneImageView->frame.size;
  }
  std::string picture() {
    // A missing picture becomes an empty name, which fails the comparison in the test instead of
    // dereferencing null.
    const auto image = runner->HeadphoneImageView->image;
    return image ? image->name() : "";
  }

 private:
  std::int64_t startedAt_ = 0;
};

TEST_F(EarphoneSocketTest, ShowsEachPlugChangeAndAsksAfterTenSeconds) {
  ASSERT_TRUE(start());  // an iPhone 13: no jack
  EXPECT_EQ(title(), "Earphone Socket");
  EXPECT_EQ(description(), "Please plug in/out earphone.");
  EXPECT_TRUE(hasButtonTitled("Skip"));
  EXPECT_EQ(picture(), "Group28");
  EXPECT_EQ(pictureSize().width, 100);
  EXPECT_EQ(pictureSize().height, 250);

  op("headset plug");
  EXPECT_EQ(description(), "Please plug in/out earphone.");  // 1 ms later
  advance(1);
  EXPECT_EQ(description(), "Earphone is plugged in");
  EXPECT_EQ(picture(), "Group29");
  // The first plug change takes Skip away, well before the nine seconds after which an untouched
  // page loses it.
  EXPECT_FALSE(hasButtonTitled("Skip"));
  plug("headset unplug");
  EXPECT_EQ(description(), "Earphone is plugged out");
  EXPECT_EQ(picture(), "Group28");
  plug("headset plug");
  EXPECT_EQ(description(), "Earphone is plugged in");

  // Plug changes don't restart the window. Three steps of 1 ms have passed since start(), so this
  // advances 10000 - 3 = 9997 ms.
  advance(10000 - elapsedSinceStart());
  EXPECT_EQ(alertText(), "Earphone Socket / Is earphone socket working?");
  // No route observer is left once the prompt is up, so plugging during the answer can't change
  // the page behind it.
  EXPECT_EQ(routeObservers(), 0u);
  op("tap \"No\"");
  // The result is spelled in lower case in the message and with a capital in the record; both
  // spellings are compared exactly.
  EXPECT_EQ(messages(), Messages{"*%Hello#Earphone Socket#fail#%*"});
  EXPECT_EQ(records(), Records{"M_Earphone Socket#Fail"});
}

TEST_F(EarphoneSocketTest, DoingNothingRemovesSkipAtNineSecondsAndAsksOneSecondLater) {
  ASSERT_TRUE(start());
  // Stops 1 ms short of nine seconds, so that the next single millisecond shows the exact moment
  // at which Skip goes.
  advance(8999 - elapsedSinceStart());
  EXPECT_TRUE(hasButtonTitled("Skip"));
  advance(1);
  EXPECT_FALSE(hasButtonTitled("Skip"));
  EXPECT_TRUE(pageShown());
  // 8999 + 1 + 999 = 9999 ms: still no prompt. The last millisecond completes the ten seconds and
  // brings it.
  advance(999);
  EXPECT_FALSE(frontAlert());
  advance(1);
  EXPECT_EQ(alertText(), "Earphone Socket / Is earphone socket working?");
  op("tap \"Retry\"");
  // Retry reports no result for the attempt it drops; it only announces a new run, which gets Skip
  // and a full window of its own.
  EXPECT_EQ(messages(), Messages{"*%Hello#Earphone Socket#Running#%*"});
  EXPECT_TRUE(hasButtonTitled("Skip"));
  advance(9000);
  EXPECT_FALSE(hasButtonTitled("Skip"));
  advance(1000);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Earphone Socket#pass#%*"});
  EXPECT_EQ(records(), Records{"M_Earphone Socket#Pass"});
}

TEST_F(EarphoneSocketTest, RouteChangesForOtherReasonsOrWithoutOneChangeNothing) {
  ASSERT_TRUE(start());
  const auto session = AVAudioSession::sharedInstance();
  // The category moves the sound to the receiver (a category change), an override back to the
  // speaker (an override): the route changes, no earphone did.
  ASSERT_TRUE(session->setCategory(AVAudioSessionCategoryPlayAndRecord));
  ASSERT_TRUE(session->overrideOutputAudioPort(AVAudioSessionPortOverride::Speaker));
  // Has no userInfo at all, so a handler that expects a reason to be there would trip over it.
  NSNotification bare;
  bare.name = AVAudioSessionRouteChangeNotification;
  NSNotificationCenter::defaultCenter().post(bare);
  NSNotification wrongType = bare;
  // Here the reason is present but is a string and not a number, so the handler has to check the
  // type as well as the presence.
  wrongType.userInfo[AVAudioSessionRouteChangeReasonKey] = std::string("1");
  NSNotificationCenter::defaultCenter().post(wrongType);
  // A plug step needs 1 ms, so 10 ms is enough for a wrongly queued one to show itself.
  advance(10);
  EXPECT_EQ(description(), "Please plug in/out earphone.");
  EXPECT_EQ(picture(), "Group28");
  EXPECT_TRUE(hasButtonTitled("Skip"));
}

TEST_F(EarphoneSocketTest, SkipSendsBeforeItRecordsAndNoPromptFollows) {
  ASSERT_TRUE(start("M_Earphone Socket#M_Vibration#G_Overall Grading#"));
  // Each message as it goes, with the records there are at that moment.
  std::vector<std::pair<std::string, Records>> sent;
  runner->ptMan->sendObserver = [&](const std::string& message) {
    sent.emplace_back(message, runner->TestResult);
  };
  op("tap \"Skip\"");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), std::make_pair(std::string("*%Hello#Earphone Socket#Skip#%*"), Records{}))
      << "the message goes before the record is made";
  EXPECT_EQ(messages(),
            (Messages{"*%Hello#Earphone Socket#Skip#%*", "*%Hello#Vibration#Running#%*"}));
  EXPECT_EQ(records(), Records{"M_Earphone Socket#Skip"});
  EXPECT_EQ(routeObservers(), 0u);
  advance(12000);
  EXPECT_FALSE(frontAlert());
  EXPECT_EQ(title(), "Vibration");
  EXPECT_TRUE(hasButtonTitled("Skip"));  // the window's end never touches the next page
}

TEST_F(EarphoneSocketTest, APlugStepQueuedWhenSkipEndsTheTestLeavesTheNextPageAlone) {
  ASSERT_TRUE(start("M_Earphone Socket#M_Vibration#G_Overall Grading#"));
  // The earphone goes in at the moment of the tap: its step is queued before Skip runs.
  opAtOnce("headset plug\ntap \"Skip\"");
  // Gives the queued step time to run. If it didn't notice that its test had ended, it would write
  // its plug text over the Vibration description.
  advance(10);
  EXPECT_EQ(title(), "Vibration");
  EXPECT_EQ(description(), "Tap the icon to start Vibration test\n\nVibration should be ON.");
  EXPECT_TRUE(hasButtonTitled("Skip"));
  EXPECT_EQ(records(), Records{"M_Earphone Socket#Skip"});
}

TEST_F(EarphoneSocketTest, JackModelsShowTheirOwnPicturesAndTabletsALargerOne) {
  struct Case {
    const char* machine;
    const char* out;
    const char* in;
    double width, height;
  };
  const Case cases[] = {
      {"iPhone8,1", "Group35", "Group36", 100, 250},   // iPhone 6s
      {"iPad11,6", "Group35", "Group36", 200, 500},    // iPad 8
      {"iPod9,1", "Group35", "Group36", 100, 250},     // iPod Touch 7
      {"iPhone9,1", "Group28", "Group29", 100, 250},   // iPhone 7
      {"iPad8,1", "Group28", "Group29", 200, 500},     // iPad Pro 11 Inch
      {"iPhone8,4", "Group28", "Group29", 100, 250},   // "iPhone SE" is not in the jack list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    resetEverything();
    currentDeviceInfo().machine = c.machine;
    ASSERT_TRUE(start());
    EXPECT_EQ(picture(), c.out);
    EXPECT_EQ(pictureSize().width, c.width);
    EXPECT_EQ(pictureSize().height, c.height);
    plug("headset plug");
    EXPECT_EQ(picture(), c.in);
    plug("headset unplug");
    EXPECT_EQ(picture(), c.out);
  }
}

TEST(HeadphoneJack, FollowsTheModelName) {
  const std::pair<const char*, bool> names[] = {
      {"iPhone 3GS", true},          {"iPhone 4s", true},
      {"iPhone 5c", true},           {"iPhone 6s Plus", true},
      {"iPhone SE (1st generation)", true},
      {"iPhone SE", false},  // the model table's name of the first iPhone SE: not in the list
      {"iPhone SE 2nd Gen", false},  {"iPhone 7", false},
      {"iPhone 13", false},          {"iPad 9", true},
      {"iPad Mini", true},           {"iPad Air 3", true},
      {"iPad Pro 10.5 Inch", true},  {"iPad Pro 11 Inch", false},
      {"iPad Air 4", false},         {"iPad 10", false},
      {"iPod Touch 7", true},        {"ipod touch 7", false},
  };
  for (const auto& [name, jack] : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(modelHasHeadphoneJack(name), jack);
  }
}

}  // namespace
}  // namespace dvz::apptest
