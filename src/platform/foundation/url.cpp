#include "platform/foundation/url.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace dvz {
namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Unreserved, reserved and '%' of RFC 3986; everything else must be percent-encoded.
bool isUrlCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x80) return false;
  if (std::isalnum(u) != 0) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// The scheme, when the text starts with ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":".
std::string schemeOf(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return {};
  }
  return text.substr(0, colon);
}

// Brackets belong to an IP-literal host, inside the authority after "//".
bool bracketsOnlyInHost(const std::string& text, const std::string& scheme) {
  std::size_t start = scheme.empty() ? 0 : scheme.size() + 1;
  std::size_t hostBegin = std::string::npos, hostEnd = std::string::npos;
  if (text.compare(start, 2, "//") == 0) {
    hostBegin = start + 2;
    hostEnd = text.find_first_of("/?#", hostBegin);
    if (hostEnd == std::string::npos) hostEnd = text.size();
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '[' && text[i] != ']') continue;
    if (hostBegin == std::string::npos || i < hostBegin || i >= hostEnd) return false;
  }
  return true;
}

bool isValidUrl(const std::string& text, const std::string& scheme) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isUrlCharacter(text[i])) return false;
    if (text[i] == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) {
      return false;
    }
  }
  const std::size_t hash = text.find('#');
  if (hash != std::string::npos && text.find('#', hash + 1) != std::string::npos) return false;
  return bracketsOnlyInHost(text, scheme);
}

// A path as a URL's path: every byte that a URL may not carry as it is, percent-encoded.
std::string percentEncodedPath(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && (std::isalnum(u) != 0 || std::string_view("-._~/!$&'()*+,;=:@").find(c) !=
                                                 std::string_view::npos)) {
      out += c;
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 0xF];
    }
  }
  return out;
}

// The path of a file URL's text: what follows the authority, up to the query or fragment, with its
// escapes decoded ("file:///tmp/a%20b" and "file://localhost/tmp/a%20b" -> "/tmp/a b").
std::string filePathOf(const std::string& text) {
  std::size_t begin = std::string_view("file:").size();
  if (text.compare(begin, 2, "//") == 0) {
    begin = text.find('/', begin + 2);
    if (begin == std::string::npos) return {};
  }
  const std::size_t end = std::min(text.find_first_of("?#", begin), text.size());
  std::string path;
  for (std::size_t i = begin; i < end; ++i) {
    // A valid URL has two hex digits after every '%', and neither is '?' nor '#'.
    if (text[i] == '%') {
      path += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += text[i];
    }
  }
  return path;
}

}  // namespace

std::shared_ptr<NSURL> NSURL::fileURLWithPath(const std::string& path) {
  return std::shared_ptr<NSURL>(new NSURL("file://" + percentEncodedPath(path), "file", path));
}

std::shared_ptr<NSURL> NSURL::URLByAppendingPathComponent(const std::string& component) const {
  if (!isFileURL()) return nullptr;
  std::string folder = path_;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return fileURLWithPath(folder + component);
}

std::shared_ptr<NSURL> NSURL::URLWithString(const std::string& text) {
  std::string scheme = schemeOf(text);
  if (!isValidUrl(text, scheme)) return nullptr;
  std::string path = scheme == "file" ? filePathOf(text) : std::string();
  return std::shared_ptr<NSURL>(new NSURL(text, std::move(scheme), std::move(path)));
}

}  // namespace dvz
