/*
 * Carries out the file calls on real folders of this machine, while the switches in DiskHardware,
 * read at each call, make reads, writes or removals fail or alter what is stored. The device's own
 * folders are made on demand under one temporary root, which an exit handler removes. Failures
 * come back as false or an empty result, with an NSError where the call has an out-parameter for
 * one.
 */
#include "platform/foundation/file_manager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/device/simulated_device.h"
#include "platform/foundation/disk_hardware.h"

namespace dvz {
namespace fs = std::filesystem;
namespace {

DiskHardware& hardware() { return simulatedHardware<DiskHardware>(); }

// The private folder this process made for the device's disk; removed at exit.
std::string& madeRoot() {
  // Never destroyed, so the string is still valid when removeMadeRoot() runs at exit.
  static auto& root = *new std::string;
  return root;
}

void removeMadeRoot() {
  if (madeRoot().empty()) return;
  std::error_code ignored;
  fs::remove_all(madeRoot(), ignored);
  // With the name cleared, a second call does nothing and the next makeDeviceFolder() starts a new
  // root.
  madeRoot().clear();
}

// Returns the folder `name` under the root, making whichever of the two is not there yet, or an
// empty string when mkdtemp or create_directories fails. A folder that already exists is no error,
// so repeated calls give the same path while the root stands.
std::string makeDeviceFolder(const char* name) {
  if (madeRoot().empty()) {
    std::string pattern = (fs::temp_directory_path() / "devizevivod-disk-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so `pattern` becomes the root only
    // after it succeeds; after a failure the next call tries again.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    // A static initialiser runs once, so the handler is not registered again when a reset leads to
    // a second root.
    static const bool registered = [] { return std::atexit(removeMadeRoot) == 0; }();
    (void)registered;
    madeRoot() = pattern;
  }
  const fs::path folder = fs::path(madeRoot()) / name;
  std::error_code error;
  fs::create_directories(folder, error);
  return error ? std::string() : folder.string();
}

std::string makeDocumentsFolder() { return makeDeviceFolder("Documents"); }

NSError cocoaError(long code, std::string description) {
  return NSError{NSCocoaErrorDomain, code, std::move(description)};
}

std::string fileNameOf(const NSURL& url) { return fs::path(url.path()).filename().string(); }

}  // namespace

std::string NSTemporaryDirectory() {
  const std::string folder = makeDeviceFolder("tmp");
  // No slash is added on failure: the caller would otherwise get "/", the root of the file system.
  return folder.empty() ? folder : folder + "/";
}

NSFileManager& NSFileManager::defaultManager() {
  static auto& manager = *new NSFileManager;
  return manager;
}

void NSFileManager::resetForTesting() {
  removeMadeRoot();
  // Must be cleared along with the folder, because URLsForDirectory_inDomains makes a new one only
  // when this path is empty.
  hardware().documentsPath.clear();
}

std::vector<std::shared_ptr<NSURL>> NSFileManager::URLsForDirectory_inDomains(
    NSSearchPathDirectory, NSSearchPathDomainMask) {
  DiskHardware& sim = hardware();
  if (!sim.hasDocumentsFolder) return {};
  // A path that is already set is used as it stands; nothing here checks or creates it.
  if (sim.documentsPath.empty()) sim.documentsPath = makeDocumentsFolder();
  if (sim.documentsPath.empty()) return {};
  return {NSURL::fileURLWithPath(sim.documentsPath)};
}

bool NSFileManager::fileExistsAtPath(const std::string& path) const {
  std::error_code error;
  return fs::exists(path, error);
}

bool NSFileManager::removeItemAtURL_error(const NSURL& url, NSErrorPtr* error) {
  if (!url.isFileURL()) {
    setErrorOut(error, cocoaError(NSFileNoSuchFileError, "The file doesn’t exist."));
    return false;
  }
  if (hardware().removeFails) {
    setErrorOut(error, cocoaError(NSFileWriteNoPermissionError,
                                  "“" + fileNameOf(url) +
                                      "” couldn’t be removed because you don’t have permission "
                                      "to access it."));
    return false;
  }
  std::error_code failure;
  // remove_all returns how many entries it deleted, 3 for a folder with two files. Finding nothing
  // gives 0 without an error, so both are tested.
  if (fs::remove_all(url.path(), failure) == 0 || failure) {
    setErrorOut(error, cocoaError(NSFileNoSuchFileError,
                                  "“" + fileNameOf(url) + "” couldn’t be removed."));
    return false;
  }
  return true;
}

bool writeToURL_atomically_encoding_error(const std::string& text, const NSURL& url,
                                          bool atomically, StringEncoding,
                                          NSErrorPtr* error) {
  const DiskHardware& sim = hardware();
  if (!url.isFileURL() || sim.diskFull) {
    setErrorOut(error, cocoaError(NSFileWriteOutOfSpaceError,
                                  "The file “" + fileNameOf(url) +
                                      "” couldn’t be saved because there isn’t enough space."));
    return false;
  }
  std::string stored = text;
  // "Abc" is stored as "abc" (0x41 becomes 0x61) and the call still reports success, so only
  // reading the file back shows the change. front() needs a character, hence the check for empty
  // text.
  if (sim.writesAltered && !stored.empty()) stored.front() ^= 0x20;  // a flipped bit
  const fs::path target(url.path());
  // An atomic write of "a.txt" goes to "a.txt.tmp" beside it, so the old file stays whole until
  // the rename replaces it.
  const fs::path written = atomically ? fs::path(target.string() + ".tmp") : target;
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << stored;
    // Flushing here brings out errors that the destructor would swallow, and also catches a failed
    // open. The end of the block then closes the file before it is renamed.
    if (!out.flush()) {
      setErrorOut(error, cocoaError(NSFileWriteNoPermissionError,
                                    "The file “" + fileNameOf(url) + "” couldn’t be saved."));
      return false;
    }
  }
  if (atomically) {
    std::error_code failure;
    fs::rename(written, target, failure);
    if (failure) {
      setErrorOut(error, cocoaError(NSFileWriteNoPermissionError,
                                    "The file “" + fileNameOf(url) + "” couldn’t be saved."));
      return false;
    }
  }
  return true;
}

std::optional<std::string> stringWithContentsOfURL_encoding_error(const NSURL& url,
                                                                  StringEncoding encoding,
                                                                  NSErrorPtr* error) {
  // Only a file is opened: reading a folder would make the stream throw.
  std::error_code notAFile;
  const bool isFile = url.isFileURL() && fs::is_regular_file(url.path(), notAFile);
  std::ifstream in;
  if (isFile) in.open(url.path(), std::ios::binary);
  if (!isFile || hardware().readFails || !in) {
    setErrorOut(error, cocoaError(NSFileReadUnknownError,
                                  "The file “" + fileNameOf(url) + "” couldn’t be opened."));
    return std::nullopt;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto text = decodeString(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                           encoding);
  // The bytes were read but do not decode, so the code is 261 and not the 256 of a failed open;
  // the empty `text` is then returned as none.
  if (!text) {
    setErrorOut(error, cocoaError(NSFileReadInapplicableStringEncodingError,
                                  "The file “" + fileNameOf(url) +
                                      "” couldn’t be opened using the text encoding."));
  }
  return text;
}

}  // namespace dvz
