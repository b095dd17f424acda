#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/view_controller.h"
#include "sim/operator_runner.h"
#include "support/app_fixture.h"

namespace dvz {
class UIAlertController;
}  // namespace dvz

namespace dvz::apptest {

// A real manual test run through the runner, on the virtual clock: a station connects and sends
// the list (for example "M_Camera Front#G_Overall Grading#"), the start-up chain runs with the
// device's own answers to the permission prompts, the runner offers "Manual Tests", and the
// operator taps it. From then on the test is on the manual-test page and the test drives it as the
// operator would, with operator commands.
//
// Set the device up (profile values on the SimulatedDevice, the model) before startManual().
class ManualTestFixture : public AppTest {
 protected:
  // Launches, delivers `list` from a station, runs start-up and taps "Manual Tests". False (and a
  // test failure) when the button never comes.
  bool startManual(const std::string& list);
  // The same without tapping "Manual Tests": the runner is on screen, its button offered.
  bool startUntilManualButton(const std::string& list);

  // Runs operator commands (one or more lines of the command language) to their end, time flowing
  // on the virtual clock as they need; a command that fails is a test failure with its reason.
  // `wait` commands give up after their own timeout.
  void op(const std::string& lines);
  // Lets `ms` of virtual time pass.
  void advance(std::int64_t ms) { advanceMs(ms); }
  // The clock that at() counts from starts again now.
  void mark() { mark_ = queue_.now(); }
  // Lets virtual time pass up to `ms` after the mark (a time already past is a test failure).
  void at(std::int64_t ms);

  // The manual-test page, its title and description texts.
  std::shared_ptr<UIViewController> page() const;
  std::string title() const;
  std::string description() const;
  bool pageShown() const;
  // The alert in front, if any.
  std::shared_ptr<UIAlertController> frontAlert() const;
  // The runner's records so far, and those the shared runner carries (automatic, grading).
  const std::vector<std::string>& records() const;
  // Every message the station has received since the last call (a marker sent now ends them).
  std::vector<std::string> messages();
  // The operator's screen as text (what `wait` looks at).
  std::string screen() const;
  // Whether the screen shows the animation of a GIF asset ("(animated image name)").
  bool showsAnimation(const std::string& name) const {
    return screen().find("(animated image " + name + ")") != std::string::npos;
  }

  std::shared_ptr<ViewController> runner;
  std::unique_ptr<Station> station;

 private:
  std::vector<std::string> failures_;
  TimePoint mark_;
};

}  // namespace dvz::apptest
