#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/alert.h"
#include "platform/ui/uikit.h"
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

  // Whether the screen shows the picture (an image view shows "(image name)").
  bool showsPicture(const std::string& name) const { return shows("(image " + name + ")"); }
  // The description's runs: black, in the system font at the label's size, bold where marked.
  void expectDescriptionRuns(const std::vector<std::pair<std::string, bool>>& runs) {
    const auto& text = runner->discriptionLabel->attributedText();
    ASSERT_TRUE(text.has_value());
    const double size = runner->discriptionLabel->font.pointSize();
    ASSERT_EQ(text->runs().size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(runs[i].first);
      EXPECT_EQ(text->runs()[i].text, runs[i].first);
      EXPECT_EQ(text->runs()[i].attributes.font, runs[i].second ? UIFont::boldSystemFontOfSize(size)
                                                                : UIFont::systemFontOfSize(size));
      EXPECT_EQ(text->runs()[i].attributes.foregroundColor, UIColor::blackColor());
    }
  }
};

}  // namespace dvz::apptest
