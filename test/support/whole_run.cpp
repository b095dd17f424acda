/*
 * Runs the application from launch to end in this process, with a station in a child process, and
 * gathers what came of it. runWholeList() installs a main queue and a simulated device, resets the
 * platform before and after the run, and takes its results in between. whatIsLeftBehind() asks
 * process-wide objects, so it tells of whatever queue, device and runner are current when it is
 * called.
 */
#include "support/whole_run.h"

#include <memory>
#include <sstream>

#include "app/application.h"
#include "core/run_state.h"
#include "core/settings.h"
#include "core/view_controller.h"
#include "platform/capture/capture_hardware.h"
#include "platform/capture/capture_session.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/background_queue.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_session.h"
#include "platform/media/player_hardware.h"
#include "platform/media/system_sound_hardware.h"
#include "platform/radios/central_manager.h"
#include "platform/ui/uikit.h"
#include "sim/simulator.h"
#include "support/platform_reset.h"
#include "support/station.h"

namespace dvz {
namespace {

// The application-state notifications every runner observes from its start to its end.
const std::string* const kLifelongNotifications[] = {
    &UIApplicationDidEnterBackgroundNotification, &UIApplicationWillEnterForegroundNotification,
    &UIApplicationWillResignActiveNotification, &UIApplicationDidBecomeActiveNotification};

// Adds a line for each kind of thing still tied to `runner`, with `who` in front. A runner that is
// both the window's root and the shared one is told of under both names.
void describeRunner(const std::string& who, const ViewController& runner,
                    std::vector<std::string>& lines) {
  for (const std::string& selector : MainQueue::main().pendingSelectors(&runner)) {
    lines.push_back(who + ": delayed selector " + selector);
  }
  auto& centre = NSNotificationCenter::defaultCenter();
  std::size_t lifelong = 0;
  for (const std::string* name : kLifelongNotifications) {
    // Counts the application-state observers that are there instead of taking four for granted, so
    // a runner that has none is judged rightly too.
    lifelong += centre.observerCount(&runner, *name);
  }
  const std::size_t observers = centre.observerCount(&runner);
  // The total covers all names. With four application-state observers and one for another name it
  // is 5 against 4, and the line tells of 1.
  if (observers != lifelong) {
    lines.push_back(who + ": " + std::to_string(observers - lifelong) +
                    " notification observer(s) beyond the application-state ones");
  }
  if (runner.bluetoothManager && runner.bluetoothManager->isScanning()) {
    lines.push_back(who + ": Bluetooth scan under way");
  }
  if (const std::size_t kvo = AVAudioSession::sharedInstance()->observerCount(&runner)) {
    lines.push_back(who + ": " + std::to_string(kvo) + " observer(s) of the shared audio session");
  }
}

}  // namespace

// Changes nothing it looks at, and gives an empty list when nothing is left. It has to run before
// a platform reset, which would clear away what it looks for.
std::vector<std::string> whatIsLeftBehind() {
  std::vector<std::string> lines;
  MainQueue& queue = MainQueue::main();
  if (const std::size_t tasks = queue.pendingTasks()) {
    TimePoint due{};
    queue.nextDue(&due);
    // Measured on the queue's own clock, so on a virtual clock these are virtual milliseconds.
    lines.push_back(std::to_string(tasks) + " main-queue task(s), the first due in " +
                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(due - queue.now())
                                       .count()) +
                    " ms");
  }
  if (auto window = UIApplication::sharedApplication().keyWindow()) {
    // A root controller of another type is passed over, as is a missing window.
    if (auto root = std::dynamic_pointer_cast<ViewController>(window->rootViewController())) {
      describeRunner("the runner", *root, lines);
    }
  }
  describeRunner("the shared runner", *sharedViewController(), lines);
  for (const auto& activities : {audioActivityLines(), systemSoundActivityLines(),
                                 cameraActivityLines(), videoActivityLines()}) {
    lines.insert(lines.end(), activities.begin(), activities.end());
  }
  for (const SimulatedCamera& camera : simulatedHardware<CaptureHardware>().cameras) {
    if (camera.torchMode != AVCaptureTorchMode::Off) lines.push_back("the torch is on");
  }
  if (const std::size_t sessions = AVCaptureSession::runningSessions()) {
    lines.push_back(std::to_string(sessions) + " capture session(s) running");
  }
  const BackgroundQueue& background = BackgroundQueue::global();
  // A busy worker is told of once, as busy; the idle line is for a thread that is up with nothing
  // to do.
  if (background.busy()) {
    lines.push_back("background work under way");
  } else if (background.hasWorker()) {
    lines.push_back("the background worker thread is up, idle");
  }
  return lines;
}

// The queue and the device are locals installed for the whole process, so they must be uninstalled
// before this returns. Both are in place before the first reset and the profile, which therefore
// meet the new ones.
WholeRun runWholeList(const DeviceProfile& profile, const std::string& list,
                      const std::vector<OperatorCommand>& script) {
  WholeRun run;
  MainQueue queue(std::make_unique<VirtualClock>(stationPatience()));
  MainQueue::install(&queue);
  SimulatedDevice device;
  SimulatedDevice::install(&device);
  resetPlatformAndApplication();
  applyProfile(profile);
  // Chosen for this run and read again for the station below, so both ends use the same port.
  appSettings().hostLinkPort = freeLoopbackPort();
  {
    // The station is up before the device and hears of it once it listens, as a desktop station
    // does.
    StationProcess station;
    station.startHeld(appSettings().hostLinkPort, list);
    std::ostringstream console;
    {
      // Writes to `console`, which is therefore declared outside this block. The simulator is gone
      // before the console and the leftovers are read, so what its destructor does counts in both.
      Simulator simulator(SimulatorSetup{script, -1, &console});
      const TimePoint start = queue.now();
      const WallTime began = WallClock::now();
      run.status = simulator.run([&] {
        launchApplication();
        station.go();
      });
      // Both clocks are read just around run(): starting the station and clearing up count in
      // neither time.
      run.realTime = std::chrono::duration_cast<Duration>(WallClock::now() - began);
      run.virtualTime = queue.now() - start;
    }
    run.console = console.str();
    run.records = sharedViewController()->TestResult;
    // Taken here, with the simulator gone but the platform not yet reset.
    run.leftBehind = whatIsLeftBehind();
    for (const MovieRecording& movie : simulatedHardware<CaptureHardware>().movieRecordings) {
      if (movie.written) run.movies.push_back({movie.frames, movie.withSound});
    }
    for (const AudioRecording& recording : simulatedHardware<AudioHardware>().recordings) {
      // A recording without an end has no length to give. One from 2 s to 5.5 s adds 3.5.
      if (recording.written && recording.end) {
        run.soundRecordingSeconds.push_back(
            std::chrono::duration<double>(*recording.end - recording.start).count());
      }
    }
    resetPlatformAndApplication();  // closes the link, as the process's end would
    // The station ends when the device closes the link, so finish() comes after the reset; before
    // it, the wait could use up its whole 10 s.
    run.station = station.finish(milliseconds(10'000));
  }
  // Done while the queue and the device are still installed; they are then taken out in the
  // reverse of the order they went in.
  resetPlatformAndApplication();
  SimulatedDevice::install(nullptr);
  MainQueue::install(nullptr);
  return run;
}

}  // namespace dvz
