#include "sim/operator_console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ui/driver.h"
#include "platform/ui/progress_view.h"
#include "sim/device_profile.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class OperatorConsoleTest : public SimTest {
 protected:
  OperatorConsoleTest() {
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
    pipe_[1] = -1;
  }
  std::string taken() { return std::exchange(out_, std::ostringstream()).str(); }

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
            "device: brightness 0.50\n");
  console_.showScreenIfChanged();
  advanceMs(250);
  console_.showScreenIfChanged();
  EXPECT_EQ(taken(), "");
  tapButtonWithTitle("Press");
  advanceMs(500);
  console_.showScreenIfChanged();
  EXPECT_EQ(taken(),
            "---- screen at 0.750 s ----\n"
            "== simtest.TinyController ==\nPressed\n[Press]\n[Ask camera]\n[Confirm]\n"
            "device: brightness 0.50\n");
}

TEST_F(OperatorConsoleTest, APromptShowsAsABoxAndItsAnswerIsNoted) {
  tapButtonWithTitle("Ask camera");
  queue_.runUntilIdle();
  console_.showScreenIfChanged();
  EXPECT_THAT(taken(), HasSubstr("[Confirm]\n"
                                 "device: brightness 0.50\n"
                                 "+===============================================+\n"
                                 "| \u201C"
                                 "Devizevivod\u201D Would Like to Access the Camera |\n"
                                 "| [Allow] [Don't Allow]                         |\n"
                                 "+===============================================+\n"));
  PermissionPrompts::answer(false);
  queue_.runUntilIdle();
  console_.showScreenIfChanged();
  EXPECT_EQ(taken(),
            "permission prompt \u201C"
            "Devizevivod\u201D Would Like to Access the Camera: Don't Allow\n"
            "---- screen at 0.000 s ----\n"
            "== simtest.TinyController ==\nCamera denied\n[Press]\n[Ask camera]\n[Confirm]\n"
            "device: brightness 0.50\n")
      << "a prompt that goes shows at once";
}

TEST_F(OperatorConsoleTest, ARunningProgressBarShowsOncePerIntervalEveryOtherChangeAtOnce) {
  auto bar = std::make_shared<UIProgressView>(UIProgressViewStyle::Bar);
  bar->frame = CGRectMake(20, 500, 350, 4);
  delegate_->screen->view()->addSubview(bar);
  console_.showScreenIfChanged();
  taken();
  for (float progress : {0.25f, 0.5f, 0.75f}) {
    advanceMs(60);
    bar->setProgress(progress, false);
    console_.showScreenIfChanged();
  }
  EXPECT_EQ(nowMs(), 180);
  EXPECT_EQ(taken(), "");
  advanceMs(69);
  EXPECT_EQ(taken(), "");
  advanceMs(1);
  EXPECT_EQ(taken(),
            "---- screen at 0.250 s ----\n== simtest.TinyController ==\nHello\n[Press]\n"
            "[Ask camera]\n[Confirm]\n[###############-----] 0.75\ndevice: brightness 0.50\n")
      << "the latest value";
  advanceMs(1'000);
  EXPECT_EQ(taken(), "") << "nothing changed since";

  bar->setProgress(1, false);
  console_.showScreenIfChanged();
  EXPECT_THAT(taken(), HasSubstr("---- screen at 1.250 s ----\n"));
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

}  // namespace
}  // namespace dvz::simtest
