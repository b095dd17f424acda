/*
 * Checks which handlers a notification center calls, and in what order, as observers register,
 * leave, die or change registrations during a post. Handlers made by record() append to a shared
 * log, which the tests compare as a whole, so a missing, extra or misplaced call fails. Observers
 * are plain shared integers, because just their address and lifetime matter here.
 */
#include "platform/foundation/notification_center.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dvz {
namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  NSNotificationCenter::Handler record(const std::string& who) {
    return [this, who](const NSNotification& n) { log_.push_back(who + ":" + n.name); };
  }

  NSNotificationCenter center_;
  std::vector<std::string> log_;
};

TEST_F(NotificationCenterTest, DeadObserverIsNeverCalledAndIsDropped) {
  auto kept = std::make_shared<int>(1);
  auto gone = std::make_shared<int>(2);
  // The address is taken while the observer lives, since it is the key for observerCount
  // afterwards.
  const void* goneKey = gone.get();
  center_.addObserver(gone, "Ping", record("gone"));
  center_.addObserver(kept, "Ping", record("kept"));
  gone.reset();

  center_.post("Ping");

  EXPECT_EQ(log_, (std::vector<std::string>{"kept:Ping"}));
  EXPECT_EQ(center_.observerCount(goneKey), 0u);
  EXPECT_EQ(center_.observerCount(kept.get()), 1u);
}

TEST_F(NotificationCenterTest, RemovalByNameOrWholeAndOfUnknownObservers) {
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  center_.addObserver(a, "One", record("a"));
  center_.addObserver(a, "Two", record("a"));
  center_.addObserver(b, "One", record("b"));

  // Its address was never registered, so both removals below must change nothing.
  int stranger = 0;
  center_.removeObserver(&stranger);
  center_.removeObserver(&stranger, "One");
  center_.removeObserver(b.get(), "Two");  // b never registered for Two
  center_.removeObserver(a.get(), "One");
  center_.post("One");
  center_.post("Two");
  EXPECT_EQ(log_, (std::vector<std::string>{"b:One", "a:Two"}));

  log_.clear();
  center_.removeObserver(a.get());
  center_.post("One");
  center_.post("Two");
  EXPECT_EQ(log_, (std::vector<std::string>{"b:One"}));
}

TEST_F(NotificationCenterTest, RegistrationOrderObjectFilterAndDoubleRegistration) {
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  int sender = 0, other = 0;
  center_.addObserver(a, "Route", record("a-any"));
  center_.addObserver(b, "Route", record("b-sender"), &sender);
  // Registering a again after b shows that calls follow registration order and are not grouped by
  // observer, and that a second registration means a second call.
  center_.addObserver(a, "Route", record("a-again"));

  center_.post("Route", &other);
  EXPECT_EQ(log_, (std::vector<std::string>{"a-any:Route", "a-again:Route"}));

  log_.clear();
  center_.post("Route", &sender);
  EXPECT_EQ(log_, (std::vector<std::string>{"a-any:Route", "b-sender:Route", "a-again:Route"}));
}

// Changes made by a running handler take effect in two ways: b, removed before its turn, is
// skipped in the same post, while late, added meanwhile, waits for the next one.
TEST_F(NotificationCenterTest, HandlersMayChangeRegistrationsWhilePosting) {
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  auto late = std::make_shared<int>(3);
  center_.addObserver(a, "Ping", [&](const NSNotification&) {
    log_.push_back("a");
    center_.removeObserver(a.get());
    center_.removeObserver(b.get());
    center_.addObserver(late, "Ping", record("late"));
  });
  center_.addObserver(b, "Ping", record("b"));

  center_.post("Ping");
  EXPECT_EQ(log_, (std::vector<std::string>{"a"}));

  log_.clear();
  center_.post("Ping");
  EXPECT_EQ(log_, (std::vector<std::string>{"late:Ping"}));
}

TEST_F(NotificationCenterTest, UserInfoReachesTheHandlerAndResetDropsEverything) {
  auto a = std::make_shared<int>(1);
  unsigned reason = 0;
  center_.addObserver(a, "Route", [&](const NSNotification& n) {
    // any_cast needs the exact type, so the post below must store 2u; a plain 2 would make it
    // throw.
    reason = std::any_cast<unsigned>(n.userInfo.at("Reason"));
  });
  center_.post(NSNotification{"Route", nullptr, {{"Reason", std::any(2u)}}});
  EXPECT_EQ(reason, 2u);

  // The observer is still alive, so the count of zero comes from the reset.
  center_.reset();
  EXPECT_EQ(center_.observerCount(a.get()), 0u);
}

}  // namespace
}  // namespace dvz
