// The Carrier Signal test run through the runner: the six rows from the telephony service, the
// prompt after NEXT, Retry with freshly read values, and "NA" on the systems that no longer report
// the carrier.
#include "diagnostics/sensors_radios/carrier_signal_table_view_cell.h"
#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/radios/telephony_hardware.h"
#include "platform/ui/table_view.h"

namespace dvz::apptest {
namespace {

// Each case sets the simulated device first (system version, radio or provider), then calls
// startManual with the list and compares table, prompt, messages and records. That order matters
// because the values are read when a run starts, so a later change shows only after Retry. The
// helpers take the rows from the runner's visible cells, and the fixture pins a system version on
// which the carrier is still reported. Reading messages() also empties it, so each comparison
// covers what was sent since the previous one.
const char* const kList = "M_Carrier Signal#M_Unknown#";

class CarrierSignalTest : public SensorsRadiosTest {
 protected:
  // A version below 16.3 is needed for the table to appear; from 16.3 on these tests would find no
  // rows.
  CarrierSignalTest() { currentDeviceInfo().systemVersion = "16.2"; }

  // The table's rows as "key | value".
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const auto& cell : runner->tableView()->visibleCells()) {
      // Cells of another class are skipped, so the number of rows counts carrier cells only.
      auto row = std::dynamic_pointer_cast<CarrierSignalTableViewCell>(cell);
      if (!row) continue;
      out.push_back(row->keyLabel.lock()->text() + " | " + row->valueLabel.lock()->text());
    }
    return out;
  }
  std::string signalType() const {
    const auto all = rows();
    // The sixth row is read only when all six are there. With an empty table the result is "(0
    // rows)", so a failed comparison names the count instead of reading past the end.
    return all.size() == 6 ? all[5] : "(" + std::to_string(all.size()) + " rows)";
  }
};

TEST_F(CarrierSignalTest, TheCarrierTableThenThePrompt) {
  ASSERT_TRUE(startManual(kList));
  EXPECT_TRUE(pageShown());
  EXPECT_EQ(title(), "Carrier Signal");
  EXPECT_EQ(description(), "Carrier signal information");
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "Carrier Name: | Devezo Mobile",
                        "VoIP calls status: | Allowed",
                        "Country Code (ISO 3166-1 alpha-2): | us",
                        "Devezo country code: | 310",
                        "Devezo Network Codes in ITU region: | 260",
                        "Signal type: | 4G",
                    }));
  EXPECT_EQ(runner->tableView_heightForRowAtIndexPath(*runner->tableView(), {0, 0}), 30);

  op("tap \"NEXT\"");
  EXPECT_FALSE(pageShown());
  // NEXT drops the values but keeps the six keys, so a further run has to fill in the values
  // again.
  EXPECT_TRUE(runner->CarrierValue.empty());
  EXPECT_EQ(runner->CarrierKey.size(), 6u);
  EXPECT_EQ(alertTitle(), "Carrier Signal");
  EXPECT_EQ(alertMessage(), "Are the carrier signal details correct?");
  op("tap \"Yes\"");
  EXPECT_EQ(messages(),
            (Messages{"*%Hello#Carrier Signal#Running#%*", "*%Hello#Carrier Signal#pass#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_Carrier Signal#Pass"});
}

// Each Retry reads the radio afresh: the operator changes the radio between the runs.
TEST_F(CarrierSignalTest, RetryShowsTheRadioGenerationReadAfresh) {
  // The last three rows share one result: both NR technologies have no generation of their own
  // here and read "No Signal", just like a radio without any technology.
  const std::pair<const char*, const char*> cases[] = {
      {"LTE", "4G"},        {"eHRPD", "3G"},      {"HSDPA", "3G"},     {"HSUPA", "3G"},
      {"WCDMA", "3G"},      {"CDMAEVDORev0", "3G"}, {"CDMAEVDORevA", "3G"}, {"CDMAEVDORevB", "3G"},
      {"Edge", "2G"},       {"GPRS", "2G"},       {"CDMA1x", "2G"},    {"NRNSA", "No Signal"},
      {"NR", "No Signal"},  {"none", "No Signal"},
  };
  ASSERT_TRUE(startManual(kList));
  for (const auto& [technology, generation] : cases) {
    SCOPED_TRACE(technology);
    op(std::string("cellular ") + technology);
    // The radio is changed while the table of the former run is still up. NEXT closes that table
    // and Retry draws a new one, which is the first to show the change.
    op("tap \"NEXT\"\ntap \"Retry\"");
    EXPECT_EQ(signalType(), std::string("Signal type: | ") + generation);
  }
  // Nothing has read the messages since the start, so they add up: 1 for the first run and 14 for
  // the retries make 15. A Retry sends no verdict and leaves no record.
  EXPECT_EQ(messages().size(), 1 + std::size(cases));  // a Running message for each run
  EXPECT_TRUE(records().empty());
  op("tap \"NEXT\"\ntap \"No\"");
  EXPECT_EQ(records(), std::vector<std::string>{"M_Carrier Signal#Fail"});
  EXPECT_EQ(messages().back(), "*%Hello#Carrier Signal#fail#%*");
}

// One provider as the telephony service reports it, with the six values expected in row order. An
// empty carrier means that there is no provider at all, which differs from a provider whose fields
// are empty.
struct ProviderCase {
  const char* label;
  std::optional<CTCarrier> carrier;
  std::vector<std::string> values;
};

class CarrierProviderTest : public CarrierSignalTest,
                            public ::testing::WithParamInterface<ProviderCase> {};

TEST_P(CarrierProviderTest, MissingValuesReadNA) {
  // The provider has to be in place before the start, which is when the rows are filled.
  simulatedHardware<TelephonyHardware>().carrier = GetParam().carrier;
  ASSERT_TRUE(startManual(kList));
  std::vector<std::string> values;
  // Keeps what follows the separator of three characters: "Carrier Name: | NA" becomes "NA".
  for (const auto& row : rows()) values.push_back(row.substr(row.find(" | ") + 3));
  EXPECT_EQ(values, GetParam().values);
}

// The VoIP row tells the first two cases apart. Without a provider it reads "NA", while a provider
// that leaves everything unset reads "Not allowed". The signal type comes from the radio and stays
// "4G" in all three.
INSTANTIATE_TEST_SUITE_P(
    Providers, CarrierProviderTest,
    ::testing::Values(
        ProviderCase{"no provider", std::nullopt, {"NA", "NA", "NA", "NA", "NA", "4G"}},
        ProviderCase{"a provider without any text",
                     CTCarrier{},
                     {"NA", "Not allowed", "NA", "NA", "NA", "4G"}},
        ProviderCase{"a provider without a name",
                     CTCarrier{std::nullopt, "de", "262", "01", true},
                     {"NA", "Allowed", "de", "262", "01", "4G"}}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

// From 16.3 on the carrier is not reported: nothing is shown, and "NA" follows 2 s later.
TEST_F(CarrierSignalTest, TheSystemsWithoutCarrierDetailsSayNA) {
  // The parts are compared as numbers from the left: 15.8 is below 16.3 although 8 is more than 3,
  // and 16.2.9 is below it whatever its third part says.
  const std::pair<const char*, bool> versions[] = {
      {"15.8", false}, {"16.2.9", false}, {"16.3", true}, {"16.3.1", true}, {"17.5", true}};
  for (const auto& [version, notAvailable] : versions) {
    SCOPED_TRACE(version);
    currentDeviceInfo().systemVersion = version;
    EXPECT_EQ(systemVersionAtLeast(16, 3), notAvailable);
  }
  currentDeviceInfo().systemVersion = "16.3";
  ASSERT_TRUE(startManual(kList));
  EXPECT_FALSE(pageShown());
  EXPECT_TRUE(runner->CarrierValue.empty());
  // 1999 ms and then 1 ms pin the pause to exactly 2000 ms.
  advance(1999);
  EXPECT_EQ(messages(), Messages{"*%Hello#Carrier Signal#Running#%*"});
  advance(1);
  EXPECT_EQ(messages(), Messages{"*%Hello#Carrier Signal#NA#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Carrier Signal#NA"});
  EXPECT_EQ(runner->indx, 2);  // the next token was started
}

}  // namespace
}  // namespace dvz::apptest
