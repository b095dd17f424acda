#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace dvz {

// Where the bytes of a file being written go, in order, with a move back to patch what was
// written earlier.
class FileSink {
 public:
  virtual ~FileSink() = default;
  // False when the bytes could not be stored; failure() then tells why.
  virtual bool write(const std::uint8_t* bytes, std::size_t count) = 0;
  // Moves to `offset` from the file's start; false when it cannot.
  virtual bool seek(std::int64_t offset) = 0;
  virtual std::string failure() const = 0;
};

// A file being written on the device's disk, as the platform's own writers (recorders, movie
// outputs) write: it cannot be made, and no byte can be added to it, while the disk is full.
class DiskFileWriter final : public FileSink {
 public:
  // Makes (or empties) the file at `path`; none, with the reason in `error`, when it cannot be
  // made. `outOfSpace` is set when the reason is a full disk.
  static std::unique_ptr<DiskFileWriter> create(const std::string& path, std::string* error,
                                                bool* outOfSpace = nullptr);
  ~DiskFileWriter() override;
  DiskFileWriter(const DiskFileWriter&) = delete;
  DiskFileWriter& operator=(const DiskFileWriter&) = delete;

  bool write(const std::uint8_t* bytes, std::size_t count) override;
  bool seek(std::int64_t offset) override;
  std::string failure() const override { return failure_; }
  // A write failed because the disk was full.
  bool outOfSpace() const { return outOfSpace_; }
  // Closes the file; false when what was written could not all be stored.
  bool close();

 private:
  explicit DiskFileWriter(int fd) : fd_(fd) {}
  int fd_ = -1;
  bool outOfSpace_ = false;
  std::string failure_;
};

// What a writer says when the disk has no room left.
inline constexpr const char* kDiskFullReason = "there is not enough space on the disk";

}  // namespace dvz
