#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace dvz {

// A file in /tmp holding `text`, removed again when the object goes.
class TempFile {
 public:
  explicit TempFile(const std::string& text, const std::string& stem = "devize") {
    std::string pattern = "/tmp/" + stem + "-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace dvz
