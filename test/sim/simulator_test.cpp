/*
 * Runs whole simulations and checks the exit status, the virtual time at the end and the printed
 * text. Most tests build a Simulator from a parsed script and perhaps a terminal, and let it
 * launch the tiny application on the base fixture's queue. The tests of unusable input go through
 * runSimulator instead, which takes file names, and check that it returns 2 with one message
 * before the start callback is called. The last test covers how a bare name is turned into the
 * path of a bundled file.
 */
#include "sim/simulator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "sim/device_profile.h"
#include "sim/resource_files.h"
#include "sim/sim_error.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The pipe plays the terminal, and out_ collects what the simulator prints.
class SimulatorTest : public SimTest {
 protected:
  ~SimulatorTest() override {
    for (int fd : pipe_) {
      if (fd >= 0) ::close(fd);
    }
  }
  // Returns the status of the run. A terminal of -1 means that there is none. Script errors name
  // "test.txt", the name under which script() parses the text.
  int run(const std::string& scriptText, int terminal = -1) {
    Simulator simulator(SimulatorSetup{script(scriptText), terminal, &out_});
    // The launch happens inside the run, and startTinyApp, unlike launchTinyApp, neither runs the
    // queue nor clears the log, so log_ keeps "didFinishLaunching" as its first entry.
    return simulator.run([this] { startTinyApp(); });
  }
  // Writes all the typed text up front and closes the write end, so the reader meets the end of
  // input after the last line. The checks are EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  int terminalWith(const std::string& typed) {
    EXPECT_EQ(::pipe(pipe_), 0);
    EXPECT_EQ(::write(pipe_[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(pipe_[1]);
    pipe_[1] = -1;
    return pipe_[0];
  }

  std::ostringstream out_;
  int pipe_[2] = {-1, -1};
};

TEST_F(SimulatorTest, AScriptDrivesTheLaunchedApplicationAndQuitEndsTheRunWithStatus0) {
  EXPECT_EQ(run("wait \"Hello\"\ntap \"Press\"\nwait \"Pressed\"\nquit\n"), 0);
  EXPECT_EQ(nowMs(), 500) << "the wait ends in the turn that shows its text";
  EXPECT_EQ(log_.front(), "didFinishLaunching");
  // quit ends the application by way of its lifecycle, which exitProcess does not do in a later
  // test.
  EXPECT_EQ(log_.back(), "willTerminate");
  const std::string out = out_.str();
  EXPECT_THAT(out, HasSubstr("---- screen at 0.000 s ----\n== simtest.TinyController ==\nHello\n"));
  EXPECT_THAT(out,
              HasSubstr("---- screen at 0.500 s ----\n== simtest.TinyController ==\nPressed\n"));
  EXPECT_THAT(out, HasSubstr("the application ended with status 0\n"));
}

TEST_F(SimulatorTest, AFailedScriptCommandEndsTheRunWithStatus1AndNothingAfterItRuns) {
  EXPECT_EQ(run("wait \"Never\" 1000\ntap \"Press\"\n"), 1);
  EXPECT_EQ(nowMs(), 1000);
  EXPECT_THAT(out_.str(),
              HasSubstr("test.txt:1: wait \"Never\" 1000: \"Never\" not shown within "
                        "1000 ms; the screen shows:\n== simtest.TinyController ==\nHello\n"));
  // The tap would change the label after 500 ms, so another 1000 ms is enough to show that it
  // never ran.
  advanceMs(1000);
  EXPECT_EQ(labelText(), "Hello");
}

// A failed command with a long text is quoted by the start of its line and of its text.
TEST_F(SimulatorTest, AFailedCommandQuotesAShortPieceOfALongLine) {
  const std::string text(10'000, 'y');
  EXPECT_EQ(run("wait \"" + text + "\" 1000\n"), 1);
  // The command is cut to 80 characters, the 6 of wait and its opening quote plus 74 of the y's,
  // while the text is cut to 40.
  const std::string failure =
      "test.txt:1: wait \"" + std::string(74, 'y') + "...: \"" + std::string(40, 'y') +
      "...\" not shown within 1000 ms; the screen shows:\n== simtest.TinyController ==\n";
  EXPECT_THAT(out_.str(), HasSubstr(failure));
  // With a text of 10000 characters, this limit shows that it is not printed in full anywhere.
  EXPECT_LT(out_.str().size(), 1000u);
}

TEST_F(SimulatorTest, TheTerminalIsReadOnlyOnceTheScriptHasEnded) {
  // "quit" lies ready in the pipe from the beginning. Had it been read at once, the run would have
  // ended at 0 ms and not at 1000.
  EXPECT_EQ(run("sleep 1000\n", terminalWith("quit\n")), 0);
  EXPECT_EQ(nowMs(), 1000);
}

TEST_F(SimulatorTest, TheTerminalsFailuresAreReportedAndDoNotEndTheRun) {
  const int terminal = terminalWith("tapp\ntap \"Nope\"\ntap \"Press\"\nwait \"Pressed\"\nquit\n");
  EXPECT_EQ(run("", terminal), 0);
  EXPECT_EQ(labelText(), "Pressed");
  EXPECT_THAT(out_.str(), HasSubstr("terminal:1: unknown command 'tapp'"));
  EXPECT_THAT(out_.str(),
              HasSubstr("terminal:2: tap \"Nope\": nothing titled \"Nope\" can be tapped"));
}

TEST_F(SimulatorTest, TheRunEndsWithTheApplicationsOwnExitStatus) {
  // No script and no terminal: the application's own task at 300 ms is what ends this run.
  Simulator simulator(SimulatorSetup{{}, -1, &out_});
  const int status = simulator.run([this] {
    startTinyApp();
    dispatchAfter(milliseconds(300), [] { UIApplication::sharedApplication().exitProcess(3); });
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(nowMs(), 300);
  EXPECT_THAT(log_, Not(Contains("willTerminate")));
  EXPECT_THAT(out_.str(), HasSubstr("the application ended with status 3\n"));
}

TEST_F(SimulatorTest, OnTheVirtualClockTheRunEndsWhenNothingCanHappenAnyMore) {
  // The script is over after the tap, but the task it left behind is still due at 500 ms, and the
  // run goes on until it is done.
  EXPECT_EQ(run("tap \"Press\"\n"), 0);
  EXPECT_EQ(nowMs(), 500) << "the press's own task was the last thing to happen";
  EXPECT_EQ(labelText(), "Pressed");
  // The application never ended itself, so the status 0 comes from the simulator and not from an
  // exit.
  EXPECT_FALSE(UIApplication::sharedApplication().exitStatus().has_value());
}

std::string writeTemp(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  // The unnamed stream is destroyed at the end of this statement, so the file is written and
  // closed before its path is returned.
  std::ofstream(path) << text;
  return path.string();
}

TEST_F(SimulatorTest, ABadProfileOrScriptGetsOneMessageAndStatus2BeforeAnythingStarts) {
  const std::string badScript = writeTemp("dvz-sim-bad-script.txt", "wait \"A\"\nsleep soon\n");
  const std::string badProfile = writeTemp("dvz-sim-bad-profile.json", "{\"modle\": \"x\"}");
  // 1e999 is correct JSON but lies beyond the range of a double, which ends near 1.8e308.
  const std::string hugeNumber =
      writeTemp("dvz-sim-huge-number.json", "{\"audio\": {\"outputVolume\": 1e999}}");
  struct Case {
    Options options;
    std::string message;
  };
  // The first two options are the device profile and the script. When both are bad, only the
  // profile is reported. A name with a slash is opened as it stands, whereas a bare one is also
  // looked for among the bundled files: "ipd" gets ".json" added, and "strat.txt" keeps the ending
  // it has.
  const Case cases[] = {
      {{"/no/such/phone.json", {}, false, 2345},
       "/no/such/phone.json: cannot open the device profile (No such file or directory)\n"},
      {{badProfile, badScript, false, 2345}, badProfile + ": unknown key 'modle'\n"},
      {{hugeNumber, {}, false, 2345}, hugeNumber + ": number overflow parsing '1e999'\n"},
      {{{}, badScript, false, 2345},
       badScript + ":2: sleep: 'soon' is not a whole number of milliseconds up to 86400000 "
                   "(usage: sleep MS)\n"},
      {{{}, "/no/such/run.txt", true, 2345},
       "/no/such/run.txt: cannot open the script (No such file or directory)\n"},
      {{"ipd", {}, false, 2345},
       "ipd: no such device profile: looked for ipd in the working folder and for " +
           std::string(DEVIZE_RESOURCE_DIR) + "/devices/ipd.json\n"},
      {{{}, "strat.txt", true, 2345},
       "strat.txt: no such operator script: looked for strat.txt in the working folder and for " +
           std::string(DEVIZE_RESOURCE_DIR) + "/scripts/strat.txt\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    bool started = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runSimulator(c.options, [&] { started = true; }), 2);
    // The whole of the error output is compared, so a second message would fail the test too.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    EXPECT_FALSE(started);
    // After the refusal the fixture's queue is still the main queue, as it was before the call.
    EXPECT_EQ(&MainQueue::main(), &queue_);
  }
  std::filesystem::remove(badScript);
  std::filesystem::remove(badProfile);
  std::filesystem::remove(hugeNumber);
}

// Only a regular file of a sane size is read: a device, a named pipe, a folder or an endless file
// is refused at once (a named pipe without a writer would block the start for ever), and a read
// that fails says why.
TEST_F(SimulatorTest, AProfileOrScriptThatIsNoRegularFileIsRefusedWithOneLineAndStatus2) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run side by side out of each other's
  // folder.
  const fs::path folder = fs::temp_directory_path() / ("dvz-special-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string fifo = (folder / "pipe.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (folder / "large.json").string();
  { std::ofstream(large) << "{}"; }
  // Growing the file sets its size to one byte past the bound without writing 16 MiB of text.
  fs::resize_file(large, kLargestTextFile + 1);
  // Two braces and kLargestTextFile - 2 blanks make a valid, empty profile of exactly the largest
  // size.
  const std::string atTheBound = (folder / "bound.json").string();
  { std::ofstream(atTheBound) << "{" << std::string(kLargestTextFile - 2, ' ') << "}"; }
  const std::string nul = (folder / "nul.json").string();
  { std::ofstream(nul, std::ios::binary) << std::string("{}\0{\"modle\": 1}", 16); }
  // The two links point at each other, so opening either fails with ELOOP.
  fs::create_symlink("loop-b.json", folder / "loop-a.json");
  fs::create_symlink("loop-a.json", folder / "loop-b.json");
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process, so it is put back at the end, before this
  // folder is removed.
  fs::current_path(folder);  // the loop is named bare, as a name in the working folder

  struct Case {
    std::optional<std::string> device, script;
    std::string message;
  };
  const std::string only = "; only a regular file is read)\n";
  // /proc/self/mem counts as a regular file and can be opened, but reading from address 0 fails,
  // which brings out the message for a failed read. The system's own error texts come from
  // strerror, as their wording depends on the platform.
  const Case cases[] = {
      {"/dev/zero", {}, "/dev/zero: cannot read the device profile (it is a device" + only},
      {{}, "/dev/urandom", "/dev/urandom: cannot read the script (it is a device" + only},
      {fifo, {}, fifo + ": cannot read the device profile (it is a named pipe" + only},
      {{}, fifo, fifo + ": cannot read the script (it is a named pipe" + only},
      {folder.string(), {},
       folder.string() + ": cannot read the device profile (it is a folder" + only},
      {large, {}, large + ": cannot read the device profile (it is larger than 16 MiB)\n"},
      {"/proc/self/mem", {}, "/proc/self/mem: cannot read the device profile (" +
                                 std::string(std::strerror(EIO)) + ")\n"},
      {"loop-a.json", {}, "loop-a.json: cannot open the device profile (" +
                              std::string(std::strerror(ELOOP)) + ")\n"},
      {nul, {}, nul + ":1:3: a NUL byte; a profile is JSON text\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    bool started = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runSimulator(Options{c.device, c.script, true, 2345}, [&] { started = true; }), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    EXPECT_FALSE(started);
  }
  // A file of exactly the largest size is read.
  EXPECT_NO_THROW(loadProfile(atTheBound));
  fs::current_path(before);
  fs::remove_all(folder);
}

TEST_F(SimulatorTest, ABareNameFindsOurOwnProfilesAndScripts) {
  const std::string resources = DEVIZE_RESOURCE_DIR;
  // A bare name gets the folder and the ending, and an ending already present is not added twice.
  // A name with no match comes back unchanged, as does one with a slash, even though "ipad" alone
  // would be found.
  EXPECT_EQ(resolveResource("ipad", "devices", ".json"), resources + "/devices/ipad.json");
  EXPECT_EQ(resolveResource("ipad.json", "devices", ".json"), resources + "/devices/ipad.json");
  EXPECT_EQ(resolveResource("start", "scripts", ".txt"), resources + "/scripts/start.txt");
  EXPECT_EQ(resolveResource("no-such-phone", "devices", ".json"), "no-such-phone");
  EXPECT_EQ(resolveResource("./ipad", "devices", ".json"), "./ipad");
}

}  // namespace
}  // namespace dvz::simtest
