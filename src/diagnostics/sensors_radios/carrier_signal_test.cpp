// The Carrier Signal test: the carrier details the telephony service reports, in a six-row table,
// for the operator to confirm. Systems from 16.3 on no longer report them: the test says "NA".
#include <string>

#include "core/device_model.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/carrier_signal_table_view_cell.h"
#include "diagnostics/sensors_radios/radio_generation.h"
#include "platform/device/device_info.h"
#include "platform/foundation/localized.h"
#include "platform/radios/telephony.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kCarrierSignal = "Carrier Signal";

// The radio generation of an access technology; this table has no 5G.
std::string radioGenerationText(const std::optional<std::string>& technology) {
  return radioGeneration(technology, false).value_or("No Signal");
}

// The six values, in the table's row order, read afresh.
std::vector<std::string> carrierValues() {
  // One info object serves the whole reading, so the carrier and the radio technology come from
  // the same source.
  const CTTelephonyNetworkInfo info;
  const auto carrier = info.subscriberCellularProvider();
  const auto orNA = [](const std::optional<std::string>& text) { return text.value_or("NA"); };
  // The radio technology belongs to the info object, not to the carrier, so it is still shown when
  // there is no carrier.
  if (!carrier) return {"NA", "NA", "NA", "NA", "NA", radioGenerationText(info.currentRadioAccessTechnology())};
  // The order is a contract with CarrierKey: the cells pair label and value by index alone, so a
  // value moved here would appear under the wrong label.
  return {orNA(carrier->carrierName),       carrier->allowsVOIP ? "Allowed" : "Not allowed",
          orNA(carrier->isoCountryCode),    orNA(carrier->mobileCountryCode),
          orNA(carrier->mobileNetworkCode), radioGenerationText(info.currentRadioAccessTechnology())};
}

}  // namespace

void ViewController::startCarrierSignalTest() {
  if (systemVersionAtLeast(16, 3)) {
    afterInAttempt(seconds(2), [](ViewController& runner) {
      // When endAttempt() refuses, nothing is sent, recorded or advanced, so a test that ended
      // during the two seconds gets no second verdict.
      if (!runner.endAttempt()) return;
      runner.ManualViewController->dismissViewControllerAnimated(true);
      runner.sendMessage(hostMessage(kCarrierSignal, "NA"));
      runner.TestResult.push_back("M_" + kCarrierSignal + "#NA");
      runner.startNextTest();
    });
    return;
  }
  titlelabelTest->setText(kCarrierSignal);
  // Keeps the screen from locking by itself while the operator reads the table.
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;
  discriptionLabel->setText("Carrier signal information");
  presentViewController(ManualViewController, true);

  auto table = tableView();
  // 180 is six rows of 30, the height given by tableView_heightForRowAtIndexPath. Scrolling is
  // off, so a row beyond that could not be reached: change the row count, the row height and this
  // frame together. On a screen 580 high the table starts at 200.
  table->frame = CGRectMake(5, (screenHeight() - 180) / 2, screenWidth() - 10, 180);
  table->dataSource = std::weak_ptr<UITableViewDataSource>(self());
  table->delegate = std::weak_ptr<UITableViewDelegate>(self());
  table->scrollEnabled = false;
  table->separatorStyle = UITableViewCellSeparatorStyle::SingleLine;
  table->separatorInset.left = 10;
  table->separatorInset.right = 10;
  table->allowsSelection = false;
  table->backgroundColor = UIColor::clearColor();
  // Must come before the first reload, because the cells are dequeued by this identifier. The nib
  // name has to be registered by registerCarrierSignalTableViewCellNib() beforehand.
  table->registerNib_forCellReuseIdentifier(UINib::nibWithNibName(kCarrierSignalCellNib),
                                            kCarrierSignalCellReuseIdentifier);

  auto done = UIButton::buttonWithType(UIButtonType::System);
  done->frame = CGRectMake((screenWidth() - 90) / 2, screenHeight() * 85 / 100, 90, 45);
  done->backgroundColor = themeBlue();
  done->layer().cornerRadius = 6;
  done->layer().borderWidth = 1;
  done->layer().borderColor = themeBlue();
  done->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  done->setTitle(NSLocalizedString("NEXT", "Button"), UIControlStateNormal);
  done->titleLabel()->font = UIFont::boldSystemFontOfSize(modelIsIPad() ? 17.5 : 16.5);
  // The page holds the button and the runner holds the page, so a strong pointer in the action
  // would close an ownership cycle.
  std::weak_ptr<ViewController> weak = self();
  done->addTarget(weak, "buttonActionCarrierDoneWithSender:",
                  [weak](const std::shared_ptr<UIButton>& sender) {
                    if (auto runner = weak.lock()) runner->buttonActionCarrierDoneWithSender(*sender);
                  });

  // Appends instead of replacing, so CarrierValue has to be empty here; the NEXT action empties
  // it. Filling it before reloadData() lets the first cells find their values.
  for (std::string& value : carrierValues()) CarrierValue.push_back(std::move(value));
  ManualViewController->view()->addSubview(table);
  table->reloadData();
  ManualViewController->view()->addSubview(done);
}

// Takes the table page down and asks the operator for the verdict. Nothing is reported from here:
// the result comes out of the alert.
void ViewController::buttonActionCarrierDoneWithSender(UIButton& sender) {
  // The button may be owned only by the page; keep it while its own action runs.
  const auto keep = sender.shared_from_this();
  tableView()->removeFromSuperview();
  // Without this the next run would append its six values behind these, and rows 0 to 5 would go
  // on showing the old ones.
  CarrierValue.clear();
  sender.hidden = true;
  sender.removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  // The runner itself presents the alert, not the page, which is why the page is dismissed first.
  presentViewController(makeVerdictAlert(kCarrierSignal, "Are the carrier signal details correct?",
                                         kCarrierSignal),
                        true);
}

// Counts the labels, not the values, so the number of rows stays the same when CarrierValue is
// emptied.
std::int64_t ViewController::tableView_numberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(CarrierKey.size());
}

std::shared_ptr<UITableViewCell> ViewController::tableView_cellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(
      kCarrierSignalCellReuseIdentifier, indexPath);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (auto carrierCell = std::dynamic_pointer_cast<CarrierSignalTableViewCell>(cell)) {
    // A row asked for after the values were emptied shows its label alone.
    if (auto key = carrierCell->keyLabel.lock()) key->setText(row < CarrierKey.size() ? CarrierKey[row] : "");
    // The text is set even when there is no value, since a reused cell would otherwise keep the
    // one from its earlier row.
    if (auto value = carrierCell->valueLabel.lock()) {
      value->setText(row < CarrierValue.size() ? CarrierValue[row] : "");
    }
  }
  return cell;
}

double ViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return 30;
}

}  // namespace dvz
