/*
 * Pins down how URL text is accepted, split and percent-encoded. Text is either refused with a
 * null pointer or kept unchanged as the absolute string. File URLs are also built from plain
 * paths, which are encoded into the text and decoded again by path(), and the tests follow that
 * trip in both directions. The last test extends file URLs by a component. Each test runs through
 * its own table and shares no state with the others.
 */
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
    // A mismatch has already ended the test, so a null here is a refusal the row expected and
    // there is nothing more to read.
    if (!url) continue;
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme);
  }
}

TEST(URLTest, FileURLKeepsThePathAndPercentEncodesItsText) {
  struct Case {
    const char* path;
    const char* text;
  };
  // Encoding works on bytes: the two UTF-8 bytes C3 A9 become %C3%A9. A '%' has to become %25 or
  // it would read as the start of an escape, and a bare '?' or '#' would end the path when the
  // text is parsed again.
  const Case cases[] = {
      {"/var/mobile/Documents/probe.txt", "file:///var/mobile/Documents/probe.txt"},
      {"/tmp/a b.txt", "file:///tmp/a%20b.txt"},
      {"/", "file:///"},
      {"/a-b_c.d~e/f;g=h&i+j,k@l:m!$'()*", "file:///a-b_c.d~e/f;g=h&i+j,k@l:m!$'()*"},
      {"/100%/x?y#z", "file:///100%25/x%3Fy%23z"},
      {"/q\"<>\\^`{|}[]", "file:///q%22%3C%3E%5C%5E%60%7B%7C%7D%5B%5D"},
      {"/tab\there\n", "file:///tab%09here%0A"},
      {"/caf\xC3\xA9/\xE2\x82\xAC", "file:///caf%C3%A9/%E2%82%AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto url = NSURL::fileURLWithPath(c.path);
    ASSERT_NE(url, nullptr);
    EXPECT_TRUE(url->isFileURL());
    EXPECT_EQ(url->scheme(), "file");
    EXPECT_EQ(url->path(), c.path);
    EXPECT_EQ(url->absoluteString(), c.text);
    // The text is a URL in its own right, with the same path.
    const auto parsed = NSURL::URLWithString(url->absoluteString());
    ASSERT_NE(parsed, nullptr);
    EXPECT_TRUE(parsed->isFileURL());
    EXPECT_EQ(parsed->path(), c.path);
  }
}

TEST(URLTest, PathOfAURLMadeFromText) {
  struct Case {
    const char* text;
    bool isFile;
    const char* path;
  };
  // The path leaves out host, query and fragment and is then decoded, so %2F turns into an
  // ordinary slash and /a%2Fb%25 gives /a/b%. For a URL that isn't a file URL it is empty, even
  // where the text has a path, as in the https row.
  const Case cases[] = {
      {"file:///tmp/a%20b.txt", true, "/tmp/a b.txt"},
      {"file://localhost/tmp/x", true, "/tmp/x"},
      {"file:/tmp/x", true, "/tmp/x"},
      {"file:///tmp/x?query#top", true, "/tmp/x"},
      {"file:///a%2Fb%25", true, "/a/b%"},
      {"https://example.com/tmp/x", false, ""},
      {"App-Prefs:root=Privacy", false, ""},
      {"relative/file", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = NSURL::URLWithString(c.text);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->isFileURL(), c.isFile);
    EXPECT_EQ(url->path(), c.path);
    EXPECT_EQ(url->absoluteString(), c.text);
  }
}

TEST(URLTest, AppendingAComponentMakesTheFileURLInsideTheFolder) {
  struct Case {
    const char* folder;
    const char* component;
    const char* path;
    const char* text;
  };
  // A slash at the end of the folder is not doubled. The component is plain text, so its '#'
  // becomes %23 instead of starting a fragment, while a slash inside it adds a level.
  const Case cases[] = {
      {"/docs", "probe.txt", "/docs/probe.txt", "file:///docs/probe.txt"},
      {"/docs/", "probe.txt", "/docs/probe.txt", "file:///docs/probe.txt"},
      {"/", "probe.txt", "/probe.txt", "file:///probe.txt"},
      {"/my docs", "a b#1.txt", "/my docs/a b#1.txt", "file:///my%20docs/a%20b%231.txt"},
      {"/docs", "sub/probe.txt", "/docs/sub/probe.txt", "file:///docs/sub/probe.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.folder << " + " << c.component);
    const auto url = NSURL::fileURLWithPath(c.folder)->URLByAppendingPathComponent(c.component);
    ASSERT_NE(url, nullptr);
    EXPECT_TRUE(url->isFileURL());
    EXPECT_EQ(url->path(), c.path);
    EXPECT_EQ(url->absoluteString(), c.text);
  }
  // The result is a file URL that can be extended again, and two steps give the same path as
  // appending "sub/probe.txt" in one.
  const auto nested = NSURL::fileURLWithPath("/docs")
                          ->URLByAppendingPathComponent("sub")
                          ->URLByAppendingPathComponent("probe.txt");
  EXPECT_EQ(nested->path(), "/docs/sub/probe.txt");
  EXPECT_EQ(NSURL::URLWithString("file:///docs")->URLByAppendingPathComponent("p")->path(),
            "/docs/p");
  EXPECT_EQ(NSURL::URLWithString("https://example.com/docs")->URLByAppendingPathComponent("p"),
            nullptr)
      << "only a file URL has a folder to append to";
}

}  // namespace
}  // namespace dvz
