#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace dvz {

inline constexpr const char* kCarrierSignalCellNib = "CarrierSignalTableViewCell";
inline constexpr const char* kCarrierSignalCellReuseIdentifier = "carrierCell";

// One row of the carrier table: what is shown on the left, its value on the right. The nib holds
// the two labels; the outlets only point to them.
class CarrierSignalTableViewCell : public UITableViewCell {
 public:
  CarrierSignalTableViewCell() = default;
  explicit CarrierSignalTableViewCell(std::string reuseIdentifier)
      : UITableViewCell(std::move(reuseIdentifier)) {}

  std::weak_ptr<UILabel> keyLabel;
  std::weak_ptr<UILabel> valueLabel;

  void layoutSubviews() override;
};

// The nib "CarrierSignalTableViewCell": one cell with its two labels connected.
void registerCarrierSignalTableViewCellNib();

}  // namespace dvz
