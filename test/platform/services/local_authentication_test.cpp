// Biometrics: which sensor a model has, whether it can be asked, and the evaluation answered by
// the operator's finger or face.
#include "platform/biometrics/local_authentication.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/biometrics/biometrics_hardware.h"
#include "platform/device/device_info.h"
#include "services_fixture.h"

namespace dvz {
namespace {

// Fixture whose evaluate() turns the callback into a record that can be checked before and after
// the queue runs.
class LocalAuthenticationTest : public ServicesTest {
 protected:
  BiometricsHardware& sensor() { return simulatedHardware<BiometricsHardware>(); }
  // The reply of one evaluation: none while it waits, else success or the error's code.
  struct Reply {
    // Tells a reply that hasn't come from one that reported failure, since success is false in
    // both.
    bool heard = false;
    bool success = false;
    std::optional<long> code;
  };
  // The callback owns a share of the reply, so it can still write to it in a later task, whatever
  // the test has done with its own pointer. The code stays empty when no error is given, which is
  // how success looks.
  std::shared_ptr<Reply> evaluate(LAContext& context, const std::string& reason = "Show it") {
    auto reply = std::make_shared<Reply>();
    context.evaluatePolicy(LAPolicy::DeviceOwnerAuthenticationWithBiometrics, reason,
                           [reply](bool success, const NSErrorPtr& error) {
                             reply->heard = true;
                             reply->success = success;
                             if (error) reply->code = error->code;
                           });
    return reply;
  }
};

TEST_F(LocalAuthenticationTest, TheSensorFollowsTheModel) {
  // Models with the same first number can differ in their sensor: iPhone10,4 has Touch ID and
  // iPhone10,3 has Face ID, and so for iPhone14,6 and iPhone14,5. A rule that looked at the first
  // number alone would fail here.
  const std::pair<const char*, LABiometryType> cases[] = {
      {"iPhone5,2", LABiometryType::None},    {"iPhone6,1", LABiometryType::TouchID},
      {"iPhone8,4", LABiometryType::TouchID}, {"iPhone10,4", LABiometryType::TouchID},
      {"iPhone10,3", LABiometryType::FaceID}, {"iPhone10,6", LABiometryType::FaceID},
      {"iPhone11,2", LABiometryType::FaceID}, {"iPhone12,8", LABiometryType::TouchID},
      {"iPhone14,5", LABiometryType::FaceID}, {"iPhone14,6", LABiometryType::TouchID},
      {"iPad13,1", LABiometryType::TouchID},  {"iPad8,1", LABiometryType::FaceID},
      {"iPad13,8", LABiometryType::FaceID},   {"iPad4,1", LABiometryType::None},
      {"iPad4,7", LABiometryType::TouchID},   {"iPod9,1", LABiometryType::None},
      {"x86_64", LABiometryType::None},
  };
  for (const auto& [machine, type] : cases) {
    SCOPED_TRACE(machine);
    // Set before the context is made, so both the context and its check see this model.
    currentDeviceInfo().machine = machine;
    LAContext context;
    EXPECT_EQ(context.biometryType(), LABiometryType::None) << "unknown before the check";
    NSErrorPtr error;
    EXPECT_EQ(context.canEvaluatePolicy(LAPolicy::DeviceOwnerAuthenticationWithBiometrics, &error),
              type != LABiometryType::None);
    EXPECT_EQ(context.biometryType(), type);
    // No error counts as 0, so one comparison covers both outcomes: a model with a sensor must
    // leave the error null, and one without must report BiometryNotAvailable.
    EXPECT_EQ(error ? error->code : 0,
              type == LABiometryType::None ? static_cast<long>(LAError::BiometryNotAvailable) : 0);
  }
}

TEST_F(LocalAuthenticationTest, NothingEnrolledCannotBeAskedAndAnEvaluationFailsAtOnce) {
  sensor().enrolled = false;
  LAContext context;
  NSErrorPtr error;
  EXPECT_FALSE(context.canEvaluatePolicy(LAPolicy::DeviceOwnerAuthenticationWithBiometrics, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, LAErrorDomain);
  EXPECT_EQ(error->code, static_cast<long>(LAError::BiometryNotEnrolled));
  auto reply = evaluate(context);
  // Even a failure known at once isn't reported inside the call. Advancing by zero runs the task
  // that is due without letting time pass.
  EXPECT_FALSE(reply->heard);
  queue_.advance(milliseconds(0));
  EXPECT_TRUE(reply->heard);
  EXPECT_EQ(reply->code, static_cast<long>(LAError::BiometryNotEnrolled));
  EXPECT_EQ(BiometricsHardware::sheetText(), std::nullopt);
}

TEST_F(LocalAuthenticationTest, TheOperatorsAnswerRepliesInATaskOfItsOwn) {
  struct Case {
    BiometricsHardware::Answer answer;
    bool success;
    std::optional<long> code;
  };
  const Case cases[] = {
      {BiometricsHardware::Answer::Match, true, std::nullopt},
      {BiometricsHardware::Answer::NoMatch, false, static_cast<long>(LAError::AuthenticationFailed)},
      {BiometricsHardware::Answer::Cancel, false, static_cast<long>(LAError::UserCancel)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // An answer given before the evaluation is kept for it, so no waiting is needed; otherwise the
    // evaluation waits with its sheet up. Both orders must end in the same reply.
    for (bool ahead : {false, true}) {
      SCOPED_TRACE(ahead ? "answered ahead" : "answered while the sheet is up");
      LAContext context;
      context.setLocalizedFallbackTitle("");
      if (ahead) BiometricsHardware::answer(c.answer);
      auto reply = evaluate(context, "Kindly");
      if (!ahead) {
        queue_.advance(seconds(600));
        EXPECT_FALSE(reply->heard) << "no time limit of its own";
        EXPECT_EQ(BiometricsHardware::sheetText(), "Face ID sheet: Kindly");
        BiometricsHardware::answer(c.answer);
        // The sheet goes down inside answer(), while the reply still has to wait for the queue, as
        // checked next.
        EXPECT_EQ(BiometricsHardware::sheetText(), std::nullopt);
      }
      EXPECT_FALSE(reply->heard);
      queue_.advance(milliseconds(0));
      EXPECT_TRUE(reply->heard);
      EXPECT_EQ(reply->success, c.success);
      EXPECT_EQ(reply->code, c.code);
    }
  }
  // Each evaluation adds its context's fallback title: three answers in two orders make 6 entries.
  EXPECT_EQ(sensor().fallbackTitles, std::vector<std::string>(6, ""));
}

TEST_F(LocalAuthenticationTest, ASecondEvaluationEndsTheWaitingOne) {
  // A Touch ID model, because the sheet's text names the sensor.
  currentDeviceInfo().machine = "iPhone8,4";
  LAContext first;
  LAContext second;
  auto earlier = evaluate(first, "first");
  auto later = evaluate(second, "second");
  queue_.advance(milliseconds(0));
  // The earlier evaluation ends with SystemCancel and not UserCancel, as no operator answered it.
  // The later one goes on waiting and gets the answer below.
  EXPECT_EQ(earlier->code, static_cast<long>(LAError::SystemCancel));
  EXPECT_FALSE(later->heard);
  EXPECT_EQ(BiometricsHardware::sheetText(), "Touch ID sheet: second");
  BiometricsHardware::answer(BiometricsHardware::Answer::Match);
  queue_.advance(milliseconds(0));
  EXPECT_TRUE(later->success);
  // The reason of the evaluation that was cut short stays on record, in the order of asking.
  EXPECT_EQ(sensor().reasons, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace dvz
