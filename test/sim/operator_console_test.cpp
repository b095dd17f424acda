/*
 * Checks OperatorConsole from both ends: what it writes to a string stream, and what it makes of
 * bytes that arrive on a pipe or a pseudo-terminal. A typed command passes from the console to an
 * OperatorRunner, which acts on the tiny application launched through the base fixture. Reading
 * and the application's reactions happen in turns of the fixture's main queue, so after sending
 * input a test has to run that queue before it looks at the result. Time is virtual, which lets
 * the tests state to the millisecond when a screen appears.
 */
#include "sim/operator_console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/ui/driver.h"
#include "platform/ui/progress_view.h"
#include "sim/device_profile.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A console without a TerminalScreen, writing to a stream the test can empty, and a pipe whose
// write end plays the operator's keyboard.
class OperatorConsoleTest : public SimTest {
 protected:
  OperatorConsoleTest() {
    // With the answer left to the operator, the camera prompt stays up until a test calls
    // PermissionPrompts::answer. The profile is applied before the launch, so it already holds
    // when the application starts.
    applyProfile(parseProfile(R"({"permissions": {"camera": {"answer": "operator"}}})", "p.json"));
    launchTinyApp();
  }
  ~OperatorConsoleTest() override {
    for (int fd : pipe_) {
      if (fd >= 0) ::close(fd);
    }
  }
  void openPipe() { ASSERT_EQ(::pipe(pipe_), 0); }
  void type(const std::string& text) {
    ASSERT_EQ(::write(pipe_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void closeTerminal() {
    ::close(pipe_[1]);
    // The destructor skips negative descriptors, so this mark keeps the write end from being
    // closed a second time.
    pipe_[1] = -1;
  }
  // Returns the text written since the last call and leaves out_ empty. The stream object itself
  // stays in place, so the console goes on writing to the same one.
  std::string taken() { return std::exchange(out_, std::ostringstream()).str(); }

  // out_ and runner_ are handed to console_ when it is built, so they have to be declared before
  // it; they are then also destroyed after it.
  std::ostringstream out_;
  OperatorRunner runner_;
  OperatorConsole console_{out_, runner_};
  int pipe_[2] = {-1, -1};
};

TEST_F(OperatorConsoleTest, TheScreenIsWrittenWhenItsRenderingChangesAndOnlyThen) {
  console_.showScreenIfChanged();
  EXPECT_EQ(taken(),
            "---- screen at 0.000 s ----\n"
            "== simtest.TinyController ==\nHello\n[Press]\n[Ask camera]\n[Confirm]\n"
            "device: brightness 0.50\nsound: volume 0.50, mute switch off\n");
  console_.showScreenIfChanged();
  // The heading carries the time, yet 250 ms passing brings no new screen: the time alone does not
  // count as a change.
  advanceMs(250);
  console_.showScreenIfChanged();
  EXPECT_EQ(taken(), "");
  tapButtonWithTitle("Press");
  // The label changes 500 ms after the tap, so the new screen is stamped 250 + 500 = 750 ms.
  advanceMs(500);
  console_.showScreenIfChanged();
  EXPECT_EQ(taken(),
            "---- screen at 0.750 s ----\n"
            "== simtest.TinyController ==\nPressed\n[Press]\n[Ask camera]\n[Confirm]\n"
            "device: brightness 0.50\nsound: volume 0.50, mute switch off\n");
}

TEST_F(OperatorConsoleTest, APromptShowsAsABoxAndItsAnswerIsNoted) {
  tapButtonWithTitle("Ask camera");
  queue_.runUntilIdle();
  console_.showScreenIfChanged();
  // The title is 45 columns wide when a curly quote counts as one, although it takes three bytes
  // in UTF-8; a space on either side makes the frame 47 wide inside.
  EXPECT_THAT(taken(), HasSubstr("[Confirm]\n"
                                 "device: brightness 0.50\nsound: volume 0.50, mute switch off\n"
                                 "+===============================================+\n"
                                 "| \u201C"
                                 "Devizevivod\u201D Would Like to Access the Camera |\n"
                                 "| [Allow] [Don't Allow]                         |\n"
                                 "+===============================================+\n"));
  PermissionPrompts::answer(false);
  // The answer reaches the application through the queue; only after this run does the label read
  // "Camera denied".
  queue_.runUntilIdle();
  console_.showScreenIfChanged();
  // The comparison is exact, so the note on the answer has to come once and before the new screen.
  EXPECT_EQ(taken(),
            "permission prompt \u201C"
            "Devizevivod\u201D Would Like to Access the Camera: Don't Allow\n"
            "---- screen at 0.000 s ----\n"
            "== simtest.TinyController ==\nCamera denied\n[Press]\n[Ask camera]\n[Confirm]\n"
            "device: brightness 0.50\nsound: volume 0.50, mute switch off\n")
      << "a prompt that goes shows at once";
}

TEST_F(OperatorConsoleTest, ARunningProgressBarShowsOncePerIntervalEveryOtherChangeAtOnce) {
  auto bar = std::make_shared<UIProgressView>(UIProgressViewStyle::Bar);
  bar->frame = CGRectMake(20, 500, 350, 4);
  delegate_->screen->view()->addSubview(bar);
  // This first screen, drawn at 0 ms with the bar still empty, starts the interval that the later
  // steps are measured from; its text is thrown away.
  console_.showScreenIfChanged();
  taken();
  // The changes fall at 60, 120 and 180 ms, all inside the 250 ms interval, so they are held back.
  for (float progress : {0.25f, 0.5f, 0.75f}) {
    advanceMs(60);
    bar->setProgress(progress, false);
    console_.showScreenIfChanged();
  }
  EXPECT_EQ(nowMs(), 180);
  EXPECT_EQ(taken(), "");
  // 180 + 69 = 249 ms, the last millisecond of the interval. The screen then comes at 250 ms from
  // advancing the clock alone, without another call to showScreenIfChanged, and its bar has 0.75 *
  // 20 = 15 marks.
  advanceMs(69);
  EXPECT_EQ(taken(), "");
  advanceMs(1);
  EXPECT_EQ(taken(),
            "---- screen at 0.250 s ----\n== simtest.TinyController ==\nHello\n[Press]\n"
            "[Ask camera]\n[Confirm]\n[###############-----] 0.75\ndevice: brightness 0.50\n"
            "sound: volume 0.50, mute switch off\n")
      << "the latest value";
  advanceMs(1'000);
  EXPECT_EQ(taken(), "") << "nothing changed since";

  // The last screen was drawn at 250 ms and it is now 1250 ms, so the interval is long over and
  // this change of the bar shows directly.
  bar->setProgress(1, false);
  console_.showScreenIfChanged();
  EXPECT_THAT(taken(), HasSubstr("---- screen at 1.250 s ----\n"));
  // Only 10 ms after the bar's screen, well within a new interval: a change outside the bar does
  // not wait for it.
  advanceMs(10);
  delegate_->screen->label->setText("Done");
  console_.showScreenIfChanged();
  EXPECT_THAT(taken(),
              HasSubstr("---- screen at 1.260 s ----\n== simtest.TinyController ==\nDone\n"))
      << "a label shows at once";
  advanceMs(10);
  tapButtonWithTitle("Confirm");
  console_.showScreenIfChanged();
  EXPECT_THAT(taken(), HasSubstr("---- screen at 1.270 s ----\n== simtest.TinyController ==\n"
                                 "Done\n[Press]\n[Ask camera]\n[Confirm]\n[####################] "
                                 "1.00\n+-----------------+\n"))
      << "an alert shows at once";
}

TEST_F(OperatorConsoleTest, TypedLinesBecomeCommandsBadOnesAreReportedAndEndOfInputStopsReading) {
  openPipe();
  console_.startReading(pipe_[0]);
  EXPECT_TRUE(console_.reading());
  type("tap \"Pre");
  queue_.runUntilIdle();
  EXPECT_FALSE(runner_.busy()) << "half a line is no command";
  type("ss\"\ntapp\n\n# nothing\nwait \"Pressed\"\n");
  queue_.runUntilIdle();
  EXPECT_THAT(taken(), StartsWith("terminal:2: unknown command 'tapp' (commands: wait, tap, "));
  // The wait keeps the runner busy until the tap's effect shows, 500 ms later.
  EXPECT_TRUE(runner_.busy());
  advanceMs(500);
  EXPECT_EQ(labelText(), "Pressed");
  EXPECT_FALSE(runner_.busy());

  type("tap \"Confirm\"");  // the last line needs no line feed
  closeTerminal();
  queue_.runUntilIdle();
  EXPECT_FALSE(console_.reading());
  EXPECT_NE(topAlert(), nullptr);
}

// A line is bound: a longer one gets one message quoting its start, the rest of it is dropped as
// it comes (over several reads), and the next line is read as usual. The bound itself is a line.
TEST_F(OperatorConsoleTest, ALineLongerThanTheBoundIsRefusedOnceAndTheNextLineIsRead) {
  const std::size_t bound = OperatorConsole::kLongestLine;
  // The quoted start is 40 characters long, the "#" and 39 of the x's. The bound is spelled out as
  // 65536, so a new value of kLongestLine needs a new text here too.
  const std::string refused = "terminal:1: a line longer than 65536 bytes is refused (it starts \"#" +
                              std::string(39, 'x') + "...\"); the rest of it is dropped\n";
  const std::string next = "terminal:2: unknown command 'tapp' " ;
  struct Case {
    std::size_t length;
    bool refused;
  } const cases[] = {{bound, false}, {bound + 1, true}, {3 * bound + 17, true}};
  // The lengths leave out the line feed: 65536 is accepted, 65537 is refused, and 3 * 65536 + 17 =
  // 196625 makes the console drop far more than it may hold.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // A fresh console for each case starts the line numbers at 1 again.
    OperatorRunner runner;
    std::ostringstream out;
    OperatorConsole console(out, runner);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    console.startReading(fds[0]);
    const std::string line = "#" + std::string(c.length - 1, 'x') + "\ntapp\n";
    // Writer and reader share this thread. Running the queue after every 1000 bytes empties the
    // pipe; writing a long line in one go could fill it and block for ever.
    for (std::size_t at = 0; at < line.size(); at += 1000) {
      const std::string piece = line.substr(at, 1000);
      ASSERT_EQ(::write(fds[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
      queue_.runUntilIdle();
    }
    const std::string said = out.str();
    EXPECT_EQ(said.rfind(refused, 0) == 0, c.refused) << said.substr(0, 200);
    EXPECT_EQ(said.find(next), c.refused ? refused.size() : 0) << said.substr(0, 200);
    EXPECT_LT(said.size(), 1000u) << "nothing more is said";
    // Reading stops before the descriptors are closed, because the next round's pipe may be given
    // the same numbers.
    console.stopReading();
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

TEST_F(OperatorConsoleTest, HelpListsTheCommands) {
  openPipe();
  console_.startReading(pipe_[0]);
  // The blanks around the word are ignored, and help is answered at once without occupying the
  // runner.
  type("  help \n");
  queue_.runUntilIdle();
  const std::string out = taken();
  EXPECT_THAT(out, StartsWith("Operator commands (texts in double quotes; # starts a comment; "
                              "help NAME shows one):\n"));
  EXPECT_THAT(out, HasSubstr("wait \"TEXT\" [MS]"));
  EXPECT_FALSE(runner_.busy());
}

using TerminalConsoleTest = SimTest;

// On a terminal the screen stays in the bottom rows and is drawn again there; the rows above
// scroll for whatever else the terminal shows. The console reads the terminal key by key, so that
// the line being typed shows under the screen, and puts the terminal back when it stops.
TEST_F(TerminalConsoleTest, TheScreenIsDrawnInPlaceWithTheLineBeingTypedBelowIt) {
  launchTinyApp();
  int controller = -1, terminal = -1;
  // What is written to the controller side arrives at the terminal side as if typed on a keyboard.
  ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(::tcgetattr(terminal, &before), 0);
  std::ostringstream out;
  OperatorRunner runner;
  {
    // A terminal of 20 rows and 40 columns: rows 1 to 10 scroll, the screen starts at row 11 and
    // the typed line stands on row 20.
    OperatorConsole console(out, runner, std::make_unique<TerminalScreen>(out, 20, 40));
    console.showScreenIfChanged();
    const std::string first = std::exchange(out, std::ostringstream()).str();
    EXPECT_THAT(first, HasSubstr("\x1b[1;10r")) << "ten rows for the screen and what is below it, "
                                                  "ten to scroll";
    EXPECT_THAT(first, HasSubstr("\x1b[11;1H\x1b[2K---- screen at"));
    // The literal is split because a hex escape takes in every hex digit after it; "\x1b8" would
    // be read as one number.
    EXPECT_THAT(first, HasSubstr("\x1b[20;1H\x1b[2K> \x1b" "8"));

    console.startReading(terminal);
    termios reading{};
    ASSERT_EQ(::tcgetattr(terminal, &reading), 0);
    // Without ICANON keys arrive before Enter is pressed, and without ECHO the terminal does not
    // print them itself.
    EXPECT_EQ(reading.c_lflag & (ICANON | ECHO), 0u);
    // 0x7f takes back the "z", "s" replaces it and the cursor-left sequence is dropped, which
    // leaves tap "Press".
    const std::string keys = "tap \"Presz\x7fs\x1b[D\"";
    ASSERT_EQ(::write(controller, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    queue_.runUntil([&] { return out.str().find("> tap \"Press\"\x1b") != std::string::npos; },
                    milliseconds(2000));
    EXPECT_THAT(out.str(), HasSubstr("\x1b[20;1H\x1b[2K> tap \"Press\"\x1b" "8"))
        << "a key taken back, a cursor key ignored";
    EXPECT_FALSE(runner.busy());
    ASSERT_EQ(::write(controller, "\r", 1), 1);
    queue_.runUntil([&] { return out.str().rfind("> \x1b" "8") > out.str().rfind("> tap"); },
                    milliseconds(2000));
    advanceMs(500);
    EXPECT_EQ(labelText(), "Pressed");
    console.stopReading();
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(terminal, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal's own settings are back";
  EXPECT_THAT(out.str(), HasSubstr("\x1b[r\x1b[20;1H\r\n")) << "the whole terminal given back";
  ::close(controller);
  ::close(terminal);
}

// Pasted at a terminal read key by key, a line past the bound is refused once and dropped up to
// its Enter; the line typed after it runs.
TEST_F(TerminalConsoleTest, ALongPastedLineIsRefusedOnceAndTheNextTypedLineRuns) {
  launchTinyApp();
  int controller = -1, terminal = -1;
  ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  std::ostringstream out;
  OperatorRunner runner;
  {
    OperatorConsole console(out, runner, std::make_unique<TerminalScreen>(out, 20, 200));
    console.startReading(terminal);
    // The first line is 5 + 70536 + 1 = 70542 bytes before its Enter, which is past the bound of
    // 65536.
    const std::string keys = "tap \"" + std::string(OperatorConsole::kLongestLine + 5000, 'x') +
                             "\"\rtap \"Press\"\r";
    // The terminal takes a few kilobytes at a time: the keys come while the console reads.
    std::atomic<bool> pasted = false;
    // A write to the controller can block while the terminal's buffer is full, so the pasting
    // needs its own thread while this one runs the queue that reads.
    std::thread paste([&] {
      for (std::size_t at = 0; at < keys.size();) {
        const ssize_t n =
            ::write(controller, keys.data() + at, std::min<std::size_t>(4096, keys.size() - at));
        if (n <= 0) break;
        // A write may take fewer bytes than offered, so the position moves on by what was really
        // taken.
        at += static_cast<std::size_t>(n);
      }
      pasted = true;
    });
    // Time runs on while the console waits for keys: "Press" shows its effect 500 ms later.
    queue_.runUntil([&] { return pasted && labelText() == "Pressed"; }, milliseconds(5000), true);
    paste.join();
    EXPECT_EQ(labelText(), "Pressed");
    const std::string said = out.str();
    const std::string refused = "terminal:1: a line longer than 65536 bytes is refused (it starts "
                                "\"tap \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\"); the rest of "
                                "it is dropped";
    EXPECT_NE(said.find(refused), std::string::npos) << said.substr(said.size() - 2000);
    // The good second line prints no message under its number, and the dropped remainder must not
    // turn up as a line of its own.
    EXPECT_EQ(said.find("terminal:2"), std::string::npos) << "the refused line is no command";
    console.stopReading();
  }
  ::close(controller);
  ::close(terminal);
}

}  // namespace
}  // namespace dvz::simtest
