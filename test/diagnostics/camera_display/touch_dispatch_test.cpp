// The runner's touch dispatch: each phase goes, by the exact title of the page, to the one touch
// test it names, and to none for any other title.
#include "touch_fixture.h"

namespace dvz::apptest {
namespace {

class TouchDispatchTest : public TouchTest {};

TEST_F(TouchDispatchTest, EachPhaseReachesTheTestTheTitleNamesExactly) {
  // On the Screen Touch introduction: no grid is laid out, so every touch it hears finds no tile.
  // The Force Touch circle is not armed here.
  ASSERT_TRUE(startManual("M_Screen Touch#G_Overall Grading#"));
  const struct {
    const char* title;
    std::size_t spotsWhileDown;  // Multitouch
    std::size_t tilesMissed;     // Screen Touch: two begins, a move and an end, not the cancel
  } cases[] = {
      {"Multitouch", 2, 0}, {"Screen Touch", 0, 4},  {"Force Touch", 0, 0},
      {"multitouch", 0, 0}, {"Screen Touch ", 0, 0}, {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.title + "\"");
    runner->titlelabelTest->setText(c.title);
    Console::clear();
    auto lifted = down({20, 700});
    auto cancelled = down({60, 700});
    EXPECT_EQ(runner->multiTouchVC->view()->subviews().size(), c.spotsWhileDown);
    move(lifted, {30, 710});
    lift(lifted);
    TouchHardware::cancel({cancelled});
    EXPECT_EQ(runner->multiTouchVC->view()->subviews().size(), 0u);
    EXPECT_EQ(consoleCount("Touch not working"), c.tilesMissed);
  }
}

}  // namespace
}  // namespace dvz::apptest
