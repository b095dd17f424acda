// Flash Light through the runner: the icon switches the torch, the prompt comes four seconds after
// the first tap with the torch off, and a phone without a torch reports "NA".
#include <gtest/gtest.h>

#include "core/main_skip_button.h"
#include "diagnostics/camera_display/camera_fixture.h"
#include "platform/foundation/console.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

std::string msg(const std::string& word) { return "*%Hello#Flash Light#" + word + "#%*"; }

class FlashLightTest : public CameraTestFixture {
 protected:
  SimulatedCamera& backCamera() { return cameras().cameras[1]; }
  bool torchOn() { return backCamera().torchMode == AVCaptureTorchMode::On; }
  std::shared_ptr<UIButton> icon() const {
    for (const auto& view : page()->view()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(view);
      if (button && !button->hidden &&
          !std::dynamic_pointer_cast<ViewController::MyMainSkipButton>(button)) {
        return button;
      }
    }
    return nullptr;
  }
  std::string iconImage() const {
    auto image = icon() ? icon()->imageForState(UIControlStateNormal) : nullptr;
    return image ? image->name() : "";
  }
  void tapIcon() { op("tap \"" + iconImage() + "\""); }
};

TEST_F(FlashLightTest, TheIntroPageShowsTheIconTheDescriptionAndSkip) {
  ASSERT_TRUE(startManual("M_Flash Light#G_Overall Grading#"));
  EXPECT_EQ(messages(), std::vector<std::string>{msg("Running")});
  EXPECT_EQ(title(), "Flash Light");
  const auto& text = runner->discriptionLabel->attributedText();
  ASSERT_TRUE(text);
  ASSERT_EQ(text->runs().size(), 2u);
  EXPECT_EQ(text->runs()[0].text, "Tap the icon to check ");
  EXPECT_EQ(text->runs()[1].text, "Flash Light");
  EXPECT_TRUE(text->runs()[1].attributes.font->isBold());
  EXPECT_EQ(iconImage(), "flashlightoff") << screen();
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"", "Skip"}));
  EXPECT_TRUE(UIApplication::sharedApplication().idleTimerDisabled);
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg("Skip")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Flash Light#Skip"});
  EXPECT_FALSE(torchOn());
}

// Taps toggle the torch and its icon; only the first starts the four seconds, and the torch is
// off when the question comes, whatever the taps left it in.
struct TapCase {
  const char* label;
  int taps;
};

const TapCase kTapCases[] = {{"one_tap", 1}, {"two_taps", 2}, {"five_taps", 5}};

class TapsWithinTheWindow : public FlashLightTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapsWithinTheWindow, ToggleTheTorchAndThePromptComesFourSecondsAfterTheFirst) {
  ASSERT_TRUE(startManual("M_Flash Light#G_Overall Grading#"));
  messages();
  tapIcon();
  EXPECT_TRUE(pageButtons() == std::vector<std::string>{""}) << "Skip is gone after the first tap";
  for (int tap = 1; tap <= GetParam().taps; ++tap) {
    if (tap > 1) {
      advance(500);
      tapIcon();
    }
    const bool on = tap % 2 == 1;
    SCOPED_TRACE("after tap " + std::to_string(tap));
    EXPECT_EQ(torchOn(), on);
    EXPECT_EQ(iconImage(), on ? "flashlighton" : "flashlightoff");
    EXPECT_EQ(screen().find(", torch on") != std::string::npos, on) << screen();
  }
  advance(4000 - 500 * (GetParam().taps - 1) - 1);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_TRUE(pageShown());
  advance(1);
  auto alert = frontAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, "Flash Light");
  EXPECT_EQ(alert->message, "Is flash light working?");
  EXPECT_FALSE(pageShown());
  EXPECT_FALSE(torchOn());
  EXPECT_EQ(icon(), nullptr);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg("pass")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Flash Light#Pass"});
}

INSTANTIATE_TEST_SUITE_P(Taps, TapsWithinTheWindow, ::testing::ValuesIn(kTapCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(FlashLightTest, NoAndRetryAnswerThePrompt) {
  ASSERT_TRUE(startManual("M_Flash Light#G_Overall Grading#"));
  tapIcon();
  advance(4000);
  messages();
  op("tap \"Retry\"");
  // The same test from its start: Running again, the intro with the dark icon and Skip.
  EXPECT_EQ(messages(), std::vector<std::string>{msg("Running")});
  EXPECT_EQ(iconImage(), "flashlightoff");
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"", "Skip"}));
  tapIcon();
  advance(4000);
  op("tap \"No\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg("fail")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Flash Light#Fail"});
}

TEST_F(FlashLightTest, APhoneWithoutATorchSaysSoAndReportsNA) {
  backCamera().hasTorch = false;
  ASSERT_TRUE(startManual("M_Flash Light#G_Overall Grading#"));
  messages();
  tapIcon();
  auto alert = frontAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, "Flash Light");
  EXPECT_EQ(alert->message, "Flash is not available in this device");
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0]->title(), "Next Test");
  EXPECT_TRUE(pageShown());
  // No window was armed: nothing comes by itself.
  advance(10000);
  EXPECT_TRUE(messages().empty());
  op("tap \"Next Test\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg("NA")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Flash Light#NA"});
  EXPECT_FALSE(pageShown());
}

// A torch whose configuration lock fails keeps its light and icon; the first tap still starts the
// window, and the prompt comes all the same.
TEST_F(FlashLightTest, AFailingLockChangesNothingButThePromptStillComes) {
  backCamera().torchLockFault = "The torch cannot be configured";
  ASSERT_TRUE(startManual("M_Flash Light#G_Overall Grading#"));
  Console::clear();
  tapIcon();
  EXPECT_FALSE(torchOn());
  EXPECT_EQ(iconImage(), "flashlightoff");
  EXPECT_TRUE(Console::contains("The torch cannot be configured"));
  advance(4000);
  ASSERT_NE(frontAlert(), nullptr);
  EXPECT_EQ(frontAlert()->message, "Is flash light working?");
}

// The window is armed even when the first tap reached the application on its way to the
// background: the prompt waits for nobody's return.
TEST_F(FlashLightTest, ATapWhileGoingToTheBackgroundStillEndsInThePrompt) {
  ASSERT_TRUE(startManual("M_Flash Light#G_Overall Grading#"));
  runner->viewWillDisappear = true;
  Console::clear();
  tapIcon();
  EXPECT_TRUE(Console::contains("true"));
  runner->viewWillDisappear = false;
  advance(4000);
  ASSERT_NE(frontAlert(), nullptr);
  EXPECT_EQ(frontAlert()->message, "Is flash light working?");
  EXPECT_FALSE(torchOn());
}

}  // namespace
}  // namespace dvz::apptest
