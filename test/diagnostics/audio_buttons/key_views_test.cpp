// The Volume Keys and Home and Lock Key pages as their nibs build them: one caption and one
// picture per key, and the tablet layout their constraints update to.
#include <gtest/gtest.h>

#include "core/device_model.h"
#include "core/screen_constants.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "platform/device/device_info.h"
#include "platform/ui/layout.h"
#include "platform/ui/nib.h"
#include "support/app_fixture.h"

namespace dvz::apptest {
namespace {

// The height the view's own constraints give it, or none.
std::optional<double> heightConstant(const UIView& view) {
  std::optional<double> height;
  for (const auto& constraint : view.constraints()) {
    if (constraint->isActive() && constraint->firstItem().get() == &view &&
        constraint->firstAttribute() == NSLayoutAttribute::Height) {
      height = constraint->constant;
    }
  }
  return height;
}

class KeyViewsTest : public AppTest {};

TEST_F(KeyViewsTest, BothNibsConnectEveryOutletAndATabletSpreadsThemOut) {
  struct Case {
    const char* machine;
    double height, mainSpacing, rowSpacing, captionSize;
  };
  const Case cases[] = {
      {"iPhone14,5", 150, 10, 40, 17},  // iPhone 13
      {"iPad13,1", 180, 15, 70, 20},    // iPad Air 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    resetEverything();
    currentDeviceInfo().machine = c.machine;
    registerKeyViewNibs();
    auto volume = std::dynamic_pointer_cast<VolumeKeyView>(loadNibNamed(kVolumeKeyViewNib, nullptr).at(0));
    auto homeLock =
        std::dynamic_pointer_cast<HomeLockKeyView>(loadNibNamed(kHomeLockKeyViewNib, nullptr).at(0));
    ASSERT_TRUE(volume && homeLock);
    ASSERT_TRUE(volume->volUPlabel.lock() && volume->volDownLabel.lock() &&
                volume->volumeUpImageView.lock() && volume->volumeDownImageView.lock() &&
                volume->textStackView.lock() && volume->imageStackView.lock() &&
                volume->mainStackView.lock());
    ASSERT_TRUE(homeLock->homeButtonlabel.lock() && homeLock->lockKeyLabel.lock() &&
                homeLock->homeButtonImageView.lock() && homeLock->lockKeyImageView.lock() &&
                homeLock->textStackView.lock() && homeLock->imageStackView.lock() &&
                homeLock->mainStackView.lock());
    volume->updateConstraints();
    homeLock->updateConstraints();
    EXPECT_EQ(heightConstant(*volume), c.height);
    EXPECT_EQ(heightConstant(*homeLock), c.height);
    EXPECT_EQ(volume->mainStackView.lock()->spacing, c.mainSpacing);
    EXPECT_EQ(volume->textStackView.lock()->spacing, c.rowSpacing);
    EXPECT_EQ(homeLock->imageStackView.lock()->spacing, c.rowSpacing);
    EXPECT_EQ(volume->volUPlabel.lock()->font.pointSize(), c.captionSize);
    EXPECT_EQ(homeLock->lockKeyLabel.lock()->font.pointSize(), c.captionSize);
  }
  // A plain one has no outlets and lays nothing out of them.
  VolumeKeyView plain;
  plain.updateConstraints();
  EXPECT_FALSE(plain.volUPlabel.lock());
}

}  // namespace
}  // namespace dvz::apptest
