#include "platform/foundation/url.h"

#include <gtest/gtest.h>

#include <string>

namespace dvz {
namespace {

TEST(URLTest, ValidityAndScheme) {
  struct Case {
    const char* text;
    bool valid;
    const char* scheme;
  };
  const Case cases[] = {
      {"App-Prefs:root=Privacy", true, "App-Prefs"},
      {"App-Prefs:root=TOUCHID_PASSCODE", true, "App-Prefs"},
      {"tel://5551234567", true, "tel"},
      {"https://example.com/a/b?x=1&y=%20z#top", true, "https"},
      {"http://[::1]:8080/", true, "http"},
      {"relative/path?q", true, ""},
      {"1tel:123", true, ""},  // a scheme starts with a letter
      {"", false, ""},
      {" ", false, ""},
      {"tel://555 1234", false, ""},
      {"App-Prefs:root=Privacy ", false, ""},
      {"http://a/b\tc", false, ""},
      {"http://a/\"q\"", false, ""},
      {"http://a/<b>", false, ""},
      {"http://a/{b}", false, ""},
      {"http://a/b|c", false, ""},
      {"http://a/b\\c", false, ""},
      {"http://a/b^c", false, ""},
      {"http://a/`b`", false, ""},
      {"http://a/caf\xC3\xA9", false, ""},
      {"100%", false, ""},
      {"http://a/%4g", false, ""},
      {"http://a/b#c#d", false, ""},
      {"http://a/[1]", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
    const auto url = NSURL::URLWithString(c.text);
    ASSERT_EQ(url != nullptr, c.valid);
    if (!url) continue;
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme);
  }
}

}  // namespace
}  // namespace dvz
