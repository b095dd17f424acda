/*
 * Writes a file through a raw POSIX descriptor while also honouring the simulated disk's full
 * flag, which is checked when the file is made and again at every write. The first problem's text
 * stays in the writer, so a later close() still reports failure after a write that failed.
 */
#include "platform/foundation/disk_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/device/simulated_device.h"
#include "platform/foundation/disk_hardware.h"

namespace dvz {
namespace {

bool diskIsFull() { return simulatedHardware<DiskHardware>().diskFull; }

}  // namespace

std::unique_ptr<DiskFileWriter> DiskFileWriter::create(const std::string& path,
                                                       std::string* error, bool* outOfSpace) {
  if (outOfSpace != nullptr) *outOfSpace = false;
  // Checked before open(), because O_TRUNC would otherwise empty an existing file even though
  // nothing could then be written to it.
  if (diskIsFull()) {
    if (error != nullptr) *error = kDiskFullReason;
    if (outOfSpace != nullptr) *outOfSpace = true;
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error != nullptr) *error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<DiskFileWriter>(new DiskFileWriter(fd));
}

DiskFileWriter::~DiskFileWriter() { close(); }

bool DiskFileWriter::write(const std::uint8_t* bytes, std::size_t count) {
  if (fd_ < 0) return false;
  if (diskIsFull()) {
    outOfSpace_ = true;
    failure_ = kDiskFullReason;
    return false;
  }
  // write() may store fewer bytes than asked, so the loop advances by what was taken: 10 bytes
  // with 6 stored leaves 4 for the next pass. An interrupted call is simply repeated.
  while (count > 0) {
    const ssize_t n = ::write(fd_, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      outOfSpace_ = n < 0 && errno == ENOSPC;
      failure_ = std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool DiskFileWriter::seek(std::int64_t offset) {
  return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == offset;
}

bool DiskFileWriter::close() {
  // A second close, such as the destructor's after an explicit one, touches no descriptor and
  // repeats the verdict on the writes.
  if (fd_ < 0) return failure_.empty();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!closed && failure_.empty()) failure_ = std::strerror(errno);
  return closed && failure_.empty();
}

}  // namespace dvz
