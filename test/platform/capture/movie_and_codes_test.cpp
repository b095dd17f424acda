// The capture services added for video and codes: the torch and its lock, the movie-file output
// writing a real MP4 of what the camera sees and the microphone hears, the metadata output reading
// the QR codes held up to the camera, and the player that plays the movie back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/capture/camera_scene.h"
#include "platform/capture/capture_hardware.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/metadata_output.h"
#include "platform/capture/movie_file_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/capture/qr_code.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/console.h"
#include "platform/foundation/disk_hardware.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_session.h"
#include "platform/media/player.h"
#include "platform/media/player_hardware.h"
#include "platform/media/video_file.h"
#include "platform/services/services_fixture.h"
#include "support/tone_analysis.h"

namespace dvz {
namespace {

using apptest::toneAmplitude;

// The fixture is the delegate of both outputs: their callbacks append to finished and reports, and
// the tests read those after moving queue_ on. A recording test builds a running session with
// sessionWith, starts the output with self() as delegate, advances the time, then ends the
// recording by stopping the session or removing the output. The delegate is told in a later task,
// so the queue must run once more before finished is read and the file at path is opened.
class MovieAndCodesTest : public ServicesTest,
                          public AVCaptureFileOutputRecordingDelegate,
                          public AVCaptureMetadataOutputObjectsDelegate {
 protected:
  MovieAndCodesTest() {
    // Camera and microphone are both allowed before a test body runs, so the inputs made in
    // sessionWith are not held up by a permission.
    cameras().cameraStatus = AVAuthorizationStatus::Authorized;
    simulatedHardware<AudioHardware>().recordPermission = AVAudioSessionRecordPermission::Granted;
    // Named after the running test, so two tests do not write to the same movie.
    path = testing::TempDir() + "/" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + ".mp4";
    // A recording refuses a file that already exists, so a leftover from an earlier run would make
    // it fail.
    std::filesystem::remove(path);
  }
  ~MovieAndCodesTest() override { std::filesystem::remove(path); }

  CaptureHardware& cameras() { return simulatedHardware<CaptureHardware>(); }
  void advanceMs(std::int64_t ms) { queue_.advance(milliseconds(ms)); }

  // A session with `camera` (and the microphone when asked) and `output`, running.
  std::shared_ptr<AVCaptureSession> sessionWith(const std::shared_ptr<AVCaptureOutput>& output,
                                                bool microphone,
                                                const AVMediaType& cameraMedia = AVMediaTypeVideo) {
    auto session = std::make_shared<AVCaptureSession>();
    // The microphone is skipped by its media type, which also affects cameraMedia: passing
    // AVMediaTypeAudio with microphone false skips both entries and leaves a session without
    // inputs, while with microphone true it asks for the audio device twice and for no camera.
    for (const auto& media : {cameraMedia, AVMediaTypeAudio}) {
      if (media == AVMediaTypeAudio && !microphone) continue;
      NSErrorPtr error;
      auto input = AVCaptureDeviceInput::deviceInputWithDevice_error(
          AVCaptureDevice::defaultDeviceWithMediaType(media), &error);
      EXPECT_NE(input, nullptr);
      session->addInput(input);
    }
    session->addOutput(output);
    session->startRunning();
    return session;
  }

  // The delegates' side: what the outputs reported.
  void captureOutput_didFinishRecordingToOutputFileAtURL_fromConnections_error(
      AVCaptureOutput&, const NSURL& url,
      const std::vector<std::shared_ptr<AVCaptureConnection>>& connections,
      const NSErrorPtr& error) override {
    // A missing error becomes an empty string, so success can be compared like any other text.
    finished.push_back({url.path(), connections.size(), error ? error->localizedDescription : ""});
  }
  void captureOutput_didOutputMetadataObjects_fromConnection(
      AVCaptureOutput&, const std::vector<std::shared_ptr<AVMetadataObject>>& objects,
      AVCaptureConnection*) override {
    // Empty lists are kept too: an empty report is how the output says that the codes have gone.
    reports.push_back(objects);
  }
  // The movie the delegate was told of, once told, without an error.
  std::optional<VideoFileContents> recordedMovie() {
    // The delegate's task may still be waiting after the session stops, so it is run before
    // finished is looked at.
    queue_.runUntilIdle();
    EXPECT_EQ(finished.size(), 1u);
    // EXPECT_EQ does not leave the function, and ASSERT_EQ cannot be used in one that returns a
    // value, so this return keeps finished[0] from being read when it is not there.
    if (finished.size() != 1u) return std::nullopt;
    EXPECT_EQ(finished[0].error, "");
    std::string reason;
    auto movie = readVideoFile(path, &reason);
    EXPECT_TRUE(movie) << reason;
    return movie;
  }
  // The outputs hold their delegate weakly; the fixture stands in for its owner while it lives.
  const std::shared_ptr<MovieAndCodesTest>& self() { return self_; }

  // What one end-of-recording callback said. The number of connections is kept, not the
  // connections themselves.
  struct Finished {
    std::string path;
    std::size_t connections;
    std::string error;
  };
  std::vector<Finished> finished;
  std::vector<std::vector<std::shared_ptr<AVMetadataObject>>> reports;
  std::string path;

 private:
  // The deleter does nothing because the test framework owns the fixture; the pointer exists so
  // that weak references can be made from it. Declared last, it is destroyed first, so those
  // references expire before the vectors the callbacks write to.
  std::shared_ptr<MovieAndCodesTest> self_{this, [](MovieAndCodesTest*) {}};
};

// ---------------------------------------------------------------------------------------------
// The torch.

TEST_F(MovieAndCodesTest, ATorchWhoseLockFailsSaysWhyAndStaysAsItIs) {
  auto camera = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
  ASSERT_TRUE(camera->hasTorch());
  NSErrorPtr error;
  ASSERT_TRUE(camera->lockForConfiguration(&error));
  camera->setTorchMode(AVCaptureTorchMode::On);
  // The lock is given back here, so when the next attempt fails no earlier lock is still held that
  // could let the torch be changed.
  camera->unlockForConfiguration();
  EXPECT_EQ(camera->torchMode(), AVCaptureTorchMode::On);

  // Entry 1 is the camera that the default video device stands for; the fault acts on the device
  // object already in hand.
  cameras().cameras[1].torchLockFault = "The torch cannot be configured";
  EXPECT_FALSE(camera->lockForConfiguration(&error));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->localizedDescription, "The torch cannot be configured");
  // Without the lock the change is ignored, and the torch keeps the On set above.
  camera->setTorchMode(AVCaptureTorchMode::Off);
  EXPECT_EQ(camera->torchMode(), AVCaptureTorchMode::On);
  // The other cameras' locks are not affected.
  EXPECT_TRUE(AVCaptureDevice::devices()[0]->lockForConfiguration(&error));
}

// ---------------------------------------------------------------------------------------------
// The movie-file output.

TEST_F(MovieAndCodesTest,
       ARecordingWritesARealMovieOfTheCameraAndTheMicrophoneWhenTheSessionStops) {
  auto output = std::make_shared<AVCaptureMovieFileOutput>();
  auto session = sessionWith(output, true);
  output->startRecordingToOutputFileURL_recordingDelegate(NSURL::fileURLWithPath(path), self());
  EXPECT_TRUE(output->isRecording());
  // The file is there as soon as the recording starts, before any time has passed.
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(
      cameraActivityLines(),
      std::vector<std::string>{"recording " + std::filesystem::path(path).filename().string() +
                               " from Back Camera"});
  // What the loudspeaker plays the microphone hears.
  AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryPlayback);
  NSErrorPtr error;
  auto tone = AVAudioPlayer::initWithContentsOfURL_error(
      *NSBundle::mainBundle().URLForResource_withExtension("MicTest", "mp3"), &error);
  ASSERT_TRUE(tone);
  // One second of silence comes first, then two with the tone, so the recording has a quiet part
  // and a loud part to compare.
  advanceMs(1000);
  tone->play();
  advanceMs(2000);
  session->stopRunning();
  EXPECT_FALSE(output->isRecording());
  EXPECT_TRUE(cameraActivityLines().empty());
  EXPECT_TRUE(finished.empty()) << "the delegate hears of the file in a task of its own";
  queue_.runUntilIdle();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].path, path);
  EXPECT_EQ(finished[0].connections, 2u);
  EXPECT_EQ(finished[0].error, "");

  std::string reason;
  const auto movie = readVideoFile(path, &reason);
  ASSERT_TRUE(movie) << reason;
  // 1000 ms + 2000 ms were recorded, so exactly three seconds' worth of frames is expected.
  EXPECT_EQ(movie->frameCount, 3 * kMovieFramesPerSecond);
  EXPECT_TRUE(movie->hasSound);
  // The test card's bars, left to right, as the encoder keeps them.
  for (std::size_t bar = 0; bar < testCardBars().size(); ++bar) {
    SCOPED_TRACE("bar " + std::to_string(bar));
    // The middle of an 80-pixel bar: bar 2 is read at x = 200. Video coding smears colours near
    // the edges and shifts them slightly elsewhere, hence the distance from the edges and the
    // tolerance of 40.
    const std::uint8_t* seen = movie->firstFrame.pixel(static_cast<int>(bar) * 80 + 40, 60);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(seen[c], testCardBars()[bar][static_cast<std::size_t>(c)], 40);
  }
  // Reads the sound track out of the same MP4. Its length may differ a little from three seconds,
  // since compressed sound is stored in whole packets.
  const auto sound = readAudioFile(path, 44100, &reason);
  ASSERT_TRUE(sound) << reason;
  EXPECT_NEAR(sound->durationSeconds(), 3.0, 0.1);
  // Both windows keep away from the one-second mark where the tone begins, so a small shift in the
  // sound track does not carry the tone into the quiet window.
  EXPECT_LT(toneAmplitude(*sound, 1000, 0.2, 0.9), 0.02);
  EXPECT_GT(toneAmplitude(*sound, 1000, 1.2, 1.8), 0.1);
}

TEST_F(MovieAndCodesTest, ARecordingThatCannotStartWritesNothingAndEndsWithAnError) {
  struct Case {
    const char* label;
    bool running;
    bool camera;
    bool fileThere;
    const char* error;
  };
  // The flags are running, camera and fileThere. Each case spoils one condition and leaves the
  // other two good, so the error can be put down to that one.
  const Case cases[] = {
      {"session_stopped", false, true, false, "Cannot Record"},
      {"no_camera", true, false, false, "No active and enabled video connection"},
      {"file_already_there", true, true, true, "Cannot Record: a file already exists at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one fixture, so the last round's report and file must go before the next one
    // starts.
    finished.clear();
    std::filesystem::remove(path);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // recording is asked for.
    if (c.fileThere) std::ofstream(path) << "an old clip";
    auto output = std::make_shared<AVCaptureMovieFileOutput>();
    auto session = sessionWith(output, true, c.camera ? AVMediaTypeVideo : AVMediaTypeAudio);
    if (!c.running) session->stopRunning();
    output->startRecordingToOutputFileURL_recordingDelegate(NSURL::fileURLWithPath(path), self());
    EXPECT_FALSE(output->isRecording());
    queue_.runUntilIdle();
    ASSERT_EQ(finished.size(), 1u);
    // rfind from position 0 tests for a prefix: the message about an existing file goes on after
    // the text given in the case.
    EXPECT_EQ(finished[0].error.rfind(c.error, 0), 0u) << finished[0].error;
    // A refused start must neither leave a new file nor delete the one that was there; the old
    // clip's text is then read back to show it was not overwritten.
    EXPECT_EQ(std::filesystem::exists(path), c.fileThere);
    if (c.fileThere) {
      std::ifstream in(path);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an old clip");
    }
  }
}

TEST_F(MovieAndCodesTest, TakingTheOutputFromTheSessionEndsTheRecordingWithoutSound) {
  auto output = std::make_shared<AVCaptureMovieFileOutput>();
  auto session = sessionWith(output, false);
  output->startRecordingToOutputFileURL_recordingDelegate(NSURL::fileURLWithPath(path), self());
  advanceMs(1000);
  // The session itself keeps running; removing the output is enough to finish the file, and the
  // delegate gets the usual report without an error.
  session->removeOutput(output);
  const auto movie = recordedMovie();
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->frameCount, kMovieFramesPerSecond);
  EXPECT_FALSE(movie->hasSound);
}

TEST_F(MovieAndCodesTest, AFullDiskEndsARecordingWithTheDiskFullErrorAndLeavesNoFile) {
  struct Case {
    const char* label;
    std::int64_t fullAfterMs;  // from the start; 0: full before it
  };
  // With 0 the start itself is refused. With 3000 three seconds are recorded before the disk
  // fills, and the file must still be gone afterwards.
  const Case cases[] = {{"full_before_the_start", 0}, {"full_while_recording", 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    finished.clear();
    simulatedHardware<DiskHardware>().diskFull = c.fullAfterMs == 0;
    auto output = std::make_shared<AVCaptureMovieFileOutput>();
    auto session = sessionWith(output, true);
    output->startRecordingToOutputFileURL_recordingDelegate(NSURL::fileURLWithPath(path), self());
    EXPECT_EQ(output->isRecording(), c.fullAfterMs > 0);
    if (c.fullAfterMs > 0) {
      advanceMs(c.fullAfterMs);
      simulatedHardware<DiskHardware>().diskFull = true;
      // Gives the writer time to run into the full disk. The stop that follows must not lead to a
      // second report, which the count of one below checks.
      advanceMs(2000);
      session->stopRunning();
    }
    queue_.runUntilIdle();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].error,
              "Cannot Record: there is not enough available space to continue the file writing");
    EXPECT_FALSE(std::filesystem::exists(path));
    simulatedHardware<DiskHardware>().diskFull = false;
  }
  // Two cases but one entry: the start refused on a full disk is not logged as a recording, and
  // the one that broke off is logged as not written.
  ASSERT_EQ(cameras().movieRecordings.size(), 1u);
  EXPECT_FALSE(cameras().movieRecordings[0].written);
}

TEST_F(MovieAndCodesTest, EachFrameIsWhatTheCameraSawWhenItCameAndReachesTheFileBeforeTheEnd) {
  auto output = std::make_shared<AVCaptureMovieFileOutput>();
  auto session = sessionWith(output, false);
  // Held up before the start and taken away after one second, so the first frame shows the code
  // and the last does not. If the frames were drawn when the recording ends, the code would be
  // missing from the first one too.
  cameras().heldUp = qrCodePicture("first second");
  output->startRecordingToOutputFileURL_recordingDelegate(NSURL::fileURLWithPath(path), self());
  advanceMs(1000);
  cameras().heldUp.reset();
  advanceMs(7000);
  // Eight seconds of frames are more than the writer's buffer holds: they are in the file already.
  EXPECT_GT(std::filesystem::file_size(path), 128u * 1024u);
  // The size was checked before this stop, so the bytes counted there were not written by
  // finishing the file.
  session->stopRunning();
  const auto movie = recordedMovie();
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->frameCount, 8 * kMovieFramesPerSecond);
  const auto first = readCodes(movie->firstFrame);
  ASSERT_EQ(first.size(), 1u);
  // The text of a code is optional, so the expected value is wrapped to compare like with like.
  EXPECT_EQ(first[0].text, std::optional<std::string>("first second"));
  EXPECT_TRUE(readCodes(movie->lastFrame).empty());
}

// ---------------------------------------------------------------------------------------------
// The player.

TEST_F(MovieAndCodesTest,
       ThePlayerPlaysARecordedMovieToItsEndOrUntilPausedAndCannotPlayOtherFiles) {
  auto output = std::make_shared<AVCaptureMovieFileOutput>();
  auto session = sessionWith(output, true);
  output->startRecordingToOutputFileURL_recordingDelegate(NSURL::fileURLWithPath(path), self());
  advanceMs(2000);
  session->stopRunning();

  auto player = AVPlayer::player();
  auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
  EXPECT_EQ(layer->renderLine(), "(no video)");
  auto item = AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(path));
  ASSERT_EQ(item->status(), AVPlayerItemStatus::ReadyToPlay);
  EXPECT_EQ(item->frameCount(), 2 * kMovieFramesPerSecond);
  EXPECT_NEAR(item->durationSeconds(), 2.0, 0.1);
  player->replaceCurrentItemWithPlayerItem(item);
  const std::string name = std::filesystem::path(path).filename().string();
  // Giving the player an item does not start it; the layer shows it as paused until play is
  // called.
  EXPECT_EQ(layer->renderLine(), "(video: " + name + " paused)");
  player->play();
  EXPECT_EQ(player->rate(), 1.0f);
  EXPECT_EQ(layer->renderLine(), "(video: " + name + " playing)");
  EXPECT_EQ(videoActivityLines(), std::vector<std::string>{"playing " + name});
  // The item's length may be up to 0.1 s more than two seconds, so 100 ms extra is allowed for the
  // end to be reached. The rate then falls back to 0 without a call to pause.
  advanceMs(2100);
  EXPECT_EQ(player->rate(), 0.0f);
  EXPECT_TRUE(videoActivityLines().empty());

  // The first playback ran to its end, so the item is put in again before the second, which is
  // paused half a second in.
  player->replaceCurrentItemWithPlayerItem(item);
  player->play();
  advanceMs(500);
  player->pause();
  EXPECT_TRUE(videoActivityLines().empty());
  const auto& log = simulatedHardware<PlayerHardware>().playbacks;
  ASSERT_EQ(log.size(), 2u);
  // pause closes the log entry, so it spans the 500 ms that were played, not the movie's two
  // seconds.
  EXPECT_EQ(log[1].end - log[1].start, milliseconds(500));

  // Two ways to fail: a file that does not exist, and one that exists but holds plain text.
  for (const std::string& other : {testing::TempDir() + "/no such movie.mp4", path + ".txt"}) {
    SCOPED_TRACE(other);
    std::ofstream(path + ".txt") << "not a movie";
    auto broken = AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(other));
    EXPECT_EQ(broken->status(), AVPlayerItemStatus::Failed);
    ASSERT_NE(broken->error(), nullptr);
    player->replaceCurrentItemWithPlayerItem(broken);
    // play on a failed item is accepted but has no effect: the rate stays 0 and the layer says why
    // nothing is shown.
    player->play();
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_NE(layer->renderLine().find("cannot be played"), std::string::npos);
  }
  // The fixture's destructor removes path but not this second file.
  std::filesystem::remove(path + ".txt");
}

// ---------------------------------------------------------------------------------------------
// QR codes and the metadata output.

TEST_F(MovieAndCodesTest, CodesHeldUpToTheCameraAreReadBackWithTheirText) {
  // One character, punctuation, text outside ASCII, and a length that needs a much denser code,
  // whose modules are therefore smaller on the card.
  for (const std::string& text : std::vector<std::string>{"A", "https://example.com/autofocus?x=1",
                                                          "Grüße, 東京", std::string(300, 'q')}) {
    SCOPED_TRACE(text);
    const auto picture = qrCodePicture(text);
    ASSERT_TRUE(picture);
    TestCard card;
    card.cameraName = "Back Camera";
    card.position = "back";
    // The card keeps a pointer into picture, which must stay alive until the card has been drawn.
    card.heldUp = &*picture;
    const auto codes = readCodes(drawTestCard(card));
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].kind, "QR-Code");
    EXPECT_EQ(codes[0].text, text);
    // Around the middle of the bars.
    EXPECT_NEAR(codes[0].left + codes[0].width / 2.0, kCameraFrameWidth / 2.0, 10);
    EXPECT_NEAR(codes[0].top + codes[0].height / 2.0, kTestCardBarsHeight / 2.0, 10);
  }
  // The largest QR code holds 7089 digits and fewer characters of other kinds, so 8000 cannot fit.
  // Empty text gives no picture either.
  EXPECT_FALSE(qrCodePicture(std::string(8000, 'x')));
  EXPECT_FALSE(qrCodePicture(""));
  // A card without a code, or with a picture that is no code, has nothing to read.
  TestCard plain;
  EXPECT_TRUE(readCodes(drawTestCard(plain)).empty());
  // 21 modules a side is the size of the smallest QR code, but with every module the same there
  // are no finder patterns to recognise.
  HeldUpPicture noise{21, std::vector<std::uint8_t>(21 * 21, 0)};
  plain.heldUp = &noise;
  EXPECT_TRUE(readCodes(drawTestCard(plain)).empty());
}

TEST_F(MovieAndCodesTest, TheMetadataOutputReportsCodesWhileTheyAreSeenAndOnceWhenTheyGo) {
  auto reader = std::make_shared<AVCaptureMetadataOutput>();
  auto session = sessionWith(reader, false);
  reader->setMetadataObjectsDelegate_queue(self(), queue_);
  reader->setMetadataObjectTypes({AVMetadataObjectTypeQRCode});
  advanceMs(1000);
  EXPECT_TRUE(reports.empty()) << "nothing to report while nothing is held up";

  cameras().heldUp = qrCodePicture("hello");
  // The camera is looked at every 200 ms. The code appears at 1000 ms, so nothing is reported by
  // 1199 and the first report comes at 1200.
  advanceMs(199);
  EXPECT_TRUE(reports.empty());
  advanceMs(1);
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(reports[0].size(), 1u);
  // Reports carry the base type; the text is on the machine-readable kind, so the cast must
  // succeed before it can be read.
  auto code = std::dynamic_pointer_cast<AVMetadataMachineReadableCodeObject>(reports[0][0]);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->type(), AVMetadataObjectTypeQRCode);
  EXPECT_EQ(code->stringValue(), "hello");
  // Bounds are fractions of the picture, not pixels: 0.5 is the middle. In the 320-wide preview
  // below, the same point comes out at about 160.
  EXPECT_NEAR(code->bounds().midX(), 0.5, 0.03);
  EXPECT_GT(code->bounds().width(), 0.2);
  // The preview layer puts it into its own coordinates.
  auto preview = AVCaptureVideoPreviewLayer::layerWithSession(session);
  preview->frame = CGRectMake(0, 0, 320, 480);
  const auto seen = preview->transformedMetadataObjectForMetadataObject(code);
  EXPECT_NEAR(seen->bounds().midX(), 160, 10);
  EXPECT_EQ(std::dynamic_pointer_cast<AVMetadataMachineReadableCodeObject>(seen)->stringValue(),
            "hello");

  // Looks at 1400 and 1600 ms add two reports to the first, making three.
  advanceMs(400);
  EXPECT_EQ(reports.size(), 3u) << "each look that sees the code reports it";
  cameras().heldUp.reset();
  // The look at 1800 ms finds the code gone and sends one empty report. The five looks in the next
  // second find nothing new and stay silent.
  advanceMs(200);
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_TRUE(reports[3].empty());
  advanceMs(1000);
  EXPECT_EQ(reports.size(), 4u);

  // A stopped session looks no more.
  cameras().heldUp = qrCodePicture("hello");
  // The code is held up again before the stop, so a look in the second that follows would have
  // added to the count.
  session->stopRunning();
  advanceMs(1000);
  EXPECT_EQ(reports.size(), 4u);
}

TEST_F(MovieAndCodesTest, WithoutACameraNoTypeIsOfferedAndAskingForOneIsRefused) {
  auto reader = std::make_shared<AVCaptureMetadataOutput>();
  // Audio as the camera medium and no microphone: this session runs without inputs.
  auto session = sessionWith(reader, false, AVMediaTypeAudio);
  reader->setMetadataObjectsDelegate_queue(self(), queue_);
  EXPECT_TRUE(reader->availableMetadataObjectTypes().empty());
  Console::setRecording(true);
  // Cleared just before the request, so the single line counted below comes from the refusal.
  Console::clear();
  reader->setMetadataObjectTypes({AVMetadataObjectTypeQRCode});
  EXPECT_TRUE(reader->metadataObjectTypes().empty());
  EXPECT_EQ(Console::lines().size(), 1u);
  cameras().heldUp = qrCodePicture("hello");
  advanceMs(1000);
  EXPECT_TRUE(reports.empty());
  // Types it was not asked for are not reported either.
  auto withCamera = std::make_shared<AVCaptureMetadataOutput>();
  auto other = sessionWith(withCamera, false);
  withCamera->setMetadataObjectsDelegate_queue(self(), queue_);
  // The QR code from above is still held up and this session has a camera, but the request names
  // just EAN-13, so the code it sees must not be reported.
  withCamera->setMetadataObjectTypes({AVMetadataObjectTypeEAN13Code});
  advanceMs(1000);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace dvz
