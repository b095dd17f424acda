/*
 * Checks how the simulated platform asks for permissions and reports the answers. A table of
 * services lets the same tests run over the camera, the microphone and the microphone reached
 * through capture. A request either raises a prompt or uses a decision already made, and its
 * completion runs in a later task, so the tests look at the state once after the request and again
 * after draining the queue. Further tests cover the order of prompts and their hooks, the motion
 * recorder, and the audio session's call log and errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services_fixture.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/media/audio_hardware.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "platform/privacy/permission_hardware.h"

namespace dvz {
namespace {

// One row per service that answers a request through a completion.
struct Service {
  const char* name;
  PermissionKind kind;
  // Chooses how a coming prompt is answered: Allow and Deny take effect by themselves once the
  // queue runs, while Operator leaves the prompt open until PermissionPrompts::answer is called.
  std::function<void(PermissionAnswer)> setAnswer;
  std::function<void(std::function<void(bool)>)> request;
  // The status as the service reports it: "undetermined", "granted", "denied", "restricted".
  std::function<std::string()> status;
  // Puts a decision in place without a prompt. It is meant for decided states: the camera row
  // turns any word but "granted" and "denied" into Restricted, and the microphone rows turn all
  // but "granted" into Denied.
  std::function<void(const std::string&)> setStatus;
};

// Turns the enum into the words that all rows share, so one expectation fits each service. The "?"
// after the switch matches no expected status, so a value outside the enum fails the comparison.
std::string cameraStatus() {
  switch (AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo)) {
    case AVAuthorizationStatus::NotDetermined: return "undetermined";
    case AVAuthorizationStatus::Restricted: return "restricted";
    case AVAuthorizationStatus::Denied: return "denied";
    case AVAuthorizationStatus::Authorized: return "granted";
  }
  return "?";
}

std::string microphoneStatus() {
  switch (AVAudioSession::sharedInstance()->recordPermission()) {
    case AVAudioSessionRecordPermission::Undetermined: return "undetermined";
    case AVAudioSessionRecordPermission::Denied: return "denied";
    case AVAudioSessionRecordPermission::Granted: return "granted";
  }
  return "?";
}

// The two microphone rows differ in the calls they make but set the same AudioHardware fields:
// capture's audio permission and the session's record permission are expected to be one decision.
std::vector<Service> services() {
  return {
      {"camera", PermissionKind::Camera,
       [](PermissionAnswer a) { simulatedHardware<CaptureHardware>().cameraAnswer = a; },
       [](std::function<void(bool)> done) {
         AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, std::move(done));
       },
       cameraStatus,
       [](const std::string& s) {
         simulatedHardware<CaptureHardware>().cameraStatus =
             s == "granted"  ? AVAuthorizationStatus::Authorized
             : s == "denied" ? AVAuthorizationStatus::Denied
                             : AVAuthorizationStatus::Restricted;
       }},
      {"microphone", PermissionKind::Microphone,
       [](PermissionAnswer a) { simulatedHardware<AudioHardware>().recordAnswer = a; },
       [](std::function<void(bool)> done) {
         AVAudioSession::sharedInstance()->requestRecordPermission(std::move(done));
       },
       microphoneStatus,
       [](const std::string& s) {
         simulatedHardware<AudioHardware>().recordPermission = s == "granted"
                                                            ? AVAudioSessionRecordPermission::Granted
                                                            : AVAudioSessionRecordPermission::Denied;
       }},
      {"microphone through capture", PermissionKind::Microphone,
       [](PermissionAnswer a) { simulatedHardware<AudioHardware>().recordAnswer = a; },
       [](std::function<void(bool)> done) {
         AVCaptureDevice::requestAccessForMediaType(AVMediaTypeAudio, std::move(done));
       },
       [] {
         switch (AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeAudio)) {
           case AVAuthorizationStatus::NotDetermined: return std::string("undetermined");
           case AVAuthorizationStatus::Authorized: return std::string("granted");
           // Folds Restricted into "denied", because the record permission behind this row has no
           // such state.
           default: return std::string("denied");
         }
       },
       [](const std::string& s) {
         simulatedHardware<AudioHardware>().recordPermission = s == "granted"
                                                            ? AVAudioSessionRecordPermission::Granted
                                                            : AVAudioSessionRecordPermission::Denied;
       }},
  };
}

class PermissionRequestsTest : public ServicesTest {};

// The prompt is up as soon as the request returns, but the status stays undetermined and the
// completion waits until the queue runs. Only then do both show the answer.
TEST_F(PermissionRequestsTest, UndecidedRequestPromptsAndCompletesInALaterTask) {
  for (const bool allow : {true, false}) {
    for (const Service& service : services()) {
      SCOPED_TRACE(testing::Message() << service.name << (allow ? " allowed" : " denied"));
      resetDevice();
      service.setAnswer(allow ? PermissionAnswer::Allow : PermissionAnswer::Deny);
      // A list and not a flag, so that a completion that runs twice fails the comparison with a
      // single answer.
      std::vector<bool> answers;

      service.request([&](bool granted) { answers.push_back(granted); });

      EXPECT_TRUE(answers.empty()) << "the completion ran inside the request";
      EXPECT_EQ(service.status(), "undetermined");
      ASSERT_EQ(PermissionPrompts::shown().size(), 1u);
      EXPECT_EQ(PermissionPrompts::shown()[0].kind, service.kind);
      queue_.runUntilIdle();
      EXPECT_EQ(answers, std::vector<bool>{allow});
      EXPECT_EQ(service.status(), allow ? "granted" : "denied");
      EXPECT_FALSE(PermissionPrompts::pending().has_value());
    }
  }
}

// A decision already made needs no prompt, yet the completion must still not run inside the
// request, so callers meet the same order of events in both cases. Restricted answers false, just
// as denied does.
TEST_F(PermissionRequestsTest, DecidedRequestAnswersWithoutPromptButStillLater) {
  struct Case {
    const char* status;
    bool granted;
  };
  const Case cases[] = {{"granted", true}, {"denied", false}, {"restricted", false}};
  for (const Service& service : services()) {
    for (const Case& c : cases) {
      if (service.kind == PermissionKind::Microphone && std::string(c.status) == "restricted") {
        continue;  // the record permission has no restricted state
      }
      SCOPED_TRACE(testing::Message() << service.name << " " << c.status);
      resetDevice();
      service.setStatus(c.status);
      std::vector<bool> answers;

      service.request([&](bool granted) { answers.push_back(granted); });

      EXPECT_TRUE(answers.empty());
      queue_.runUntilIdle();
      EXPECT_EQ(answers, std::vector<bool>{c.granted});
      EXPECT_TRUE(PermissionPrompts::shown().empty());
      EXPECT_EQ(service.status(), c.status);
    }
  }
}

// Here status and completion part ways: answer() changes the status before it returns, while the
// completion waits for the queue. In the automatic case above, both are seen to change only after
// the queue has run.
TEST_F(PermissionRequestsTest, OperatorAnswerChangesStatusAtOnceAndCompletesLater) {
  for (const Service& service : services()) {
    SCOPED_TRACE(service.name);
    resetDevice();
    service.setAnswer(PermissionAnswer::Operator);
    std::vector<bool> answers;
    service.request([&](bool granted) { answers.push_back(granted); });

    queue_.advance(seconds(60));  // an unanswered prompt waits as long as it takes
    const std::optional<PermissionPrompt> prompt = PermissionPrompts::pending();
    // Has to be an ASSERT, since the prompt is dereferenced below.
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(prompt->kind, service.kind);
    EXPECT_EQ(prompt->title, PermissionPrompts::titleFor(service.kind));
    EXPECT_TRUE(answers.empty());

    EXPECT_TRUE(PermissionPrompts::answer(false));
    EXPECT_EQ(service.status(), "denied");
    EXPECT_TRUE(answers.empty()) << "the completion ran inside answer()";
    queue_.runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(PermissionPrompts::answer(true)) << "no prompt is left to answer";
    // The late answer of true found no prompt, so it must not overturn the earlier refusal.
    EXPECT_EQ(service.status(), "denied");
  }
}

TEST_F(PermissionRequestsTest, PromptTitlesNameTheApplicationAndTheService) {
  EXPECT_EQ(PermissionPrompts::titleFor(PermissionKind::Camera),
            "\u201CDevizevivod\u201D Would Like to Access the Camera");
  EXPECT_EQ(PermissionPrompts::titleFor(PermissionKind::Microphone),
            "\u201CDevizevivod\u201D Would Like to Access the Microphone");
  EXPECT_EQ(PermissionPrompts::titleFor(PermissionKind::LocationWhenInUse),
            "Allow \u201CDevizevivod\u201D to use your location?");
  EXPECT_EQ(PermissionPrompts::titleFor(PermissionKind::Motion),
            "\u201CDevizevivod\u201D Would Like to Access Your Motion & Fitness Activity");
}

// The second request raises no prompt of its own. One answer then completes both, in the order in
// which they were made.
TEST_F(PermissionRequestsTest, ASecondRequestWhileThePromptIsUpJoinsIt) {
  simulatedHardware<CaptureHardware>().cameraAnswer = PermissionAnswer::Operator;
  std::vector<std::string> log;
  AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo,
                                             [&](bool g) { log.push_back(g ? "1:yes" : "1:no"); });
  AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo,
                                             [&](bool g) { log.push_back(g ? "2:yes" : "2:no"); });
  EXPECT_EQ(PermissionPrompts::shown().size(), 1u);

  PermissionPrompts::answer(true);
  queue_.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"1:yes", "2:yes"}));
}

// Requests for different permissions do not join: each gets its own prompt, and answer() acts on
// the oldest one still open.
TEST_F(PermissionRequestsTest, PromptsWaitInTurnAndTheHooksSeeEach) {
  simulatedHardware<CaptureHardware>().cameraAnswer = PermissionAnswer::Operator;
  simulatedHardware<AudioHardware>().recordAnswer = PermissionAnswer::Operator;
  std::vector<std::string> hooks;
  // Must be set before the requests, because onShow fires inside them. It fires for the microphone
  // while the camera prompt is still unanswered, so "show" means that a prompt was added and not
  // that its turn has come.
  simulatedHardware<PermissionHardware>().onShow = [&](const PermissionPrompt& p) {
    hooks.push_back("show " + p.title);
  };
  simulatedHardware<PermissionHardware>().onAnswer = [&](const PermissionPrompt& p, bool allow) {
    hooks.push_back(std::string(allow ? "allow " : "deny ") + p.title);
  };
  // A null completion is allowed; the answer still changes the status, as the end of the test
  // checks.
  AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, nullptr);
  AVAudioSession::sharedInstance()->requestRecordPermission(nullptr);

  // The size is asserted first because pending() is dereferenced on the next line.
  ASSERT_EQ(PermissionPrompts::allPending().size(), 2u);
  EXPECT_EQ(PermissionPrompts::pending()->kind, PermissionKind::Camera);
  PermissionPrompts::answer(true);
  EXPECT_EQ(PermissionPrompts::pending()->kind, PermissionKind::Microphone);
  PermissionPrompts::answer(false);
  queue_.runUntilIdle();

  const std::string camera = PermissionPrompts::titleFor(PermissionKind::Camera);
  const std::string mic = PermissionPrompts::titleFor(PermissionKind::Microphone);
  EXPECT_EQ(hooks, (std::vector<std::string>{"show " + camera, "show " + mic, "allow " + camera,
                                             "deny " + mic}));
  EXPECT_EQ(cameraStatus(), "granted");
  EXPECT_EQ(microphoneStatus(), "denied");
}

// cameraAnswer is left at its default here, so the answer would arrive by itself once the queue
// runs. The reset comes first and must discard both the queued completion and the change of
// status.
TEST_F(PermissionRequestsTest, ResetDropsAPendingAutomaticAnswer) {
  bool answered = false;
  AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [&](bool) { answered = true; });
  resetDevice();
  queue_.runUntilIdle();
  EXPECT_FALSE(answered);
  EXPECT_EQ(cameraStatus(), "undetermined");
}

TEST_F(PermissionRequestsTest, MotionRecordAsksOnceAndTheAnswerDecidesTheStatus) {
  for (const bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "allowed" : "denied");
    resetDevice();
    simulatedHardware<SensorRecorderHardware>().answer =
        allow ? PermissionAnswer::Allow : PermissionAnswer::Deny;

    // Each call uses a temporary recorder, so the status and the memory of having asked must live
    // outside the object for the second call to raise no prompt.
    CMSensorRecorder().recordAccelerometerForDuration(0.1);
    EXPECT_EQ(CMSensorRecorder::authorizationStatus(), CMAuthorizationStatus::NotDetermined);
    queue_.runUntilIdle();
    EXPECT_EQ(CMSensorRecorder::authorizationStatus(),
              allow ? CMAuthorizationStatus::Authorized : CMAuthorizationStatus::Denied);

    CMSensorRecorder().recordAccelerometerForDuration(0.1);
    queue_.runUntilIdle();
    // Both durations are logged whether the answer was allow or deny, so the log shows what was
    // asked for and not what was permitted.
    EXPECT_EQ(simulatedHardware<SensorRecorderHardware>().recordedDurations,
              (std::vector<double>{0.1, 0.1}));
    ASSERT_EQ(PermissionPrompts::shown().size(), 1u);
    EXPECT_EQ(PermissionPrompts::shown()[0].kind, PermissionKind::Motion);
  }
}

// Successful calls must leave the error pointer null. With deactivateError set, setActive(false)
// returns false, fills the pointer when one is given, and leaves the session active.
TEST_F(PermissionRequestsTest, AudioSessionCallsAreRecordedAndFailWithTheGivenError) {
  AVAudioSession& session = *AVAudioSession::sharedInstance();
  NSErrorPtr error;
  EXPECT_TRUE(session.setCategory(AVAudioSessionCategoryPlayAndRecord,
                                  AVAudioSessionCategoryOptionDefaultToSpeaker, &error));
  EXPECT_TRUE(session.setActive(true, &error));
  EXPECT_EQ(error, nullptr);
  EXPECT_TRUE(session.isActive());

  // Stays in force after use: both deactivations below fail with it.
  simulatedHardware<AudioHardware>().deactivateError =
      NSError{NSOSStatusErrorDomain, 560030580, "Session deactivation failed"};
  EXPECT_FALSE(session.setActive(false, &error));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->localizedDescription, "Session deactivation failed");
  EXPECT_TRUE(session.isActive());
  EXPECT_FALSE(session.setActive(false));  // no error out-parameter: still fails, no crash

  EXPECT_EQ(session.category(), AVAudioSessionCategoryPlayAndRecord);
  // Failed calls are logged like successful ones, so both refused deactivations appear. The 8 is
  // the numeric value of the default-to-speaker option passed above.
  EXPECT_EQ(simulatedHardware<AudioHardware>().calls,
            (std::vector<std::string>{"setCategory AVAudioSessionCategoryPlayAndRecord options 8",
                                      "setActive true", "setActive false", "setActive false"}));
}

}  // namespace
}  // namespace dvz
