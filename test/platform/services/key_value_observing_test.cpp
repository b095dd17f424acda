/*
 * Tests that observers of the audio session hear of volume changes. A test registers a handler
 * under an observer object and a key path, then changes the volume through AudioHardware, and the
 * handler has run by the time that call returns. The handlers made by record() copy what they are
 * given into a vector for the test to inspect. The volume starts at 0.5, and several expected
 * values rest on that.
 */
#include "platform/foundation/key_value_observing.h"
#include "platform/media/audio_hardware.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services_fixture.h"

namespace dvz {
namespace {

// A copy of what one notification carried. The object is kept as a bare address, for comparing
// only, and of the old value only its presence is noted.
struct Seen {
  std::string keyPath;
  const void* object;
  float newValue;
  bool hasOld;
  void* context;
};

class KeyValueObservingTest : public ServicesTest {
 protected:
  // The handler holds a reference to the vector, so the vector must live as long as changes can
  // reach the handler. It reads the new value with at(), which throws if the key is missing, so
  // use it only for registrations that ask for NSKeyValueObservingOptionNew.
  NSKeyValueObservable::Handler record(std::vector<Seen>& into) {
    return [&into](const std::string& keyPath, const void* object, const NSKeyValueChange& change,
                   void* context) {
      into.push_back(Seen{keyPath, object,
                          std::any_cast<float>(change.at(NSKeyValueChangeNewKey)),
                          change.count(NSKeyValueChangeOldKey) != 0, context});
    };
  }

  std::shared_ptr<AVAudioSession> session_ = AVAudioSession::sharedInstance();
};

TEST_F(KeyValueObservingTest, VolumeChangeNotifiesOnlyOutputVolumeObserversWithTheNewValue) {
  auto observer = std::make_shared<int>(0);
  int context = 0;
  std::vector<Seen> volume, volume1;
  session_->addObserver(observer, "outputVolume", NSKeyValueObservingOptionNew, &context,
                        record(volume));
  session_->addObserver(observer, "outputVolume1", NSKeyValueObservingOptionNew, nullptr,
                        record(volume1));

  AudioHardware::setOutputVolume(0.75f);

  ASSERT_EQ(volume.size(), 1u);
  EXPECT_EQ(volume[0].keyPath, "outputVolume");
  EXPECT_EQ(volume[0].object, session_.get());
  EXPECT_FLOAT_EQ(volume[0].newValue, 0.75f);
  EXPECT_FALSE(volume[0].hasOld);  // only what the options asked for
  EXPECT_EQ(volume[0].context, &context);
  EXPECT_FLOAT_EQ(session_->outputVolume(), 0.75f);
  EXPECT_TRUE(volume1.empty());
  // Counts registrations and not observers: one object under two key paths gives 2.
  EXPECT_EQ(session_->observerCount(observer.get()), 2u);
}

TEST_F(KeyValueObservingTest, OnlyARealChangeNotifiesAndTheVolumeStaysWithinZeroToOne) {
  struct Case {
    float set;
    float expected;
    bool notified;
  };
  // The order matters, since each row starts from the volume the row before left. Setting 1.2 is
  // cut to 1.0 and notifies; 1.0 and then 3.0 both end at the 1.0 already there, so they are
  // silent; -0.1 is cut to 0.0 and notifies again.
  const Case cases[] = {
      {0.5f, 0.5f, false},  // the starting volume
      {0.5625f, 0.5625f, true},
      {1.2f, 1.0f, true},
      {1.0f, 1.0f, false},
      {3.0f, 1.0f, false},
      {-0.1f, 0.0f, true},
  };
  auto observer = std::make_shared<int>(0);
  std::vector<Seen> seen;
  session_->addObserver(observer, "outputVolume", NSKeyValueObservingOptionNew, nullptr,
                        record(seen));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set);
    // Emptied for each row, so the size below counts this row's notifications alone.
    seen.clear();
    AudioHardware::setOutputVolume(c.set);
    EXPECT_FLOAT_EQ(session_->outputVolume(), c.expected);
    ASSERT_EQ(seen.size(), c.notified ? 1u : 0u);
    if (c.notified) {
      EXPECT_FLOAT_EQ(seen[0].newValue, c.expected);
    }
  }
}

TEST_F(KeyValueObservingTest, DeadAndRemovedObserversAreNeverCalled) {
  auto gone = std::make_shared<int>(0);
  auto removed = std::make_shared<int>(0);
  auto kept = std::make_shared<int>(0);
  std::vector<Seen> goneSeen, removedSeen, keptSeen;
  session_->addObserver(gone, "outputVolume", NSKeyValueObservingOptionNew, nullptr,
                        record(goneSeen));
  session_->addObserver(removed, "outputVolume", NSKeyValueObservingOptionNew, nullptr,
                        record(removedSeen));
  session_->addObserver(kept, "outputVolume", NSKeyValueObservingOptionNew, nullptr,
                        record(keptSeen));
  // The address is taken while the observer lives and serves afterwards only as a key for
  // observerCount(); it is never dereferenced.
  const void* goneKey = gone.get();
  // Drops the last owner. The registration must not keep the observer alive, or its handler would
  // still be called below.
  gone.reset();
  session_->removeObserver(removed.get(), "outputVolume");
  session_->removeObserver(removed.get(), "outputVolume");  // a second time: nothing
  session_->removeObserver(kept.get(), "outputVolume1");    // never registered: nothing

  AudioHardware::setOutputVolume(0.25f);

  EXPECT_TRUE(goneSeen.empty());
  EXPECT_TRUE(removedSeen.empty());
  EXPECT_EQ(keptSeen.size(), 1u);
  EXPECT_EQ(session_->observerCount(goneKey), 0u);
}

// The first handler changes the list of registrations while a change is being delivered. The
// second observer, registered later, must then miss even the change under way, and the second
// change finds nobody left.
TEST_F(KeyValueObservingTest, AnObserverMayRemoveItselfAndOthersWhileBeingNotified) {
  auto first = std::make_shared<int>(0);
  auto second = std::make_shared<int>(0);
  int firstCalls = 0;
  std::vector<Seen> secondSeen;
  session_->addObserver(first, "outputVolume", NSKeyValueObservingOptionNew, nullptr,
                        [&](const std::string&, const void*, const NSKeyValueChange&, void*) {
                          ++firstCalls;
                          session_->removeObserver(first.get(), "outputVolume");
                          session_->removeObserver(second.get(), "outputVolume");
                        });
  session_->addObserver(second, "outputVolume", NSKeyValueObservingOptionNew, nullptr,
                        record(secondSeen));

  AudioHardware::setOutputVolume(0.1f);
  AudioHardware::setOutputVolume(0.2f);

  EXPECT_EQ(firstCalls, 1);
  EXPECT_TRUE(secondSeen.empty());
}

TEST_F(KeyValueObservingTest, OldValueIsGivenWhenAskedFor) {
  auto observer = std::make_shared<int>(0);
  // Lies outside the range of a volume, so a handler that never ran can't pass for one that did.
  float oldValue = -1;
  session_->addObserver(observer, "outputVolume",
                        NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld, nullptr,
                        [&](const std::string&, const void*, const NSKeyValueChange& change, void*) {
                          oldValue = std::any_cast<float>(change.at(NSKeyValueChangeOldKey));
                        });
  AudioHardware::setOutputVolume(0.9f);
  // The starting volume, from before the change to 0.9.
  EXPECT_FLOAT_EQ(oldValue, 0.5f);
}

}  // namespace
}  // namespace dvz
