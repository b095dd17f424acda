// The page widgets by device class, the settings button, and the runner's small services.
#include <numbers>
#include "core/view_controller.h"
#include "core/main_skip_button.h"

#include "core/circular_progress_view.h"
#include "core/screen_constants.h"
#include "runner_dispatch_fixture.h"
#include "platform/device/simulated_device.h"
#include "platform/media/audio_hardware.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each edge is checked on its own with a non-fatal EXPECT, so one wrong frame reports all its bad
// values, with the whole rectangle beside each. The 1e-9 tolerance absorbs rounding in positions
// such as 482.8, which is 0.85 of a height of 568.
void expectFrame(const CGRect& actual, const CGRect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << actual;
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << actual;
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << actual;
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << actual;
}


// One simulated device with the geometry and fonts expected on it. The numbers are absolute points
// and are not recomputed from the screen size, so a change in a layout rule shows up here.
struct DeviceCase {
  const char* label;
  DeviceInfo device;
  // The first two are frames of buttons the factories return, the last two of the runner's own
  // buttons. On the 834 point wide iPad, settingButton starts at 83.4 and skipButton ends at
  // 750.6, a tenth of the width from either side.
  CGRect skip, mainSkip, settingButton, skipButton;
  double descriptionTop, bodyFont, infoFont;
  double indicatorBottom;
  UIActivityIndicatorViewStyle indicatorStyle;
};

// Fills in a DeviceInfo for a table row; fields not set here keep their defaults.
DeviceInfo device(const char* machine, const char* system, double width, double height,
                  double top) {
  DeviceInfo info;
  info.machine = machine;
  info.systemVersion = system;
  info.screenWidth = width;
  info.screenHeight = height;
  // Only the top inset varies. It moves the upper controls: with an inset of 47 the skip button
  // sits at y 60 and the description at 112.
  info.safeAreaInsets = {top, 0, 0, 0};
  return info;
}

// clang-format off
const DeviceCase kDevices[] = {
    // makeSkipButton, makeMainSkipButton, SettingButton, SkipButton; description top, body and
    // info font sizes; the indicator's bottom edge and style
    {"iPhoneSE", device("iPhone8,4", "12.5", 320, 568, 20),
     CGRectMake(272, 34, 44, 22),   CGRectMake(272, 34, 42, 22),
     CGRectMake(32, 482.8, 120, 40),   CGRectMake(188, 482.8, 100, 40),
     85, 15, 18, 568 - 75, UIActivityIndicatorViewStyle::WhiteLarge},
    {"iPad", device("iPad8,10", "17.5", 834, 1194, 24),
     CGRectMake(750.6, 37, 47, 24), CGRectMake(750.6, 37, 47, 24),
     CGRectMake(83.4, 1014.9, 120, 40), CGRectMake(650.6, 1014.9, 100, 40),
     94, 20, 22, 1194 - 100, UIActivityIndicatorViewStyle::Large},
    {"iPhone13", device("iPhone14,5", "17.5", 390, 844, 47),
     CGRectMake(331.5, 60, 47, 24), CGRectMake(331.5, 60, 47, 24),
     CGRectMake(39, 717.4, 120, 40),   CGRectMake(251, 717.4, 100, 40),
     112, 17, 18, 844 - 75, UIActivityIndicatorViewStyle::Large},
};
// clang-format on

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.label; }

// Runs each TEST_P body once per row of kDevices, with GetParam() giving both the device to
// simulate and the values to expect.
class RunnerWidgetsTest : public RunnerTest, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  // The page of a running stand-in test on the case's device.
  void openPage() {
    // The device is replaced before the constants are reset, and both before the run starts, so
    // that nothing on the page is measured for the previous row's screen.
    currentDeviceInfo() = GetParam().device;
    resetDeviceConstantsForTesting();
    // The icon gets an image only for a registered asset name; without this the image check on the
    // icon would find null.
    UIImage::registerAssetName("Earpiece");
    standIn("Earpiece");
    startRun("M_Earpiece#");
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap
    // openPage in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
    ASSERT_TRUE(pageShown());
  }
};

TEST_P(RunnerWidgetsTest, FramesAndFontsFollowTheDeviceClass) {
  const DeviceCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(openPage());
  auto page = runner->ManualViewController->view();
  const double w = c.device.screenWidth, h = c.device.screenHeight;

  auto skip = runner->makeSkipButton();
  auto icon = runner->makeIconButton("Earpiece");
  auto mainSkip = runner->makeMainSkipButton(icon, "Earpiece");
  auto image = runner->makeImageView(120, 80);
  auto indicator = runner->makeActivityIndicator(runner->view());
  // Frames are read only after layout. Both views need it, because the indicator is made for the
  // runner's own view and the other widgets are checked against the page.
  page->layoutIfNeeded();
  runner->view()->layoutIfNeeded();

  // The two buttons must look the same and may differ only in frame and action. Their frames
  // differ on the iPhoneSE alone, 44 points wide against 42.
  const std::pair<std::shared_ptr<UIButton>, CGRect> skips[] = {{skip, c.skip},
                                                                {mainSkip, c.mainSkip}};
  for (const auto& [button, frame] : skips) {
    expectFrame(button->frame, frame);
    EXPECT_EQ(button->buttonType(), UIButtonType::Custom);
    EXPECT_EQ(button->titleLabel()->font, UIFont::systemFontOfSize(15));
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "Skip");
    EXPECT_EQ(button->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    EXPECT_EQ(button->backgroundColor, themeBlue());
    EXPECT_EQ(button->layer().cornerRadius, 10);
    EXPECT_EQ(button->layer().borderWidth, 1);
    EXPECT_EQ(button->layer().borderColor, UIColor::whiteColor());
    // Neither factory adds its button to a view, so placing it is up to the caller.
    EXPECT_EQ(button->superview(), nullptr);
  }
  // The plain skip button comes without any action and the caller must wire it, while the main one
  // is already connected to its handler.
  EXPECT_THAT(skip->actionSelectors(UIControlEventAllEvents), IsEmpty());
  EXPECT_THAT(mainSkip->actionSelectors(UIControlEventTouchUpInside),
              ElementsAre("buttonActionMainSkiptestWithSender:"));
  // The main skip button carries the test's name and icon, so both can be reached from the button
  // itself.
  EXPECT_EQ(mainSkip->name, "Earpiece");
  EXPECT_EQ(mainSkip->button, icon);

  expectFrame(runner->SettingButton->frame, c.settingButton);
  expectFrame(runner->SkipButton->frame, c.skipButton);
  EXPECT_EQ(runner->SettingButton->backgroundColor, themeBlue());
  EXPECT_EQ(runner->SettingButton->layer().borderColor, themeBlue());
  EXPECT_EQ(runner->SkipButton->layer().borderColor, UIColor::redColor());
  EXPECT_EQ(runner->SkipButton->titleColorForState(UIControlStateNormal), UIColor::redColor());
  EXPECT_THAT(runner->SettingButton->actionSelectors(UIControlEventTouchUpInside),
              ElementsAre("buttonActionOpenSettingsWithSender:"));
  EXPECT_THAT(runner->SkipButton->actionSelectors(UIControlEventTouchUpInside),
              ElementsAre("buttonActionBottomSkiptestWithSender:"));

  // The height is taken from the label itself, so this checks just the left edge, top and width.
  expectFrame(runner->discriptionLabel->frame,
              CGRectMake(5, c.descriptionTop, w - 10, runner->discriptionLabel->frame.height()));
  EXPECT_EQ(runner->discriptionLabel->font.pointSize(), c.bodyFont);

  // Centred on the screen: at 390 by 844 the 100 point icon starts at (145, 372), and the 120 by
  // 80 image below at (135, 382).
  expectFrame(icon->frame, CGRectMake(w / 2 - 50, h / 2 - 50, 100, 100));
  ASSERT_TRUE(icon->imageForState(UIControlStateNormal));
  EXPECT_EQ(icon->imageForState(UIControlStateNormal)->name(), "Earpiece");
  // AlwaysOriginal keeps the picture's own colours; otherwise the button's tint could replace
  // them.
  EXPECT_EQ(icon->imageForState(UIControlStateNormal)->renderingMode(),
            UIImageRenderingMode::AlwaysOriginal);
  expectFrame(image->frame, CGRectMake(w / 2 - 60, h / 2 - 40, 120, 80));

  EXPECT_EQ(indicator->activityIndicatorViewStyle, c.indicatorStyle);
  EXPECT_EQ(indicator->color, themeBlue());
  // The factory returns the indicator at rest, and starting it is left to the caller.
  EXPECT_FALSE(indicator->isAnimating());
  // The bottom edge is compared instead of the origin, so the expected value does not depend on
  // the indicator's size, which can vary with its style.
  EXPECT_NEAR(indicator->frame.maxY(), c.indicatorBottom, 1e-9);
  EXPECT_NEAR(indicator->frame.midX(), w / 2, 1e-9);

  // The instruction uses the description's body size and the completion text the info size, 17 and
  // 18 on the iPhone13. Every run is checked, since one text may mix fonts.
  const auto tap = runner->makeTapIconDescription("Earpiece", false, "");
  for (const auto& run : tap->runs()) EXPECT_EQ(run.attributes.font->pointSize(), c.bodyFont);
  const auto completed = runner->automaticTestsCompletedText();
  for (const auto& run : completed->runs()) {
    EXPECT_EQ(run.attributes.font->pointSize(), c.infoFont);
  }
}

// The label becomes the end of the test's name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Devices, RunnerWidgetsTest, ::testing::ValuesIn(kDevices),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.label); });

class RunnerPageTest : public RunnerTest {};

// An unknown image name is no error: the button is still made and put on the page, only without a
// picture.
TEST_F(RunnerPageTest, IconWithoutSuchImageHasNone) {
  auto runnerUnderTest = std::make_shared<ViewController>();
  auto icon = runnerUnderTest->makeIconButton("no such image");
  EXPECT_EQ(icon->imageForState(UIControlStateNormal), nullptr);
  EXPECT_EQ(icon->superview(), runnerUnderTest->ManualViewController->view());
}

TEST_F(RunnerPageTest, TapIconDescription) {
  auto r = std::make_shared<ViewController>();
  // The text takes its font from this label at the moment it is built, so the font must be set
  // first.
  r->discriptionLabel->font = UIFont::systemFontOfSize(16);
  const auto plain = *r->makeTapIconDescription("Vibration", false, "\n\nVibration should be ON.");
  const auto black = UIColor::blackColor();
  EXPECT_THAT(
      plain.runs(),
      ElementsAre(
          NSAttributedString::Run{"Tap the icon to start ", {UIFont::systemFontOfSize(16), black}},
          NSAttributedString::Run{"Vibration", {UIFont::boldSystemFontOfSize(16), black}},
          NSAttributedString::Run{" test", {UIFont::systemFontOfSize(16), black}}));
  // The extra text is dropped when the flag is false, and an empty one adds no fourth run when it
  // is true; both give equal strings.
  EXPECT_EQ(*r->makeTapIconDescription("Vibration", true, ""), plain);

  const auto extra = r->makeTapIconDescription("Vibration", true, "\n\nVibration should be ON.");
  EXPECT_EQ(extra->string(), "Tap the icon to start Vibration test\n\nVibration should be ON.");
  EXPECT_EQ(extra->runs().back().attributes.font, UIFont::systemFontOfSize(16));

  // A font set afterwards changes only texts built afterwards.
  r->discriptionLabel->font = UIFont::systemFontOfSize(20);
  EXPECT_EQ(plain.runs().front().attributes.font, UIFont::systemFontOfSize(16));
  EXPECT_EQ(r->makeTapIconDescription("Vibration", false, "")->runs().front().attributes.font,
            UIFont::systemFontOfSize(20));
}

TEST_F(RunnerPageTest, OpenSettingsOpensTheSettingsPageTheTitleNames) {
  struct Case {
    const char* title;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"GPS", {"App-Prefs:root=Privacy"}},
      {"Fingerprint Sensor", {"App-Prefs:root=TOUCHID_PASSCODE"}},
      {"Face ID", {"App-Prefs:root=TOUCHID_PASSCODE"}},
      {"WIFI", {}},
      {"", {}},
  };
  standIn("GPS");
  startRun("M_GPS#");
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  auto& application = UIApplication::sharedApplication();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The handler goes by the title label, not by the running test, so one GPS run can serve all
    // the cases.
    runner->titlelabelTest->setText(c.title);
    // The tap hides all three views, so they are shown again each time; otherwise the checks below
    // would pass on what the last case left.
    runner->SettingButton->setTitle("Open Settings", UIControlStateNormal);
    runner->SettingButton->hidden = false;
    runner->SkipButton->hidden = false;
    runner->GPSTitleView->hidden = false;
    // The list of opened URLs keeps growing, so only the entries past this count belong to the
    // current case.
    const auto before = application.openedURLs().size();
    ASSERT_TRUE(tapButtonWithTitle("Open Settings"));
    const std::vector<std::string> opened(application.openedURLs().begin() + before,
                                          application.openedURLs().end());
    EXPECT_EQ(opened, c.opened);
    EXPECT_TRUE(runner->SettingButton->hidden);
    EXPECT_TRUE(runner->SkipButton->hidden);
    EXPECT_TRUE(runner->GPSTitleView->hidden);
  }
}

TEST_F(RunnerPageTest, MicrophonePermissionIsGrantedOnlyWhenGranted) {
  const std::pair<AVAudioSessionRecordPermission, bool> cases[] = {
      {AVAudioSessionRecordPermission::Granted, true},
      {AVAudioSessionRecordPermission::Denied, false},
      {AVAudioSessionRecordPermission::Undetermined, false},
  };
  auto r = std::make_shared<ViewController>();
  for (const auto& [permission, granted] : cases) {
    SCOPED_TRACE(static_cast<int>(permission));
    // Changed after the controller exists, which shows that the permission is read on each call
    // and not kept from construction.
    simulatedHardware<AudioHardware>().recordPermission = permission;
    EXPECT_EQ(r->isMicrophonePermissionGranted(), granted);
  }
  // Asking for the state must not prompt the user, even while it is undetermined.
  EXPECT_THAT(PermissionPrompts::shown(), IsEmpty());
}

TEST(CircularProgressViewTest, BuildsTheRingForItsFrame) {
  const CircularProgressView ring(CGRectMake(0, 0, 100, 80));
  EXPECT_EQ(ring.layer().cornerRadius, 50);
  EXPECT_EQ(ring.backgroundColor, UIColor::clearColor());
  // This must be fatal, as the next lines index both sublayers. Their order matters too: the later
  // one draws on top, so progress covers the track.
  ASSERT_EQ(ring.layer().sublayers.size(), 2u);
  EXPECT_EQ(ring.layer().sublayers[0], ring.trackLayer);
  EXPECT_EQ(ring.layer().sublayers[1], ring.progressLayer);
  // The centre is the middle of the 100 by 80 frame, and the radius follows the width: 49.25 is
  // (100 - 1.5) / 2. The angles span one full turn starting at the top.
  const CircularProgressView::Arc arc{
      {50, 40}, 49.25, -std::numbers::pi / 2, 3 * std::numbers::pi / 2, true};
  EXPECT_EQ(ring.trackLayer->path, arc);
  EXPECT_EQ(ring.progressLayer->path, arc);
  EXPECT_EQ(ring.trackLayer->strokeEnd, 1);
  EXPECT_EQ(ring.trackLayer->lineWidth, 1);
  EXPECT_EQ(ring.trackLayer->strokeColor, UIColor::clearColor());
  // Both layers share one path, and strokeEnd sets how much of it is drawn: none for progress at
  // first, half at 0.5.
  EXPECT_EQ(ring.progressLayer->strokeEnd, 0);
  EXPECT_EQ(ring.progressLayer->lineWidth, 5);
  EXPECT_EQ(ring.progressLayer->strokeColor, UIColor::lightGrayColor());
  EXPECT_EQ(ring.progressLayer->fillColor, UIColor::clearColor());
}

}  // namespace
}  // namespace dvz::apptest
