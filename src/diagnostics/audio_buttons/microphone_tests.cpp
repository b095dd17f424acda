// Microphone, Microphone Rear and Microphone Secondary: one flow, told by a row per test. Each
// selects its microphone by data source, records it for 1100 ms while the test tone plays on the
// loudspeaker, plays the recording back and asks the operator.
#include <functional>

#include "core/screen_constants.h"
#include "core/device_model.h"
#include "core/main_skip_button.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/audio_errors.h"
#include "diagnostics/audio_buttons/microphone_view.h"
#include "platform/foundation/console.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_recorder.h"
#include "platform/media/audio_session.h"
#include "platform/ui/nib.h"
#include "platform/ui/uikit.h"

namespace dvz {

// One row of settings per test. The delayed steps keep a pointer to the row, so a row has to
// outlive the test, as the namespace constants below do.
struct ViewController::MicrophoneVariant {
  const char* name;   // messages, records and the prompt's test name
  const char* title;  // the page's and the prompt's title
  const char* icon;
  const char* extraText;  // after the tap-the-icon text; empty for none
  // When false, the icon is only hidden at the tap and stays in the page.
  bool removesIconAtTap;
  bool checksAvailability;  // the models without this microphone report "NA"
  bool printsSourceNames;
  const char* statusImage;  // of the Denied and NA paths
  bool closesToneSessionAtEnd;  // otherwise the playback step closes it
  const char* promptMessage;
  // The data source names that select this microphone, on an iPad or iPod and on the others.
  std::vector<std::string> tabletSources;
  // For the secondary microphone, an iPad or iPod is searched for "Right" or "Top" and other
  // models for "Front". The names are compared exactly.
  std::vector<std::string> phoneSources;
  // Called both for a tap and directly for a repeat run; the selector string beside it is what the
  // button's target is registered under.
  void (ViewController::*action)(UIButton& sender);
  const char* actionSelector;
};

namespace {

using Variant = ViewController::MicrophoneVariant;

// The rows are filled by position, and the three flags in the middle are easily confused: icon
// removal, availability check, printing of names. This is the row that prints.
const Variant kPrimary = {"Microphone", "Microphone", "microphone", "", false, false, true,
                          "primary_mic_fail", false, "Is microphone working?", {"Front"},
                          {"Bottom"}, &ViewController::buttonActionPrimaryMicrophoneWithSender,
                          "buttonActionPrimaryMicrophoneWithSender:"};
const Variant kRear = {"Microphone Rear", "Microphone (Rear)", "camera_mic",
                       "\n\nDevice should not be in silent mode.", true, true, false,
                       "camera_mic_not_detected", false, "Is rear microphone working?", {"Back"},
                       {"Back"}, &ViewController::buttonActionCameraMicWithSender,
                       "buttonActionCameraMicWithSender:"};
// The row that leaves the tone's session open during playback and closes it in endMicrophoneTest.
const Variant kSecondary = {"Microphone Secondary", "Microphone (Secondary)", "microphone", "",
                            true, false, false, "secondary_mic_fail", true,
                            "Is secondary microphone working?", {"Right", "Top"}, {"Front"},
                            &ViewController::buttonActionSecondaryMicWithSender,
                            "buttonActionSecondaryMicWithSender:"};

// Both delays count from the same moment after the tap: recording ends at 1100 ms and the test at
// 3500 ms, which leaves 2400 ms for the playback.
constexpr auto kPlaybackDelay = milliseconds(1100);
constexpr auto kEndDelay = milliseconds(3500);
constexpr auto kStatusImageTime = seconds(3);

bool modelIsTabletOrPod() {
  const std::string model = modelName();
  return model.find("iPad") != std::string::npos || model.find("iPod") != std::string::npos;
}

bool hasNoRearMicrophone() {
  const std::string model = modelName();
  // The iPhone test is a substring match, so "iPhone 4S" counts too; the iPad has to match as a
  // whole.
  return model.find("iPhone 4") != std::string::npos || model == "iPad 2";
}

void setImage(const std::weak_ptr<UIImageView>& view, const char* name) {
  if (auto v = view.lock()) v->image = UIImage::imageNamed(name);
}

void setHidden(const std::weak_ptr<UILabel>& label, bool hidden) {
  if (auto l = label.lock()) l->hidden = hidden;
}

}  // namespace

void ViewController::startMicrophoneTest() { startMicrophoneVariant(kPrimary); }
void ViewController::startMicrophoneRearTest() { startMicrophoneVariant(kRear); }
void ViewController::startMicrophoneSecondaryTest() { startMicrophoneVariant(kSecondary); }

void ViewController::buttonActionPrimaryMicrophoneWithSender(UIButton& sender) {
  runMicrophoneVariant(kPrimary, sender);
}
void ViewController::buttonActionCameraMicWithSender(UIButton& sender) {
  runMicrophoneVariant(kRear, sender);
}
void ViewController::buttonActionSecondaryMicWithSender(UIButton& sender) {
  runMicrophoneVariant(kSecondary, sender);
}

// Prepares the page and waits for a tap on the icon, whose action leads to runMicrophoneVariant
// with the same row. On a repeat run it calls that action itself.
void ViewController::startMicrophoneVariant(const MicrophoneVariant& variant) {
  // Read before the test touches the volume, so that runMicrophoneVariant can tell whether it has
  // to raise it.
  outputVolumeForMicrophone = AVAudioSession::sharedInstance()->outputVolume();

  const auto page = ManualViewController->view();
  const auto loaded = loadNibNamed(kMicrophoneViewNib, this);
  if (!loaded.empty()) {
    if (auto panel = std::dynamic_pointer_cast<MicrophoneView>(loaded.front())) {
      cutomImageForMicrophone = panel;
    }
  }
  const auto& panel = cutomImageForMicrophone;
  // Taken from the nib's frame before constraints take over, then pinned as width and height; the
  // centre constraints alone would not fix a size.
  const CGSize size = panel->frame.size;
  page->addSubview(panel);
  panel->translatesAutoresizingMaskIntoConstraints = false;
  NSLayoutConstraint::activateConstraints({
      panel->centerXAnchor().constraintEqualToAnchor(page->centerXAnchor()),
      panel->centerYAnchor().constraintEqualToAnchor(page->centerYAnchor()),
      panel->widthAnchor().constraintEqualToConstant(size.width),
      panel->heightAnchor().constraintEqualToConstant(size.height),
  });
  // The panel is placed now but shown only when recording begins, so the Denied and NA paths never
  // reveal it.
  panel->hidden = true;
  setHidden(panel->leftPlayingLabel, true);
  setHidden(panel->rightPlayingLabel, true);

  presentViewController(ManualViewController, true);
  UIApplication::sharedApplication().idleTimerDisabled = true;

  const auto icon = makeIconButton(variant.icon);
  std::weak_ptr<ViewController> weak = self();
  const auto action = variant.action;
  icon->addTarget(weak, variant.actionSelector,
                  [weak, action](const std::shared_ptr<UIButton>& sender) {
                    if (auto runner = weak.lock()) ((*runner).*action)(*sender);
                  });
  // A repeat run starts without a tap and needs neither the instructions nor a skip button. The
  // title is set again by runMicrophoneVariant.
  if (bRetap) {
    (this->*action)(*icon);
    return;
  }
  titlelabelTest->setText(variant.title);
  const std::string extra = variant.extraText;
  discriptionLabel->setAttributedText(*makeTapIconDescription(variant.title, !extra.empty(), extra));
  const auto skip = makeMainSkipButton(icon, variant.name);
  page->addSubview(skip);
  tempUiButton = skip;
}

void ViewController::runMicrophoneVariant(const MicrophoneVariant& variant, UIButton& icon) {
  icon.hidden = true;
  if (variant.removesIconAtTap) icon.removeFromSuperview();
  // With the skip button gone, the operator can't leave the test while its delayed steps are
  // pending.
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }

  const auto page = ManualViewController->view();
  // Captures by reference, which is fine while it is called only inside this method. The delayed
  // closures take the returned view and the name by value instead.
  const auto showStatusImage = [&](const char* image) {
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(image));
    view->frame = CGRectMake(screenWidth() / 2 - 50, screenHeight() / 2 - 50, 100, 100);
    page->addSubview(view);
    return view;
  };
  const std::string name = variant.name;
  // Comes before the permission check, so a model without the microphone reports "NA" even when
  // permission is denied too.
  if (variant.checksAvailability && hasNoRearMicrophone()) {
    discriptionLabel->setText(std::string(variant.title) + " is not available.");
    const auto image = showStatusImage(variant.statusImage);
    afterInAttempt(kStatusImageTime, [image, name](ViewController& runner) {
      runner.finishTestWithStatusImage(image, hostMessage(name, "NA"), "M_" + name + "#NA");
    });
    return;
  }
  if (!isMicrophonePermissionGranted()) {
    discriptionLabel->setText("Microphone permission denied.");
    const auto image = showStatusImage(variant.statusImage);
    afterInAttempt(kStatusImageTime, [image, name](ViewController& runner) {
      runner.finishTestWithStatusImage(image, hostMessage(name, "Denied"),
                                       "M_" + name + "#Denied");
    });
    return;
  }

  titlelabelTest->setText(variant.title);
  cutomImageForMicrophone->hidden = false;
  // Adding a view that is already in the page moves it to the front, which puts the title above
  // the panel.
  page->addSubview(titlelabelTest);
  // An unknown volume counts as not full: a missing value or 0.5 leads to a change, exactly 1.0
  // does not.
  if (!outputVolumeForMicrophone || *outputVolumeForMicrophone != 1.0f) setSystemVolume(1.0f);

  const auto inputs = AVAudioSession::sharedInstance()->availableInputs();
  const auto& wanted = modelIsTabletOrPod() ? variant.tabletSources : variant.phoneSources;
  // The list of inputs and the port's list of data sources may both be missing, and only the first
  // port is searched. Without a match nothing is recorded, and the delayed steps below still run.
  if (inputs && !inputs->empty()) {
    const auto& port = inputs->front();
    if (const auto& sources = port->dataSources()) {
      for (const auto& source : *sources) {
        if (variant.printsSourceNames) Console::print(source->dataSourceName());
        if (std::find(wanted.begin(), wanted.end(), source->dataSourceName()) == wanted.end()) {
          continue;
        }
        NSErrorPtr error;
        // A refused choice is printed and does not end the test. The choice is made before
        // recording starts, so that the recording comes from the wanted microphone, and the tone
        // follows so that there is a sound to pick up.
        if (!port->setPreferredDataSource(source, &error)) printAudioError(error);
        startMicRecording();
        playMicTestTone();
        setHidden(cutomImageForMicrophone->leftPlayingLabel, false);
        // The left picture stands for recording and the right one for playback; playMicRecording
        // swaps them.
        setImage(cutomImageForMicrophone->leftVolumeImageView, "microphoneOnImage");
        setImage(cutomImageForMicrophone->rightVolumeImageView, "microphoneOffImage");
      }
    }
  }
  // Scheduled whatever the device offered, so that the test always reaches its prompt.
  const Variant* row = &variant;
  afterInAttempt(kPlaybackDelay, [row](ViewController& runner) { runner.playMicRecording(*row); });
  afterInAttempt(kEndDelay, [row](ViewController& runner) { runner.endMicrophoneTest(*row); });
}

// Second step, 1100 ms after the first. The recorder is stopped before the playback is started,
// and the panel changes from recording to playing.
void ViewController::playMicRecording(const MicrophoneVariant& variant) {
  if (Audiorecorder) Audiorecorder->stop();
  setImage(cutomImageForMicrophone->leftVolumeImageView, "microphoneOffImage");
  NSErrorPtr error;
  // Closes the tone's session only for the rows that do so at this point, and only if there is
  // one; a failure is printed and the playback goes on.
  if (!variant.closesToneSessionAtEnd && loudspeakerAudioSession1 &&
      !loudspeakerAudioSession1->setActive(false, &error)) {
    printAudioError(error);
  }

  playThisAttemptsRecording();

  setImage(cutomImageForMicrophone->leftVolumeImageView, "microphoneOffImage");
  setImage(cutomImageForMicrophone->rightVolumeImageView, "microphoneOnImage");
  setHidden(cutomImageForMicrophone->rightPlayingLabel, false);
  setHidden(cutomImageForMicrophone->leftPlayingLabel, true);
}

// Last step: stops the player, closes what is still open, removes the panel and asks the operator.
void ViewController::endMicrophoneTest(const MicrophoneVariant& variant) {
  if (audioplayer) audioplayer->stop();
  NSErrorPtr error;
  // The tone's session is closed only after the first one has closed without error, so at most one
  // error is printed here.
  if (!Audiosession->setActive(false, &error)) {
    printAudioError(error);
  } else if (variant.closesToneSessionAtEnd && loudspeakerAudioSession1 &&
             !loudspeakerAudioSession1->setActive(false, &error)) {
    printAudioError(error);
  }
  discriptionLabel->textColor = UIColor::blackColor();
  cutomImageForMicrophone->hidden = true;
  cutomImageForMicrophone->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  // The alert shows the title, such as "Microphone (Rear)", while the result is filed under the
  // name "Microphone Rear".
  presentViewController(makeVerdictAlert(variant.title, variant.promptMessage, variant.name), true);
}

}  // namespace dvz
