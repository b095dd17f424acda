// Volume Keys through the runner: the five-second window in which the operator presses the keys,
// the pass by itself when both directions were seen, the prompt otherwise, Retry and Skip.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/ui/driver.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;
using Records = std::vector<std::string>;

// Presses volume keys at set times and follows the runner from the open window to its verdict.
// Counted from the start, the window closes at 5000 ms, the evaluation takes the observer away at
// 5500 ms, and a pass changes the pictures at 7500 ms and is sent at 8000 ms. A pass needs a rise
// and a fall of the volume itself, not just key presses. A test that goes on with Retry must set
// start_ again before it uses until().
class VolumeKeysTest : public AudioTestFixture {
 protected:
  // The volume the test finds (start-up leaves it at one half).
  bool start(float volume = 0.5f) {
    // Stops before the manual tests so that the volume can be set first; the test takes its
    // reference volume when it starts.
    if (!startUntilManualButton("M_Volume Keys#G_Overall Grading#")) return false;
    AudioHardware::setOutputVolume(volume);
    if (!tapButtonWithTitle("Manual Tests")) return false;
    settle();
    // Also takes "Running" out of the list, so that later checks see just what follows.
    EXPECT_EQ(messages(), Messages{"*%Hello#Volume Keys#Running#%*"});
    start_ = nowMs();
    return true;
  }
  // Lets time run until `ms` after the start.
  void until(std::int64_t ms) {
    // Presses and checks have to come in order of time, since the clock cannot run backwards.
    ASSERT_GE(ms, nowMs() - start_);
    advance(ms - (nowMs() - start_));
  }
  // The view is held weakly and may be gone, or have no image; both give "(none)" instead of a
  // crash, and a comparison with a real name then fails.
  std::string picture(const std::weak_ptr<UIImageView>& view) const {
    auto image = view.lock();
    return image && image->image ? image->image->name() : "(none)";
  }
  std::string up() const { return picture(runner->volumeCenterView->volumeUpImageView); }
  std::string down() const { return picture(runner->volumeCenterView->volumeDownImageView); }
  // A button taken off the page may still be held by the runner, so its superview decides.
  bool skipShown() const { return runner->tempUiButton && runner->tempUiButton->superview(); }
  std::size_t volumeObservers() const {
    // Counts just the runner's own registrations for this key, so a count of 1 means watched once
    // and 0 means let go.
    return AVAudioSession::sharedInstance()->observerCount(runner.get(), "outputVolume");
  }

  // Whether the observer printed a change since the console was last cleared.
  static bool printedChange() {
    for (const std::string& line : Console::lines()) {
      // rfind with position 0 can match at the beginning alone, which makes it a test for a
      // prefix.
      if (line.rfind("currentVolumeav2", 0) == 0) return true;
    }
    return false;
  }

  std::int64_t start_ = 0;
};

// Each row plays its presses in three parts, up to the window's end, up to the evaluation, and
// after it, with checks between them. Rows that do not pass end at the prompt; the others are
// followed to the sent result at 8000 ms.
TEST_F(VolumeKeysTest, KeySequencesPassByThemselvesOrAskTheOperator) {
  struct Press {
    // Milliseconds from the start, in ascending order within a row, as until() refuses an earlier
    // time.
    std::int64_t atMs;
    const char* key;
  };
  struct Case {
    const char* label;
    float startVolume;
    std::vector<Press> presses;
    bool passes;
    // True when the first change seen is a fall. At full volume "up" changes nothing, so in that
    // row the "down" at 2000 ms is the first change although "up" was pressed before it.
    bool downFirst;  // "Test Failed" on the console
  };
  const Case cases[] = {
      {"up then down", 0.5f, {{1000, "volume-up"}, {2000, "volume-down"}}, true, false},
      {"down then up", 0.5f, {{1000, "volume-down"}, {2000, "volume-up"}}, true, true},
      {"up again and again, then down", 0.5f,
       {{500, "volume-up"}, {600, "volume-up"}, {700, "volume-up"}, {4990, "volume-down"}},
       true, false},
      // The window is closed, but the volume is watched until the evaluation.
      {"down in the closing half second", 0.5f, {{1000, "volume-up"}, {5400, "volume-down"}},
       true, false},
      {"up only", 0.5f, {{1000, "volume-up"}, {2000, "volume-up"}}, false, false},
      {"down only", 0.5f, {{1000, "volume-down"}}, false, true},
      {"nothing", 0.5f, {}, false, false},
      {"up at full volume changes nothing", 1.0f,
       {{1000, "volume-up"}, {2000, "volume-down"}}, false, true},
      {"the screenshot pairs change no volume", 0.5f,
       {{1000, "home+lock"}, {2000, "lock+volume-up"}}, false, false},
      {"down after the evaluation is too late", 0.5f, {{1000, "volume-up"}, {5500, "volume-down"}},
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    resetEverything();
    ASSERT_TRUE(start(c.startVolume));
    EXPECT_EQ(title(), "Volume Keys");
    EXPECT_EQ(up(), "volumUpNotDetect");
    EXPECT_EQ(down(), "volumeDownNotDetect");
    EXPECT_TRUE(skipShown());
    EXPECT_TRUE(AVAudioSession::sharedInstance()->isActive());
    // Whether a press has moved the volume while the window was open. It stays false for keys that
    // change nothing, and then Skip must stay.
    bool changed = false;
    // Kept outside the lambda so that each call goes on with the press the last call stopped at.
    std::size_t next = 0;
    // The presses before `limitMs`, each at its time.
    const auto pressUntil = [&](std::int64_t limitMs) {
      // The limit itself is excluded: pressUntil(4999) still takes the press at 4990 ms, and the
      // one at 5500 ms is left for the call after the evaluation.
      for (; next < c.presses.size() && c.presses[next].atMs < limitMs; ++next) {
        const Press& press = c.presses[next];
        until(press.atMs);
        const float before = audio().outputVolume;
        opAtOnce(std::string("press ") + press.key);
        // Compares the volume before and after rather than trusting the key's name: "up" at 1.0
        // leaves it as it was.
        if (press.atMs < 5000 && audio().outputVolume != before) changed = true;
        if (changed) {
          EXPECT_FALSE(skipShown()) << "the first detected press takes Skip away";
        }
      }
    };
    pressUntil(4999);
    // pressUntil() stops the clock at its last press, so the rest of the time has to be added
    // here.
    until(4999);
    EXPECT_EQ(skipShown(), !changed);
    until(5000);
    // The window's end takes Skip away even when no press was detected before, and gives up the
    // session.
    EXPECT_FALSE(skipShown());
    EXPECT_FALSE(AVAudioSession::sharedInstance()->isActive());
    pressUntil(5499);
    until(5499);
    // The observer outlives the session by 500 ms, which is why a "down" at 5400 ms still counts
    // towards a pass.
    EXPECT_EQ(volumeObservers(), 1u);
    EXPECT_FALSE(frontAlert());
    until(5500);
    EXPECT_EQ(volumeObservers(), 0u);
    // Whatever is left comes after the evaluation. In the last row the "down" at 5500 ms is such a
    // press, and the prompt stays.
    pressUntil(10000);
    EXPECT_EQ(Console::contains("Test Failed"), c.downFirst);
    if (!c.passes) {
      EXPECT_FALSE(pageShown());
      EXPECT_EQ(alertText(), "Volume Keys / Are the Volume Keys working?");
      EXPECT_TRUE(messages().empty());
      // The rest of the round follows a pass; this row has ended at its prompt, and the next one
      // resets it.
      continue;
    }
    EXPECT_FALSE(frontAlert());
    EXPECT_EQ(up(), "volumeUpDetect");
    EXPECT_EQ(down(), "volumeDownDetect");
    // The detected pictures stay for 2000 ms after the evaluation: 5500 + 2000 = 7500 ms.
    until(7499);
    EXPECT_EQ(up(), "volumeUpDetect");
    until(7500);
    EXPECT_EQ(up(), "volume-plusfill Select");
    EXPECT_EQ(down(), "volume-minusfill Select");
    until(7999);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(pageShown());
    until(8000);
    // A pass by itself is sent as "Pass", while the operator's "Yes" is sent as "pass"; the record
    // is the same for both.
    EXPECT_EQ(messages(), Messages{"*%Hello#Volume Keys#Pass#%*"});
    EXPECT_EQ(records(), Records{"M_Volume Keys#Pass"});
    EXPECT_FALSE(frontAlert());
    EXPECT_TRUE(runner->volumeCenterView->hidden);
  }
}

// Separates what each change does, moving the reference volume, from what just the first rise and
// the first fall do, changing a picture.
TEST_F(VolumeKeysTest, EachChangeIsPrintedAndOnlyTheFirstPressOfADirectionShows) {
  ASSERT_TRUE(start());
  // Emptied so that the list compared next holds the lines of this one press and nothing from the
  // start.
  Console::clear();
  opAtOnce("press volume-up");
  // One press moves the volume by 0.0625: 0.5 + 0.0625 = 0.5625.
  EXPECT_EQ(Console::lines(), (std::vector<std::string>{"initialVlome03 =0.5", "currentVlome03 =0",
                                                        "currentVolumeav2 = 0.5625"}));
  EXPECT_EQ(up(), "volumeUpDetect");
  // Puts the first picture back by hand; if the second rise set the detected picture again, it
  // would show here.
  runner->volumeCenterView->volumeUpImageView.lock()->image = UIImage::imageNamed("volumUpNotDetect");
  opAtOnce("press volume-up");
  EXPECT_EQ(up(), "volumUpNotDetect") << "a second rise shows nothing more";
  // 0.5625 + 0.0625 = 0.625. Steps of 1/16 are exact in a float, so comparing with == is sound.
  EXPECT_EQ(runner->initialVolume, 0.625f) << "but the reference follows every rise";
  // A marker text, so that the clearing of the label by the fall can be seen.
  runner->discriptionLabel->setText("left by someone");
  opAtOnce("press volume-down");
  EXPECT_EQ(description(), "");
  EXPECT_EQ(down(), "volumeDownDetect");
  // The volume itself is back at 0.5625 here, so the reference and the volume differ from now on.
  EXPECT_EQ(runner->initialVolume, 0.625f) << "a fall after a rise keeps the reference";
  EXPECT_FALSE(Console::contains("Test Failed"));
}

TEST_F(VolumeKeysTest, ThePromptsAnswersAndARetryThatThenPassesByItself) {
  struct Answer {
    const char* tap;
    const char* message;
    const char* record;
  };
  for (const Answer& a : {Answer{"Yes", "*%Hello#Volume Keys#pass#%*", "M_Volume Keys#Pass"},
                          Answer{"No", "*%Hello#Volume Keys#fail#%*", "M_Volume Keys#Fail"}}) {
    SCOPED_TRACE(a.tap);
    resetEverything();
    ASSERT_TRUE(start());
    // With no press at all, the evaluation at 5500 ms brings the prompt.
    until(5500);
    op(std::string("tap \"") + a.tap + "\"");
    EXPECT_EQ(messages(), Messages{a.message});
    EXPECT_EQ(records(), Records{a.record});
  }

  resetEverything();
  ASSERT_TRUE(start());
  // Kept for comparison: the retry must build a new view and not reuse this one with its old
  // pictures.
  const auto firstView = runner->volumeCenterView;
  until(5500);
  // Takes the volume from 0.5 to 0.375 in two steps; the retry is expected to start from that
  // value.
  opAtOnce("press volume-down\npress volume-down");  // after the evaluation: nobody listens
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Volume Keys#Running#%*"});
  EXPECT_TRUE(runner->bRetap);
  // Makes the until() calls below count from the retry.
  start_ = nowMs();
  EXPECT_NE(runner->volumeCenterView, firstView) << "a fresh page";
  EXPECT_EQ(runner->initialVolume, 0.375f) << "the reference read again";
  EXPECT_TRUE(skipShown());
  until(1000);
  // One rise and one fall within the window, enough for the retry to pass by itself 8000 ms after
  // it began.
  opAtOnce("press volume-up\npress volume-down");
  until(8000);
  EXPECT_EQ(messages(), Messages{"*%Hello#Volume Keys#Pass#%*"});
  EXPECT_EQ(records(), Records{"M_Volume Keys#Pass"});
  EXPECT_FALSE(runner->bRetap) << "the next test must not take itself for a retry";
}

// Skip has to undo what is still waiting: the observer on the volume and the delayed end of the
// window. Otherwise later key presses or the clock would still act on a test that is over.
TEST_F(VolumeKeysTest, SkipEndsAtOnceAndLeavesNoObserverNorWindowBehind) {
  ASSERT_TRUE(start());
  until(1000);
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Volume Keys#skip#%*"});
  EXPECT_EQ(records(), Records{"M_Volume Keys#Skip"});
  EXPECT_EQ(volumeObservers(), 0u);
  // The pending call is the one that would close the window at 5000 ms.
  EXPECT_EQ(MainQueue::main().pendingPerformRequests(runner.get(), "buttonActionVolumeKeys"), 0u);
  EXPECT_TRUE(AVAudioSession::sharedInstance()->isActive()) << "the session is left active";
  EXPECT_FALSE(runner->bRetap);
  // Emptied so that printedChange() can speak just for the presses after Skip.
  Console::clear();
  opAtOnce("press volume-up\npress volume-down");
  // Beyond the window, the evaluation and the 8000 ms at which a pass would be sent.
  until(9000);
  EXPECT_FALSE(printedChange());
  EXPECT_EQ(up(), "volumUpNotDetect");
  EXPECT_TRUE(messages().empty()) << "no window end, no pass, no prompt";
  EXPECT_EQ(records(), Records{"M_Volume Keys#Skip"});
}

// After the result has been sent, a change by key and a change by the program must both go
// unheard.
TEST_F(VolumeKeysTest, AVolumeChangeAfterThePassTouchesNoPage) {
  ASSERT_TRUE(start());
  until(1000);
  opAtOnce("press volume-up\npress volume-down");
  until(8000);
  ASSERT_EQ(records(), Records{"M_Volume Keys#Pass"});
  Console::clear();
  opAtOnce("press volume-down");
  runner->setSystemVolume(1.0f);
  // Gives the slider time to bring the new volume in, so the change has happened before the check
  // that nothing was printed.
  advance(20);
  EXPECT_FALSE(printedChange());
  // Still the picture set at 7500 ms; neither change has brought back a detected one.
  EXPECT_EQ(up(), "volume-plusfill Select");
}

}  // namespace
}  // namespace dvz::apptest
