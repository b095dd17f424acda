// Camera Front Video and Camera Rear Video: the live preview, "Start", five seconds recorded with
// the microphone into "cam_video.mp4", the clip played back, and 10.5 s after the tap "Is front
// camera video working?" (or rear); one flow with two entry points.
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/camera_kit_support.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/movie_file_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/capture/still_image_output.h"
#include "platform/device/device_info.h"
#include "platform/foundation/console.h"
#include "platform/foundation/file_manager.h"
#include "platform/media/audio_session.h"
#include "platform/media/player.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// What sets the two entry points apart. The name goes into the result tokens and host messages,
// pageTitle heads the pages and the final question, and cameraWord completes that question.
struct VideoTest {
  const char* name;
  const char* pageTitle;
  const char* cameraWord;
  AVCaptureDevicePosition position;
  // Travels on the Start button, so that captureVideoWithSender can tell from the tapped button
  // which of the two tests is running.
  long tag;
};

const VideoTest kFrontVideo = {"Camera Front Video", "Camera (Front Video)", "front camera",
                               AVCaptureDevicePosition::Front, 0};
const VideoTest kRearVideo = {"Camera Rear Video", "Camera (Rear Video)", "rear camera",
                              AVCaptureDevicePosition::Back, 1};

// Both kPlaybackAt and kPromptAt count from the tap on Start, not from each other: the recording
// gets 5 s, and the playback gets the remaining 10.5 - 5 = 5.5 s.
constexpr Duration kPlaybackAt = seconds(5);
constexpr Duration kPromptAt = milliseconds(10500);
constexpr Duration kDeactivateAfter = milliseconds(200);
const char* const kVideoFile = "cam_video.mp4";

// Safe area insets exist from iOS 11 on; before that the bottom layout guide gives the same
// distance.
double bottomInset(ViewController& runner) {
  if (systemVersionAtLeast(11)) return runner.view()->safeAreaInsets().bottom;
  return runner.bottomLayoutGuide().length;
}

// A call can fail without filling in its error, so a null pointer is printed as "(null)" instead
// of being dereferenced.
void printError(const NSErrorPtr& error) {
  Console::print(error ? error->localizedDescription : "(null)");
}

// Sets up the page and the session but records nothing: the flow goes on when the operator taps
// Start (captureVideoWithSender) or Skip (skipVideoTestWithSender).
void startVideoTest(ViewController& runner, const VideoTest& test) {
  runner.titlelabelTest->setText(test.pageTitle);
  runner.discriptionLabel->setText("");
  UIApplication::sharedApplication().idleTimerDisabled = true;
  runner.bTap = false;

  const bool camera = runner.bCameraPermission;
  const bool microphone = runner.isMicrophonePermissionGranted();
  // The clip has sound, so both permissions are needed. The message names what is missing: with
  // the camera granted and the microphone refused it is "Microphone permission is denied."
  if (!camera || !microphone) {
    const std::string name = test.name;
    runner.presentCameraDeniedAlert(
        test.pageTitle,
        !camera && !microphone ? "Unable to access camera and microphone"
                               : "Unable to access camera",
        !camera ? (microphone ? "Camera permission is denied."
                              : "Camera and microphone permission is denied.")
                : "Microphone permission is denied.",
        hostMessage(name, "Denied"), "M_" + name + "#Denied");
    // Leaves before the preview page, the buttons and the session exist, so a denied test has none
    // of them to take down.
    return;
  }
  const auto page = runner.showCameraPreviewPage();

  auto skip = runner.makeSkipButton();
  // The layer's name carries the test's name to skipVideoTestWithSender, which builds its result
  // from it and ignores a button whose name is empty.
  skip->layer().name = test.name;
  addRunnerAction(*skip, runner,
                  "skipVideoTestWithSender:", &ViewController::skipVideoTestWithSender);
  page->addSubview(skip);
  // Kept so that captureVideoWithSender, which is handed only the Start button, can take Skip off
  // the page as well.
  runner.tempUiButton = skip;

  auto start = runner.makeCameraActionButton(true);
  start->tag = test.tag;
  addRunnerAction(*start, runner,
                  "captureVideoWithSender:", &ViewController::captureVideoWithSender);
  page->addSubview(start);
  page->bringSubviewToFront(start);

  // Looking a camera up by device type needs iOS 10; older systems go through the legacy setup,
  // which is given the position but no type.
  if (systemVersionAtLeast(10)) {
    runner.setupCameraSession(AVCaptureDeviceTypeBuiltInWideAngleCamera,
                              static_cast<std::int64_t>(test.position), true, test.name);
  } else {
    runner.setupLegacyCameraSession(static_cast<std::int64_t>(test.position), true, test.name);
  }
  // The label joins the page after the session setup and is brought to the front, so nothing added
  // earlier covers it.
  page->addSubview(runner.Countlabelinfo);
  page->bringSubviewToFront(runner.Countlabelinfo);
}

// The badge leaves the page empty and without its colour.
void clearStatusLabel(ViewController& runner) {
  // Both ways out, the verdict and the skip, come through here. The label belongs to the runner
  // and outlives the test, so its text, colour and place on the page are all undone.
  runner.counter = 0;
  runner.Countlabelinfo->setText("");
  runner.Countlabelinfo->hidden = true;
  runner.Countlabelinfo->backgroundColor = std::nullopt;
  runner.Countlabelinfo->removeFromSuperview();
}

// CameraSession must be set. Either input may be null, and is then left out.
void removeVideoInputsAndOutput(ViewController& runner) {
  AVCaptureSession& session = *runner.CameraSession;
  if (runner.captureinput) session.removeInput(runner.captureinput);
  if (runner.input_microphone) session.removeInput(runner.input_microphone);
  session.removeOutput(runner.video_output);
}

}  // namespace

void ViewController::startCameraFrontVideoTest() { startVideoTest(*this, kFrontVideo); }
void ViewController::startCameraRearVideoTest() { startVideoTest(*this, kRearVideo); }

// Runs the test from the tap on Start: recording begins at once, and two delayed steps do the
// rest, playRecordedVideo at 5 s and askVideoVerdict at 10.5 s. Their closures share the player
// and its page, which keeps both alive until the question is asked.
void ViewController::captureVideoWithSender(UIButton& sender) {
  // Only the rear test's tag, 1, selects the rear camera; any other tag reads as the front one.
  const VideoTest& test = sender.tag == kRearVideo.tag ? kRearVideo : kFrontVideo;
  auto playerPage = std::make_shared<UIViewController>();
  auto player = AVPlayer::player();
  auto titleLabel =
      std::make_shared<UILabel>(CGRectMake(0, 0, UIScreen::mainScreen().bounds().width(), 50));
  titleLabel->setText(test.pageTitle);

  // Skip goes away as soon as Start is tapped, so from here on the test ends only through the
  // timed steps.
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  // The page may own the button's last reference. Holding one here keeps the button alive while
  // its own tap handler removes it.
  const auto keep = sender.shared_from_this();
  sender.hidden = true;
  sender.removeFromSuperview();

  // The device never records over a file: a clip left by an earlier run would make this
  // recording fail and be played back as if it were the new one.
  if (outputURL && NSFileManager::defaultManager().fileExistsAtPath(outputURL->path())) {
    NSErrorPtr error;
    if (!NSFileManager::defaultManager().removeItemAtURL_error(*outputURL, &error))
      printError(error);
  }
  // The runner is the delegate, so the end of the recording is reported to
  // captureOutput_didFinishRecordingToOutputFileAtURL_fromConnections_error.
  video_output->startRecordingToOutputFileURL_recordingDelegate(outputURL, self());
  // Only what this attempt records is played back: after a refused recording the file there, if
  // any, is an earlier clip (one that could not be removed).
  const std::shared_ptr<NSURL> clip = video_output->isRecording() ? outputURL : nullptr;
  // Must come before the text is set, because it ends by clearing the label.
  showVideoStatusLabel();
  Countlabelinfo->setText("Recording...");

  const double top = topInset();
  // The player page fills the space between the two insets. On a screen 812 high with insets of 44
  // and 34 it starts at 44 and is 812 - 44 - 34 = 734 high.
  playerPage->view()->frame =
      CGRectMake(0, top, screenWidth(), screenHeight() - top - bottomInset(*this));
  titleLabel->backgroundColor = themeBlue();
  titleLabel->font = UIFont::boldSystemFontOfSize(22);
  titleLabel->textAlignment = NSTextAlignment::Center;
  titleLabel->textColor = UIColor::whiteColor();
  playerPage->view()->addSubview(titleLabel);
  playerPage->view()->bringSubviewToFront(titleLabel);

  // The clip is captured now, so the playback keeps to this attempt's decision, null included,
  // whatever outputURL holds five seconds later.
  afterInAttempt(kPlaybackAt, [playerPage, player, clip](ViewController& runner) {
    runner.playRecordedVideo(playerPage, player, clip);
  });
  const std::string word = test.cameraWord;
  const std::string name = test.name;
  afterInAttempt(kPromptAt, [player, playerPage, titleLabel, word, name](ViewController& runner) {
    runner.askVideoVerdict(player, playerPage, titleLabel, word, name);
  });
}

// Only reports a failure. Playback does not wait for this call; it starts from the timer set in
// captureVideoWithSender.
void ViewController::captureOutput_didFinishRecordingToOutputFileAtURL_fromConnections_error(
    AVCaptureOutput&, const NSURL&, const std::vector<std::shared_ptr<AVCaptureConnection>>&,
    const NSErrorPtr& error) {
  if (error) Console::print(error->localizedDescription);
}

// Sets every property again because clearStatusLabel strips the label between tests. The 125 wide
// badge is centred: on a 375 wide screen it starts at (375 - 125) / 2 = 125.
void ViewController::showVideoStatusLabel() {
  Countlabelinfo->hidden = false;
  Countlabelinfo->frame = CGRectMake((screenWidth() - 125) / 2, topInset() + 52, 125, 30);
  Countlabelinfo->textAlignment = NSTextAlignment::Center;
  Countlabelinfo->numberOfLines = 0;
  Countlabelinfo->backgroundColor = UIColor::lightGrayColor().colorWithAlphaComponent(0.65);
  Countlabelinfo->textColor = UIColor::whiteColor();
  Countlabelinfo->layer().cornerRadius = 8;
  Countlabelinfo->layer().masksToBounds = true;
  Countlabelinfo->setText("");
}

// Turns the screen from recording to playback. The session is stopped and emptied first, then the
// audio session is switched, and only then does the player get its item.
void ViewController::playRecordedVideo(const std::shared_ptr<UIViewController>& playerPage,
                                       const std::shared_ptr<AVPlayer>& player,
                                       const std::shared_ptr<NSURL>& clip) {
  counter = 0;
  Countlabelinfo->setText("");
  // No top inset here, unlike in showVideoStatusLabel: the label is about to move into the player
  // page, which itself starts below that inset, so the badge stays at the same height.
  Countlabelinfo->frame = CGRectMake((screenWidth() - 125) / 2, 52, 125, 30);
  // Stopping the session ends the recording and closes the file.
  CameraSession->stopRunning();
  if (previewlayer) previewlayer->removeFromSuperlayer();
  removeVideoInputsAndOutput(*this);
  NSErrorPtr error;
  // The playback category makes the clip audible even with the ringer switched to silent. A
  // failure is printed and the clip is played all the same.
  if (!AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryPlayback, &error)) {
    printError(error);
  }

  const auto playerView = playerPage->view();
  // The page's view is added by hand and never presented, so askVideoVerdict has to remove it by
  // hand too.
  ManualViewController->view()->addSubview(playerView);
  auto playerLayer = AVPlayerLayer::playerLayerWithPlayer(player);
  // A sublayer is placed in its parent's own coordinates, hence the bounds. The view's frame would
  // push the video down by the top inset a second time.
  playerLayer->frame = playerView->bounds();
  playerLayer->videoGravity = AVLayerVideoGravityResizeAspectFill;
  // Index 0 puts the video beneath the title, which captureVideoWithSender has already added to
  // this view.
  playerView->layer().insertSublayer_atIndex(playerLayer, 0);
  playerView->layoutIfNeeded();

  // Without a clip of this attempt the item cannot be played, as when saving the clip failed.
  playerItem = AVPlayerItem::playerItemWithURL(clip);
  player->replaceCurrentItemWithPlayerItem(playerItem);
  player->play();

  // A view has one parent at a time, so adding the label here also takes it off the camera page.
  playerView->addSubview(Countlabelinfo);
  playerView->bringSubviewToFront(Countlabelinfo);
  Countlabelinfo->hidden = false;
  Countlabelinfo->setText("Playing...");
}

// Cleans up after the playback and asks the operator. The player page and the camera page are
// taken down before the alert is presented on the runner.
void ViewController::askVideoVerdict(const std::shared_ptr<AVPlayer>& player,
                                     const std::shared_ptr<UIViewController>& playerPage,
                                     const std::shared_ptr<UILabel>& titleLabel,
                                     const std::string& cameraWord, const std::string& name) {
  deleteRecordedVideo();
  player->pause();
  std::weak_ptr<ViewController> weak = self();
  // The session is deactivated a little after the pause, since deactivating it while audio is
  // still running fails. The weak reference lets the call lapse if the runner is gone by then.
  MainQueue::main().after(kDeactivateAfter, [weak] {
    if (auto runner = weak.lock()) runner->deactivateVideoAudioSession();
  });
  clearStatusLabel(*this);
  playerPage->view()->removeFromSuperview();
  playerPage->removeFromParentViewController();
  ManualViewController->dismissViewControllerAnimated(true);
  // The label still holds the page title, such as "Camera (Front Video)"; "Camera" stands in if
  // its text is empty.
  const std::string promptTitle = titleLabel->text().empty() ? "Camera" : titleLabel->text();
  presentViewController(makeVerdictAlert(promptTitle, "Is " + cameraWord + " video working?", name),
                        true);
}

void ViewController::deactivateVideoAudioSession() {
  NSErrorPtr error;
  if (!AVAudioSession::sharedInstance()->setActive(false, &error)) {
    Console::print((error ? error->localizedDescription : std::string("(null)")) +
                   "\nvideoAudioSessionError");
  }
}

// A missing file is an expected case, for example after a refused recording. It is printed and
// nothing else happens, and a failed removal is likewise only printed.
void ViewController::deleteRecordedVideo() {
  const auto url = NSURL::fileURLWithPath(NSTemporaryDirectory() + kVideoFile);
  NSFileManager& files = NSFileManager::defaultManager();
  if (!url || !files.fileExistsAtPath(url->path())) {
    Console::print("Video file not found at the specified URL.");
    return;
  }
  NSErrorPtr error;
  if (files.removeItemAtURL_error(*url, &error)) {
    Console::print("Video deleted successfully.");
  } else {
    Console::print("Error deleting video: " +
                   (error ? error->localizedDescription : std::string()));
  }
}

// Undoes what startVideoTest set up and records a skip. It can run only before Start is tapped,
// because Start removes this button.
void ViewController::skipVideoTestWithSender(UIButton& sender) {
  const std::string name = sender.layer().name;
  // The name is tested first, so a button without one leaves the attempt running. Once endAttempt
  // refuses, nothing below runs and no second result is recorded.
  if (name.empty() || !endAttempt()) return;
  const auto keep = sender.shared_from_this();
  if (tempUiButton) tempUiButton->removeFromSuperview();
  sender.removeFromSuperview();
  previewView->removeFromSuperview();
  removeButtons(*ManualViewController->view());

  CameraSession->stopRunning();
  removeDeviceInputs(*CameraSession);
  if (systemVersionAtLeast(10)) {
    removeOutputs(*CameraSession);
  } else {
    // A copy of the list, so that removing outputs from the session does not disturb the loop.
    const auto outputs = CameraSession->outputs();
    for (const auto& output : outputs) {
      // Only still image outputs are taken off here; the movie output goes in
      // removeVideoInputsAndOutput below.
      if (std::dynamic_pointer_cast<AVCaptureStillImageOutput>(output))
        CameraSession->removeOutput(output);
    }
  }
  removeVideoInputsAndOutput(*this);
  if (previewlayer) {
    previewlayer->removeFromSuperlayer();
    previewlayer->hidden = true;
  }

  NSErrorPtr error;
  AVAudioSession& audio = *AVAudioSession::sharedInstance();
  // The session is deactivated only if the category change succeeded, so the one error variable
  // belongs to whichever call failed.
  if (!audio.setCategory(AVAudioSessionCategoryPlayback, &error) ||
      !audio.setActive(false, &error)) {
    printError(error);
  }
  clearStatusLabel(*this);
  ManualViewController->dismissViewControllerAnimated(true);
  // The result is recorded and sent before startNextTest, which comes last because it moves the
  // runner on.
  TestResult.push_back("M_" + name + "#Skip");
  sendMessage(hostMessage(name, "Skip"));
  startNextTest();
}

}  // namespace dvz
