/*
 * Checks the text formats the runner exchanges with its host. A list is cut at each # and its
 * pieces sorted by prefix into automatic, manual and grading names, with a call number taken from
 * Live Call entries. The other tests cover the search for a manual GPS entry and the framing of
 * replies.
 */
#include "core/test_list.h"

#include <gtest/gtest.h>

namespace dvz {
namespace {

using Names = std::vector<std::string>;

// The number is what stands between the first @ and the next one or the end: Live Call@123@456
// gives 123, though the name stays whole.
struct ListCase {
  const char* label;
  std::string text;
  Names automatic, manual, grading;
  std::string liveCallNum;
};

TEST(TestListGrammar, CutsTheTextIntoTheThreeLists) {
  const ListCase cases[] = {
      {"trailing #", "A_USB#M_GPS#G_Charger#", {"USB"}, {"GPS"}, {"Charger"}, ""},
      {"no trailing #", "A_USB#M_GPS#G_Charger", {"USB"}, {"GPS"}, {"Charger"}, ""},
      {"leading space is not a token", " M_GPS#M_WiFi#", {}, {"WiFi"}, {}, ""},
      {"lower-case prefix is not a token", "m_GPS#a_USB#g_Charger#", {}, {}, {}, ""},
      {"line feed stays in the name", "M_GPS\n#", {}, {"GPS\n"}, {}, ""},
      {"empty and unknown pieces are ignored", "##X_Foo#A_#M#", {""}, {}, {}, ""},
      {"Live Call without @ is dropped", "M_Live Call#M_GPS#", {}, {"GPS"}, {}, ""},
      {"Live Call with a number", "M_Live Call@12345678#", {}, {"Live Call@12345678"}, {}, "12345678"},
      {"two @ keep the whole name", "M_Live Call@123@456#", {}, {"Live Call@123@456"}, {}, "123"},
      {"the later Live Call wins", "M_Live Call@111#M_Live Call@222#", {},
       {"Live Call@111", "Live Call@222"}, {}, "222"},
      {"any name with Live needs @", "M_Liveliness#", {}, {}, {}, ""},
      {"names listed twice run twice", "M_GPS#M_GPS#", {}, {"GPS", "GPS"}, {}, ""},
      {"empty text", "", {}, {}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Fresh outputs for each case, so no name or number carries over.
    Names automatic, manual, grading;
    std::string live;
    appendTestListTokens(c.text, automatic, manual, grading, live);
    EXPECT_EQ(automatic, c.automatic);
    EXPECT_EQ(manual, c.manual);
    EXPECT_EQ(grading, c.grading);
    EXPECT_EQ(live, c.liveCallNum);
  }
}

// GPS may stand anywhere in a manual name, in capitals; in M_#GPS# it is a piece of its own
// without the prefix, so it does not count.
TEST(TestListGrammar, ListRequestsGPSOnlyForManualTokens) {
  const std::pair<const char*, bool> cases[] = {
      {"M_GPS#", true},          {"A_GPS#G_GPS#", false}, {"M_MyGPSCheck#", true},
      {"M_gps#", false},         {"", false},             {" M_GPS#", false},
      {"A_USB#M_WiFi#M_GPS", true}, {"M_#GPS#", false},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(listRequestsGPS(text), expected);
  }
}

TEST(TestListGrammar, HostMessageFormat) {
  EXPECT_EQ(hostMessage("GetAllTests", "OK"), "*%Hello#GetAllTests#OK#%*");
  EXPECT_EQ(hostMessage("Live Call", "pass"), "*%Hello#Live Call#pass#%*");
}

}  // namespace
}  // namespace dvz
