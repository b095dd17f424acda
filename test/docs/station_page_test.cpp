// The station developer's page, docs/station.md, against the code: its table of tokens names
// exactly the tests and grading items the device knows, its "built-in list" column is the
// built-in list, and every word a whole run sends is one the table lists for its token.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/default_test_list.h"
#include "core/manual_test_registry.h"
#include "core/settings.h"
#include "diagnostics/automatic/automatic_schedule.h"
#include "screens/grading_results/grading_results_fixture.h"
#include "support/whole_run.h"
#include "support/whole_run_devices.h"

namespace dvz {
namespace {

using ::testing::UnorderedElementsAreArray;

const char* const kPage = DEVIZE_SOURCE_DIR "/docs/station.md";
const char* const kTableHeading = "## Every token and its words";
// How the page writes the Live Call's number in its token.
const char* const kNumberPlaceholder = "NUMBER";

struct TokenRow {
  std::string token;  // as the page writes it: "M_Live Call@NUMBER"
  bool builtIn = false;
  std::vector<std::string> words;
};

std::string readPage() {
  std::ifstream in(kPage);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Every `code` span of a table cell, in order.
std::vector<std::string> codeSpans(const std::string& cell) {
  std::vector<std::string> spans;
  std::string::size_type at = 0;
  while ((at = cell.find('`', at)) != std::string::npos) {
    const auto end = cell.find('`', at + 1);
    if (end == std::string::npos) break;
    spans.push_back(cell.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return spans;
}

// The rows of the token table: the lines of its section whose first cell is a token in code.
std::vector<TokenRow> tokenTable(const std::string& page) {
  std::vector<TokenRow> rows;
  std::istringstream lines(page);
  std::string line;
  bool inSection = false;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) {
      inSection = line == kTableHeading;
      continue;
    }
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::istringstream split(line.substr(1));
    std::string cell;
    while (std::getline(split, cell, '|')) cells.push_back(trim(cell));
    if (cells.size() < 3) {
      ADD_FAILURE() << "a token row with fewer than three cells: " << line;
      continue;
    }
    const auto token = codeSpans(cells[0]);
    if (token.size() != 1) {
      ADD_FAILURE() << "a token cell that is not one token: " << line;
      continue;
    }
    EXPECT_TRUE(cells[1] == "yes" || cells[1] == "no") << line;
    rows.push_back({token[0], cells[1] == "yes", codeSpans(cells[2])});
  }
  return rows;
}

std::string withNumber(std::string token, const std::string& number) {
  const auto at = token.find(kNumberPlaceholder);
  if (at != std::string::npos) token.replace(at, std::string(kNumberPlaceholder).size(), number);
  return token;
}

// The name a token's messages carry: its name without the prefix and without "@NUMBER".
std::string messageName(const std::string& token) {
  std::string name = token.substr(2);
  return name.substr(0, name.find('@'));
}

class StationPageTest : public ::testing::Test {
 protected:
  const std::vector<TokenRow> rows_ = tokenTable(readPage());
};

TEST_F(StationPageTest, TheTableNamesEveryAutomaticTestAndEveryRowOfTheDispatcher) {
  ASSERT_FALSE(rows_.empty()) << "no token table under \"" << kTableHeading << "\" in " << kPage;
  std::vector<std::string> known;
  for (const AutomaticTestEntry& entry : automaticTests()) {
    known.push_back(std::string("A_") + entry.name);
  }
  for (const ManualTestRow& row : manualTestRows()) {
    known.push_back("M_" + std::string(row.name) +
                    (row.takesLiveCallNumber ? std::string("@") + kNumberPlaceholder : ""));
  }
  std::vector<std::string> listed;
  for (const TokenRow& row : rows_) {
    if (row.token.rfind("G_", 0) != 0) listed.push_back(row.token);
  }
  EXPECT_THAT(listed, UnorderedElementsAreArray(known));
  // Exactly the manual tests announce their start.
  for (const TokenRow& row : rows_) {
    SCOPED_TRACE(row.token);
    const bool manual = row.token.rfind("M_", 0) == 0;
    const auto running = std::count(row.words.begin(), row.words.end(), "Running");
    EXPECT_EQ(running, manual ? 1 : 0);
    EXPECT_GT(row.words.size(), static_cast<std::size_t>(manual ? 1 : 0)) << "no verdict listed";
  }
}

TEST_F(StationPageTest, TheTokensMarkedBuiltInAreTheBuiltInListInItsOrder) {
  std::string list;
  for (const TokenRow& row : rows_) {
    if (row.builtIn) list += withNumber(row.token, appSettings().defaultLiveCallNumber) + "#";
  }
  EXPECT_EQ(list, defaultTestList());
}

// The grading screen records an item for each name it knows: each of the table's grading names
// alone gives its own record (and the overall grade's, which is always recorded), and all of them
// together give exactly their records.
class StationPageGradingTest : public apptest::GradingResultsTest {
 protected:
  std::set<std::string> recordedItems(const std::vector<std::string>& gradingList) {
    sharedViewController()->TestResult.clear();
    auto screen = presentGrading(gradingList);
    auto next = UIButton::buttonWithType(UIButtonType::System);
    screen->buttonActionSubmitWithSender(*next);
    std::set<std::string> items;
    for (const std::string& record : sharedViewController()->TestResult) {
      EXPECT_EQ(record.rfind("G_", 0), 0u) << record;
      items.insert(record.substr(2, record.find('#') - 2));
    }
    advanceMs(5000);
    root_->dismissViewControllerAnimated(false);
    queue_.runUntilIdle();
    return items;
  }

  const std::vector<TokenRow> rows_ = tokenTable(readPage());
};

TEST_F(StationPageGradingTest, EachGradingNameOfTheTableIsAnItemTheGradingScreenRecords) {
  std::vector<std::string> names;
  for (const TokenRow& row : rows_) {
    if (row.token.rfind("G_", 0) == 0) names.push_back(row.token.substr(2));
  }
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(recordedItems({name}), (std::set<std::string>{name, "Overall Grading"}));
  }
  EXPECT_EQ(recordedItems(names), std::set<std::string>(names.begin(), names.end()));
}

class StationPageWordsTest : public ::testing::TestWithParam<ScriptedDevice> {};

TEST_P(StationPageWordsTest, EveryMessageOfAWholeRunIsInTheTable) {
  std::map<std::string, std::set<std::string>> words = {{"GetAllTests", {"OK"}},
                                                        {"AllTestDone", {"pass"}}};
  for (const TokenRow& row : tokenTable(readPage())) {
    words[messageName(row.token)].insert(row.words.begin(), row.words.end());
  }
  const WholeRun run = runBuiltInListOn(GetParam());
  ASSERT_EQ(run.status, 0) << run.console;
  ASSERT_TRUE(run.station) << run.console;
  ASSERT_FALSE(run.station->messages.empty());
  EXPECT_EQ(run.station->messages.back(), "*%Hello#AllTestDone#pass#%*");
  const std::string prefix = "*%Hello#";
  const std::string suffix = "#%*";
  for (const std::string& message : run.station->messages) {
    SCOPED_TRACE(message);
    ASSERT_EQ(message.rfind(prefix, 0), 0u);
    ASSERT_GE(message.size(), prefix.size() + suffix.size());
    ASSERT_EQ(message.substr(message.size() - suffix.size()), suffix);
    const std::string inner =
        message.substr(prefix.size(), message.size() - prefix.size() - suffix.size());
    const auto hash = inner.find('#');
    ASSERT_NE(hash, std::string::npos);
    ASSERT_EQ(inner.find('#', hash + 1), std::string::npos) << "more than one '#' inside";
    const std::string name = inner.substr(0, hash);
    const std::string word = inner.substr(hash + 1);
    ASSERT_EQ(words.count(name), 1u) << "a name the table does not list";
    EXPECT_EQ(words[name].count(word), 1u) << "a word the table does not list for " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, StationPageWordsTest,
                         ::testing::Values(kScriptedBuiltIn, kScriptedIPad, kScriptedIPhoneSE),
                         [](const auto& paramInfo) {
                           return apptest::caseName(paramInfo.param.label);
                         });

}  // namespace
}  // namespace dvz
