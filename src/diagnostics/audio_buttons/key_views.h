#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/view.h"

namespace dvz {

// The pages of the Volume Keys and Home and Lock Key tests: a row of two captions over a row of
// two pictures, one of each per key. The nibs "VolumeKeyView" and "HomeLockKeyView" build them
// with their outlets connected; a plain one has none and lays nothing out.
class VolumeKeyView : public UIView {
 public:
  VolumeKeyView() = default;
  explicit VolumeKeyView(CGRect rect) : UIView(rect) {}

  std::weak_ptr<UILabel> volUPlabel;
  std::weak_ptr<UILabel> volDownLabel;
  std::weak_ptr<UIImageView> volumeUpImageView;
  std::weak_ptr<UIImageView> volumeDownImageView;
  std::weak_ptr<UIStackView> textStackView;
  std::weak_ptr<UIStackView> imageStackView;
  std::weak_ptr<UIStackView> mainStackView;

  // On an iPad the rows spread out, the captions grow and the view is 180 points high; elsewhere
  // it is 150.
  void updateConstraints() override;
};

class HomeLockKeyView : public UIView {
 public:
  HomeLockKeyView() = default;
  explicit HomeLockKeyView(CGRect rect) : UIView(rect) {}

  std::weak_ptr<UILabel> homeButtonlabel;
  std::weak_ptr<UILabel> lockKeyLabel;
  std::weak_ptr<UIImageView> homeButtonImageView;
  std::weak_ptr<UIImageView> lockKeyImageView;
  std::weak_ptr<UIStackView> textStackView;
  std::weak_ptr<UIStackView> imageStackView;
  std::weak_ptr<UIStackView> mainStackView;

  // As VolumeKeyView's.
  void updateConstraints() override;
};

inline const char* const kVolumeKeyViewNib = "VolumeKeyView";
inline const char* const kHomeLockKeyViewNib = "HomeLockKeyView";

// Shows the asset `image` in the picture outlet, if it is connected.
void showKeyImage(const std::weak_ptr<UIImageView>& outlet, const char* image);

// Registers the two nibs and the keys' pictures.
void registerKeyViewNibs();

}  // namespace dvz
