/*
 * Launches the app with a test list, steps its virtual-time queue and turns what the
 * automatic-tests screen does into times and events that tests can compare. startList() has to
 * come first, since it fills the runner, screen, station and load time that the other helpers
 * read; useModel() belongs before it. Times count from the scheduler, 500 ms after the screen has
 * loaded, so 900 means 1400 ms after loading.
 */
#include "automatic_fixture.h"
#include "core/view_controller.h"

#include <algorithm>

#include "core/pt_manager.h"
#include "core/screen_constants.h"

namespace dvz::apptest {

void PrintTo(const PhaseEvent& event, std::ostream* os) {
  *os << event.ms << " ms: " << event.what;
}

void AutomaticPhaseTest::useModel(const std::string& machine) {
  currentDeviceInfo().machine = machine;
  resetDeviceConstantsForTesting();
}

std::shared_ptr<AutomaticTestViewController> AutomaticPhaseTest::startList(
    const std::string& list, bool withStation) {
  // The list is in hand at launch, so the start-up chain (progress, permission prompts) hands it
  // to the runner by itself, as it does when the station has sent it early.
  receivedTestList() = list;
  launch();
  runner = rootRunner();
  if (!runner) {
    ADD_FAILURE() << "no runner on screen after launch";
    return nullptr;
  }
  // The station connects before time runs on to the screen, so it is there when the first test
  // reports.
  if (withStation && !(station = connectStation())) {
    ADD_FAILURE() << "no station could connect";
    return nullptr;
  }
  // The runner presents the screen after its indicator; the screen loads as it is presented.
  for (int i = 0; i < 1000 && !screen; ++i) {
    // Stops when the queue is empty; the bound of 1000 tasks keeps a repeating timer from looping
    // here forever. Another kind of presented controller casts to null, and the search goes on.
    if (!queue_.advanceToNext()) break;
    screen = std::dynamic_pointer_cast<AutomaticTestViewController>(
        runner->presentedViewController());
  }
  if (!screen || !screen->isViewLoaded()) {
    ADD_FAILURE() << "the automatic-tests screen never came";
    return nullptr;
  }
  loadedAt = queue_.now();
  return screen;
}

std::int64_t AutomaticPhaseTest::sinceSchedulerMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(queue_.now() - loadedAt).count() -
         kSchedulerAfterLoadMs;
}

void AutomaticPhaseTest::runToSchedulerMs(std::int64_t ms) {
  // A time already reached gives zero or less and does nothing.
  const std::int64_t delta = ms - sinceSchedulerMs();
  if (delta > 0) advanceMs(delta);
}

std::vector<PhaseEvent> AutomaticPhaseTest::runTimeline(std::int64_t untilMs) {
  std::vector<PhaseEvent> events;
  std::vector<std::string> shownResults(screen->testView.size());
  // The starting texts are the baseline, so only later changes become events.
  for (std::size_t i = 0; i < shownResults.size(); ++i) shownResults[i] = resultText(long(i));
  std::size_t recordCount = records().size();
  bool shown = screenShown();

  TimePoint next;
  // Looks at the next due time before running the task, so a task due exactly at `untilMs` still
  // counts and a later one stays queued.
  while (queue_.nextDue(&next) && next - loadedAt <= milliseconds(kSchedulerAfterLoadMs + untilMs)) {
    queue_.advanceToNext();
    const std::int64_t at = sinceSchedulerMs();
    for (std::size_t i = 0; i < shownResults.size(); ++i) {
      const std::string text = resultText(long(i));
      if (text == shownResults[i]) continue;
      shownResults[i] = text;
      events.push_back(
          {at, screen->rowName(long(i)) + ": " + text});
    }
    for (; recordCount < records().size(); ++recordCount) {
      events.push_back({at, "record " + records()[recordCount]});
    }
    if (shown && !screenShown()) {
      // The flags are read right at the dismissal, because the runner clears them when it takes
      // over.
      auto flags = sharedAutomaticTestViewController();
      events.push_back({at, flags->bPerformManualTest ? "dismissed, manual tests follow"
                            : flags->bSkipManualTest  ? "dismissed, no manual test"
                                                      : "dismissed without a hand-back flag"});
    }
    shown = screenShown();
  }
  // The last task may have been earlier than `untilMs`; this brings the clock to it.
  runToSchedulerMs(untilMs);
  // Sorts by time, then text, so expected events must be sorted the same way before comparing.
  std::sort(events.begin(), events.end());
  return events;
}

std::optional<std::int64_t> AutomaticPhaseTest::runUntilClosed(std::int64_t limitMs) {
  TimePoint next;
  // Ends at the dismissal, at the limit or with an empty queue; the last two return no time.
  while (screenShown() && queue_.nextDue(&next) &&
         next - loadedAt <= milliseconds(kSchedulerAfterLoadMs + limitMs)) {
    queue_.advanceToNext();
  }
  if (screenShown()) return std::nullopt;
  return sinceSchedulerMs();
}

std::string AutomaticPhaseTest::resultText(long row) const {
  // A row without a result yet reads as empty text; a row outside the list makes at() throw.
  const AutomaticRowResult* result = screen->testView.at(std::size_t(row)).result;
  return result ? result->text : "";
}

UIColor AutomaticPhaseTest::resultColour(long row) const {
  const AutomaticRowResult* result = screen->testView.at(std::size_t(row)).result;
  return result ? result->colour : UIColor::blackColor();
}

const std::vector<std::string>& AutomaticPhaseTest::records() const {
  return sharedViewController()->TestResult;
}

}  // namespace dvz::apptest
