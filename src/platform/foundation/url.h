#pragma once

#include <memory>
#include <string>

namespace dvz {

// NSURL: an absolute or relative URL reference, kept as the text it was made from.
class NSURL {
 public:
  // None for text that is not a URL: empty text, or text with a space, a character a URL may not
  // carry (controls, non-ASCII, `"<>\^`{|}`), a `%` not followed by two hex digits, a second `#`,
  // or brackets outside the host.
  static std::shared_ptr<NSURL> URLWithString(const std::string& text);
  // A file URL for an absolute path ("file:///tmp/a b.txt", path "/tmp/a b.txt").
  static std::shared_ptr<NSURL> fileURLWithPath(const std::string& path);

  bool isFileURL() const { return scheme_ == "file"; }
  // The file's path, for a file URL; empty otherwise.
  const std::string& path() const { return path_; }
  // The file URL of `component` inside this one's folder.
  std::shared_ptr<NSURL> URLByAppendingPathComponent(const std::string& component) const;

  const std::string& absoluteString() const { return text_; }
  // The scheme before the first ':' ("App-Prefs", "tel"); empty for a relative reference.
  const std::string& scheme() const { return scheme_; }

 private:
  NSURL(std::string text, std::string scheme, std::string path = {})
      : text_(std::move(text)), scheme_(std::move(scheme)), path_(std::move(path)) {}

  std::string text_;
  std::string scheme_;
  std::string path_;
};

}  // namespace dvz
