#pragma once

#include <string>
#include <vector>

#include "platform/ui/alert.h"
#include "support/manual_test_fixture.h"

namespace dvz::apptest {

// A manual test of the radios and sensors run through the runner, with what the tests look at
// most: whether the screen shows something, and the front alert's texts.
class SensorsRadiosTest : public ManualTestFixture {
 protected:
  bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
  std::string alertTitle() const {
    auto alert = frontAlert();
    return alert ? alert->title : std::string("(no alert)");
  }
  std::string alertMessage() const {
    auto alert = frontAlert();
    return alert ? alert->message : std::string("(no alert)");
  }
  using Messages = std::vector<std::string>;
};

}  // namespace dvz::apptest
