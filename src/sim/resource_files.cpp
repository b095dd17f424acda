#include "sim/resource_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "sim/sim_error.h"

namespace dvz {
namespace {

// What a path is when it is not a regular file, for the refusal.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::string withError(const std::string& text, int error) {
  return text + " (" + std::strerror(error) + ")";
}

}  // namespace

std::string readTextFile(const std::string& path, const std::string& what) {
  // Not blocking: opening a named pipe must not wait for a writer before it is refused.
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.fd() < 0) throw SimError(withError(path + ": cannot open the " + what, errno));
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) {
    throw SimError(withError(path + ": cannot read the " + what, errno));
  }
  if (!S_ISREG(info.st_mode)) {
    throw SimError(path + ": cannot read the " + what + " (it is " + kindOf(info.st_mode) +
                   "; only a regular file is read)");
  }
  const std::string tooLarge = path + ": cannot read the " + what + " (it is larger than " +
                               std::to_string(kLargestTextFile / (1024 * 1024)) + " MiB)";
  if (static_cast<std::uintmax_t>(info.st_size) > kLargestTextFile) throw SimError(tooLarge);
  // The size is only a hint (files of the kernel's own report none, a file may grow while it is
  // read): the read itself stops one byte past the bound.
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SimError(withError(path + ": cannot read the " + what, errno));
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kLargestTextFile) throw SimError(tooLarge);
  }
  return text;
}

namespace {

// Whether the name is there for the reader to open: a file, or anything that is there but cannot
// be reached (a loop of symbolic links, a folder without permission), which the reader names.
bool presentInWorkingFolder(const std::string& name) {
  std::error_code error;
  const auto status = std::filesystem::status(name, error);
  if (error) return error != std::errc::no_such_file_or_directory;
  return std::filesystem::exists(status);
}

}  // namespace

namespace {

// A name the working folder has, or one with a folder in it, is taken as it stands.
bool takenAsGiven(const std::string& name) {
  return presentInWorkingFolder(name) || name.find('/') != std::string::npos;
}

// Where a bare name is looked for among the resources.
std::filesystem::path resourceCandidate(const std::string& name, const std::string& folder,
                                        const std::string& extension) {
  std::filesystem::path candidate = std::filesystem::path(DEVIZE_RESOURCE_DIR) / folder / name;
  if (candidate.extension() != extension) candidate += extension;
  return candidate;
}

}  // namespace

std::string resolveResource(const std::string& name, const std::string& folder,
                            const std::string& extension) {
  if (takenAsGiven(name)) return name;
  const auto candidate = resourceCandidate(name, folder, extension);
  std::error_code ignored;
  return std::filesystem::exists(candidate, ignored) ? candidate.string() : name;
}

std::string findResource(const std::string& name, const std::string& folder,
                         const std::string& extension, const std::string& what) {
  if (takenAsGiven(name)) return name;
  const auto candidate = resourceCandidate(name, folder, extension);
  std::error_code ignored;
  if (std::filesystem::exists(candidate, ignored)) return candidate.string();
  throw SimError(name + ": no such " + what + ": looked for " + name +
                 " in the working folder and for " + candidate.string());
}

}  // namespace dvz
