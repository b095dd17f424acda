#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/alert.h"
#include "platform/ui/driver.h"
#include "support/manual_test_fixture.h"

namespace dvz::apptest {

// A real display test run from the station's list, with what the tests look at most: the station's
// messages as a list, the front screen and the alert's texts.
class DisplayTest : public ManualTestFixture {
 protected:
  using Texts = std::vector<std::string>;

  // The controller whose screen is in front, under any alert.
  static std::shared_ptr<UIViewController> frontScreen() { return topScreenController(); }
  // "title / message [action, action]" of the alert in front, or "(no alert)".
  std::string alertText() const {
    auto alert = frontAlert();
    if (!alert) return "(no alert)";
    std::string out = alert->title + " / " + alert->message + " [";
    for (const auto& action : alert->actions()) {
      out += (out.back() == '[' ? "" : ", ") + action->title();
    }
    return out + "]";
  }
  // Whether the operator's screen has `line` as one whole line ("[Skip]", "[image DeadPixel]").
  bool shows(const std::string& line) const {
    return ("\n" + screen()).find("\n" + line + "\n") != std::string::npos;
  }
  // The chain went on past the list's last manual test: the grading screen is in front.
  static bool gradingShown() {
    auto screen = frontScreen();
    return screen && screen->className() == "GradingVC";
  }
};

}  // namespace dvz::apptest
