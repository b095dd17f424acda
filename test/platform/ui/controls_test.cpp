/*
 * Checks single controls and value types directly, without putting a controller on screen. Each
 * test sets a property or calls a setter and reads the result back through the public accessors,
 * covering fallback between button states, clamping of sliders and progress bars, and text that
 * replaces other text. Images depend on a registry of asset names, so a name has to be registered
 * before it can be looked up. The volume slider reaches the system volume through replaceable
 * reader and writer functions, which the test fills in before it creates the view.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/activity_indicator.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/volume_view.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;

// Gives the class name test a nested type, to show how enclosing scopes appear in the name.
struct Outer {
  struct SkipButton : UIButton {};
};

using UIControlsTest = UITest;

TEST_F(UIControlsTest, ButtonShowsTheValuesOfItsCurrentStateOrElseTheNormalOnes) {
  UIImage::registerAssetName("vibration");
  auto b = UIButton::buttonWithType(UIButtonType::System);
  b->setTitle("Skip", UIControlStateNormal);
  b->setTitle("Wait", UIControlStateDisabled);
  // Colour and image are set for the normal state only, so the other states in the table below can
  // get them only by falling back.
  b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  b->setImage(UIImage::imageNamed("vibration")
                  ->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal),
              UIControlStateNormal);

  struct Case {
    bool enabled, selected;
    const char* title;
  };
  // The last case is the subtle one: disabled and selected together is a state of its own with no
  // title, so it falls back to the normal "Skip" and not to the disabled "Wait".
  for (const Case& c : {Case{true, false, "Skip"}, Case{false, false, "Wait"},
                        Case{true, true, "Skip"}, Case{false, true, "Skip"}}) {
    SCOPED_TRACE(std::string(c.title) + (c.enabled ? " enabled" : " disabled") +
                 (c.selected ? " selected" : ""));
    b->enabled = c.enabled;
    b->selected = c.selected;
    EXPECT_EQ(b->currentTitle(), c.title);
    EXPECT_EQ(b->titleLabel()->text(), c.title);
    EXPECT_EQ(b->currentTitleColor(), UIColor::whiteColor());
    ASSERT_TRUE(b->currentImage());
    EXPECT_EQ(b->currentImage()->name(), "vibration");
    EXPECT_EQ(b->currentImage()->renderingMode(), UIImageRenderingMode::AlwaysOriginal);
  }
  // A system button that was given no title colour answers with system blue.
  EXPECT_EQ(UIButton::buttonWithType(UIButtonType::System)->currentTitleColor(),
            UIColor::systemBlueColor());
}

TEST_F(UIControlsTest, ImagesExistOnlyForRegisteredAssetNames) {
  EXPECT_EQ(UIImage::imageNamed("quellmarlog"), nullptr);
  UIImage::registerAssetName("quellmarlog", {160, 160});
  auto logo = UIImage::imageNamed("quellmarlog");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->size(), (CGSize{160, 160}));
  EXPECT_EQ(logo->renderingMode(), UIImageRenderingMode::Automatic);
  // Returns another image with the new mode and the same name, so code holding the first one sees
  // no change.
  auto original = logo->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal);
  EXPECT_EQ(original->name(), "quellmarlog");
  EXPECT_EQ(logo->renderingMode(), UIImageRenderingMode::Automatic);  // the first is unchanged
}

TEST_F(UIControlsTest, VolumeViewSliderWritesTheSystemVolumeThroughTheHook) {
  std::vector<float> written;
  MPVolumeView::systemVolumeReader() = [] { return 0.8f; };
  MPVolumeView::systemVolumeWriter() = [&](float v) { written.push_back(v); };
  auto volume = std::make_shared<MPVolumeView>();
  std::shared_ptr<UISlider> slider;
  // The slider is picked out by its class name and then cast. The assertion below catches both a
  // missing subview and a failed cast, as either leaves the pointer null.
  for (const auto& sub : volume->subviews()) {
    if (sub->className() == "MPVolumeSlider") slider = std::dynamic_pointer_cast<UISlider>(sub);
  }
  ASSERT_TRUE(slider);
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  slider->setValue(0.5f, false);
  slider->setValue(7, false);  // clamped to the slider's range
  // 7 arrives as 1, and the 0.8 that the slider took from the reader is not written back.
  EXPECT_THAT(written, ElementsAre(0.5f, 1.0f));
}

TEST_F(UIControlsTest, IndicatorHidesWhileStoppedAndProgressStaysInRange) {
  UIActivityIndicatorView spinner(UIActivityIndicatorViewStyle::Large);
  // Hidden from construction on, before any call to stopAnimating.
  EXPECT_TRUE(spinner.hidden);
  spinner.startAnimating();
  EXPECT_TRUE(spinner.isAnimating());
  EXPECT_FALSE(spinner.hidden);
  spinner.stopAnimating();
  EXPECT_TRUE(spinner.hidden);
  // Takes effect immediately on a spinner that is already stopped, without another start and stop.
  spinner.setHidesWhenStopped(false);
  EXPECT_FALSE(spinner.hidden);

  UIProgressView bar(UIProgressViewStyle::Bar);
  // Values outside 0 to 1 are pulled to the nearer end: 1.01 becomes exactly 1 and -1 becomes 0.
  bar.setProgress(1.01f, false);
  EXPECT_EQ(bar.progress(), 1.0f);
  bar.setProgress(-1, true);
  EXPECT_EQ(bar.progress(), 0.0f);
  EXPECT_TRUE(bar.lastChangeAnimated());
}

TEST_F(UIControlsTest, LabelTextAndAttributedTextReplaceEachOther) {
  NSMutableAttributedString text("Tap the icon to start ",
                                 {UIFont::systemFontOfSize(18), UIColor::blackColor()});
  // The appended piece stays a separate run with its own attributes, which is why two runs are
  // expected and only the second is checked for bold.
  text.appendAttributedString(
      NSAttributedString("Vibration", {UIFont::boldSystemFontOfSize(18), UIColor::blackColor()}));
  UILabel label;
  label.setAttributedText(text);
  EXPECT_EQ(label.text(), "Tap the icon to start Vibration");
  ASSERT_TRUE(label.attributedText());
  ASSERT_EQ(label.attributedText()->runs().size(), 2u);
  EXPECT_TRUE(label.attributedText()->runs()[1].attributes.font->isBold());
  // Plain text drops the attributed text altogether, so the accessor returns nothing instead of
  // stale runs.
  label.setText("Checking GPS status...");
  EXPECT_FALSE(label.attributedText());
}

TEST_F(UIControlsTest, ALabelShrinksItsTextToFitOnlyWhenAskedTo) {
  UILabel label;
  EXPECT_FALSE(label.adjustsFontSizeToFitWidth);
  auto button = UIButton::buttonWithType(UIButtonType::System);
  EXPECT_FALSE(button->titleLabel()->adjustsFontSizeToFitWidth);
  // The request is kept on the button's own title label.
  button->titleLabel()->adjustsFontSizeToFitWidth = true;
  // Setting a title afterwards must not replace or reset the label that carries the flag.
  button->setTitle("SUBMIT", UIControlStateNormal);
  EXPECT_TRUE(button->titleLabel()->adjustsFontSizeToFitWidth);
}

TEST_F(UIControlsTest, ValueTypesCompareAndDescribeThemselves) {
  // Colours compare by their components, so a grey built from 2/3 white equals the named one.
  EXPECT_EQ(UIColor::colorWithWhite(2.0 / 3.0, 1), UIColor::lightGrayColor());
  EXPECT_EQ(UIColor::lightGrayColor().description(), "lightGray");
  // A colour that matches no name is described by its components with three decimals.
  EXPECT_EQ(UIColor::colorWithRed(0, 0.5, 1, 1).description(), "rgba(0.000, 0.500, 1.000, 1.000)");
  EXPECT_NE(UIColor::clearColor(), UIColor::blackColor());
  const UIFont bold = UIFont::boldSystemFontOfSize(16.5);
  EXPECT_TRUE(bold.isBold());
  EXPECT_EQ(bold.fontWithSize(17), UIFont::boldSystemFontOfSize(17));
  EXPECT_EQ(bold.description(), "System Bold 16.5");
  // The name leaves out the outermost and the unnamed namespace and joins the remaining scopes
  // with dots, while a platform class is just its bare name.
  EXPECT_EQ(Outer::SkipButton().className(), "uitest.Outer.SkipButton");
  EXPECT_EQ(UILabel().className(), "UILabel");
}

}  // namespace
}  // namespace dvz::uitest
