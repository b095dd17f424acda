/*
 * Supplies the row cell of the carrier table: a registered factory builds a cell with its two
 * labels, and each layout pass sizes them to the row. The factory adds the labels to the content
 * view before setting the weak outlets, so they outlive its local pointers.
 */
#include "diagnostics/sensors_radios/carrier_signal_table_view_cell.h"

#include "platform/ui/nib.h"

namespace dvz {

// The key takes the left three fifths of the row, the value the rest, right-aligned.
void CarrierSignalTableViewCell::layoutSubviews() {
  contentView->frame = bounds();
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  // At a width of 320 the key spans 10 to 192 and the value 192 to 310, so both keep a margin of
  // 10.
  if (auto key = keyLabel.lock()) key->frame = CGRectMake(10, 0, width * 0.6 - 10, height);
  if (auto value = valueLabel.lock()) {
    value->frame = CGRectMake(width * 0.6, 0, width * 0.4 - 10, height);
  }
}

void registerCarrierSignalTableViewCellNib() {
  UINib::registerNib(kCarrierSignalCellNib, [](void*) {
    auto cell = std::make_shared<CarrierSignalTableViewCell>();
    auto key = std::make_shared<UILabel>();
    auto value = std::make_shared<UILabel>();
    key->font = UIFont::systemFontOfSize(13);
    value->font = UIFont::boldSystemFontOfSize(13);
    value->textAlignment = NSTextAlignment::Right;
    cell->contentView->addSubview(key);
    cell->contentView->addSubview(value);
    cell->keyLabel = key;
    cell->valueLabel = value;
    return std::vector<std::shared_ptr<UIView>>{cell};
  });
}

}  // namespace dvz
