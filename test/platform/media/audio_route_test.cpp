// Where the device's sound goes, which inputs it offers, and the route changes it announces.
#include <gtest/gtest.h>

#include "audio_media_fixture.h"

namespace dvz {
namespace {

using Ports = std::vector<std::string>;

class AudioRouteTest : public AudioMediaTest {};

TEST_F(AudioRouteTest, TheRouteFollowsTheHeadsetTheSharedCategoryItsOptionsAndTheOverride) {
  // One device state and session setup, with the port types expected in the current route. An
  // empty list means the route has no port in that direction.
  struct Case {
    const char* label;
    bool headset;
    bool noReceiver;  // an iPad
    AVAudioSessionCategory category;
    unsigned options;
    AVAudioSessionPortOverride portOverride;
    Ports outputs;
    Ports inputs;
  };
  const auto none = AVAudioSessionPortOverride::None;
  const auto speaker = AVAudioSessionPortOverride::Speaker;
  const unsigned toSpeaker = AVAudioSessionCategoryOptionDefaultToSpeaker;
  // The rows show the order of precedence. A headset beats both the speaker option and the
  // override, as in the last row; without one, either of those moves play and record from the
  // receiver to the speaker. Inputs appear only for the categories that record.
  const Case cases[] = {
      {"solo ambient", false, false, AVAudioSessionCategorySoloAmbient, 0, none,
       {AVAudioSessionPortBuiltInSpeaker}, {}},
      {"playback", false, false, AVAudioSessionCategoryPlayback, 0, none,
       {AVAudioSessionPortBuiltInSpeaker}, {}},
      {"play and record", false, false, AVAudioSessionCategoryPlayAndRecord, 0, none,
       {AVAudioSessionPortBuiltInReceiver}, {AVAudioSessionPortBuiltInMic}},
      {"play and record to speaker", false, false, AVAudioSessionCategoryPlayAndRecord, toSpeaker,
       none, {AVAudioSessionPortBuiltInSpeaker}, {AVAudioSessionPortBuiltInMic}},
      {"play and record, speaker override", false, false, AVAudioSessionCategoryPlayAndRecord, 0,
       speaker, {AVAudioSessionPortBuiltInSpeaker}, {AVAudioSessionPortBuiltInMic}},
      {"play and record without a receiver", false, true, AVAudioSessionCategoryPlayAndRecord, 0,
       none, {AVAudioSessionPortBuiltInSpeaker}, {AVAudioSessionPortBuiltInMic}},
      {"record", false, false, AVAudioSessionCategoryRecord, 0, none, {},
       {AVAudioSessionPortBuiltInMic}},
      {"headset, playback", true, false, AVAudioSessionCategoryPlayback, 0, none,
       {AVAudioSessionPortHeadphones}, {}},
      {"headset, play and record to speaker", true, false, AVAudioSessionCategoryPlayAndRecord,
       toSpeaker, speaker, {AVAudioSessionPortHeadphones}, {AVAudioSessionPortHeadsetMic}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // This resets the hardware but not the shared session, so each case sets the category, options
    // and override itself.
    audio() = AudioHardware{};
    audio().headsetPlugged = c.headset;
    // The receiver comes first in the default outputs, so removing that entry models a device
    // without one.
    if (c.noReceiver) audio().outputs.erase(audio().outputs.begin());
    ASSERT_TRUE(shared()->setCategory(c.category, c.options));
    // Passing None matters as well, because it clears a speaker override set by an earlier case.
    ASSERT_TRUE(shared()->overrideOutputAudioPort(c.portOverride));
    EXPECT_EQ(outputs(), c.outputs);
    EXPECT_EQ(inputs(), c.inputs);
  }
}

TEST_F(AudioRouteTest, PlugAndUnplugAnnounceTheirReasonsAsLaterTasksWithThePreviousRoute) {
  setHeadsetPlugged(true);
  EXPECT_TRUE(heard.empty());  // never inside the call that caused it
  // The announcement is a task on the main queue, so it is heard only once the queue runs.
  queue_.runUntilIdle();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].reason, AVAudioSessionRouteChangeReasonNewDeviceAvailable);
  // The previous route is the one from before the plug went in, while outputs() already gives the
  // new one.
  EXPECT_EQ(types(heard[0].previous->outputs()), Ports{AVAudioSessionPortBuiltInSpeaker});
  EXPECT_EQ(outputs(), Ports{AVAudioSessionPortHeadphones});

  // Plugging in again changes nothing and must announce nothing, so these two calls add a single
  // entry, the one for the unplugging.
  setHeadsetPlugged(true);  // already in
  setHeadsetPlugged(false);
  queue_.runUntilIdle();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].reason, AVAudioSessionRouteChangeReasonOldDeviceUnavailable);
  EXPECT_EQ(types(heard[1].previous->outputs()), Ports{AVAudioSessionPortHeadphones});
}

TEST_F(AudioRouteTest, OnlyTheSharedSessionMovesTheRouteAndOnlyARealMoveIsAnnounced) {
  // A session made directly keeps its own settings, but the device's route follows the shared one,
  // so the output stays on the speaker.
  AVAudioSession own;
  own.setCategory(AVAudioSessionCategoryPlayAndRecord);
  own.overrideOutputAudioPort(AVAudioSessionPortOverride::Speaker);
  EXPECT_EQ(own.category(), AVAudioSessionCategoryPlayAndRecord);
  EXPECT_EQ(outputs(), Ports{AVAudioSessionPortBuiltInSpeaker});
  shared()->setCategory(AVAudioSessionCategoryPlayback);  // speaker before and after
  queue_.runUntilIdle();
  EXPECT_TRUE(heard.empty());

  // Two real moves before the queue runs, from speaker to receiver and back. Each is announced in
  // order with its own reason; they are not merged, although the route ends where it began.
  shared()->setCategory(AVAudioSessionCategoryPlayAndRecord);
  shared()->overrideOutputAudioPort(AVAudioSessionPortOverride::Speaker);
  queue_.runUntilIdle();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].reason, AVAudioSessionRouteChangeReasonCategoryChange);
  EXPECT_EQ(heard[1].reason, AVAudioSessionRouteChangeReasonOverride);

  // A refused override must leave the route as it was. Without the error, None would have sent the
  // sound back to the receiver.
  audio().overrideError = NSError{NSOSStatusErrorDomain, 1, "override refused"};
  NSErrorPtr error;
  EXPECT_FALSE(shared()->overrideOutputAudioPort(AVAudioSessionPortOverride::None, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription, "override refused");
  EXPECT_EQ(outputs(), Ports{AVAudioSessionPortBuiltInSpeaker});
}

TEST_F(AudioRouteTest, AvailableInputsListTheBuiltInMicrophonesThenTheHeadsets) {
  auto names = [](const AVAudioSessionPortDescription& port) {
    std::vector<std::string> out;
    // The copy keeps the list alive for the loop. value() throws when a port has no data sources,
    // so this helper suits the built-in port and not the headset's.
    const auto sources = port.dataSources();
    for (const auto& source : sources.value()) out.push_back(source->dataSourceName());
    return out;
  };
  auto ports = shared()->availableInputs();
  ASSERT_TRUE(ports);
  ASSERT_EQ(types(*ports), Ports{AVAudioSessionPortBuiltInMic});
  EXPECT_EQ(names(*ports->front()), (Ports{"Bottom", "Front", "Back"}));
  EXPECT_EQ(ports->front()->selectedDataSource()->dataSourceName(), "Bottom");

  // A missing microphone drops out of the data sources, while a name the device does not have is
  // refused.
  EXPECT_TRUE(setMicrophoneState("back", MicrophoneState::Missing));
  EXPECT_FALSE(setMicrophoneState("top", MicrophoneState::Dead));
  setHeadsetPlugged(true);
  ports = shared()->availableInputs();
  EXPECT_EQ(types(*ports), (Ports{AVAudioSessionPortBuiltInMic, AVAudioSessionPortHeadsetMic}));
  EXPECT_EQ(names(*ports->front()), (Ports{"Bottom", "Front"}));
  // The headset port has no list of data sources at all, which is different from an empty list.
  EXPECT_FALSE(ports->back()->dataSources());

  audio().headsetMicrophone = MicrophoneState::Missing;  // headphones without a microphone
  EXPECT_EQ(types(*shared()->availableInputs()), Ports{AVAudioSessionPortBuiltInMic});
  // Without any input information the result is empty as an optional, not a list with no ports.
  audio().inputs.reset();
  EXPECT_FALSE(shared()->availableInputs());
}

TEST_F(AudioRouteTest, APreferredDataSourceIsWhatTheRouteRecordsFromUntilTheDeviceRefuses) {
  shared()->setCategory(AVAudioSessionCategoryPlayAndRecord);
  auto port = shared()->availableInputs()->front();
  // Index 1 is "Front" in the order Bottom, Front, Back. It is not the default, so a choice that
  // had no effect would show.
  const auto front = port->dataSources()->at(1);
  ASSERT_TRUE(port->setPreferredDataSource(front));
  EXPECT_EQ(port->preferredDataSource(), front);
  // The choice is read back through newly fetched ports, which shows that it is kept by the device
  // and not just by the port object it was made on.
  EXPECT_EQ(shared()->currentRoute()->inputs().front()->selectedDataSource()->dataSourceName(),
            "Front");
  EXPECT_EQ(shared()->availableInputs()->front()->selectedDataSource()->dataSourceName(), "Front");

  // Another port's source is not this one's.
  const auto stranger = std::make_shared<AVAudioSessionDataSourceDescription>(9, "Back");
  // Having the same name as one of the port's own sources is not enough to be accepted.
  EXPECT_FALSE(port->setPreferredDataSource(stranger));
  // The source chosen next does belong to the port, so the refusal is the device's, and the
  // earlier choice of "Front" must survive it.
  audio().preferredDataSourceError = NSError{NSOSStatusErrorDomain, -50, "cannot choose"};
  NSErrorPtr error;
  EXPECT_FALSE(port->setPreferredDataSource(port->dataSources()->at(2), &error));
  EXPECT_EQ(error->localizedDescription, "cannot choose");
  EXPECT_EQ(shared()->currentRoute()->inputs().front()->selectedDataSource()->dataSourceName(),
            "Front");
}

}  // namespace
}  // namespace dvz
