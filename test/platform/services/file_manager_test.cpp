/*
 * Tests of writing, reading and removing files, run against a simulated disk whose files lie in a
 * real folder on the host. A test asks the manager for the Documents folder, which makes it on
 * first use, and hands URLs inside it to the write, read and remove calls. DiskHardware is the
 * state they share: documentsPath tells where the folder lies, and its flags inject faults into
 * the calls that follow. A URL is good only until the next reset, since the folder made afterwards
 * has another path.
 */
#include "platform/foundation/file_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/device/simulated_device.h"
#include "platform/foundation/disk_hardware.h"
#include "services_fixture.h"

namespace dvz {
namespace {

namespace fs = std::filesystem;

// Reads with the host's own file stream and not with the code under test, so a write that alters
// the text can't be hidden by the read. A file that can't be opened gives an empty string, so
// compare the result with text that isn't empty.
std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileManagerTest : public ServicesTest {
 protected:
  NSFileManager& files() { return NSFileManager::defaultManager(); }
  // Fetched at each call and not kept in a member, so no test holds on to a reference across a
  // reset.
  DiskHardware& disk() { return simulatedHardware<DiskHardware>(); }
  // Asking is not harmless: the first call makes the folder and fills documentsPath. The result is
  // null when the manager names no folder.
  std::shared_ptr<NSURL> documents() {
    auto urls = files().URLsForDirectory_inDomains(NSSearchPathDirectory::DocumentDirectory,
                                                   NSSearchPathDomainMask::UserDomainMask);
    return urls.empty() ? nullptr : urls.front();
  }
  // Null when there is no Documents folder, so a test checks this result, or documents(), before
  // it dereferences it.
  std::shared_ptr<NSURL> fileInDocuments(const std::string& name) {
    auto folder = documents();
    return folder ? folder->URLByAppendingPathComponent(name) : nullptr;
  }
  bool write(const std::string& text, const NSURL& url, NSErrorPtr* error = nullptr,
             bool atomically = false) {
    return writeToURL_atomically_encoding_error(text, url, atomically, StringEncoding::UTF8, error);
  }
  // An empty optional means that the read failed; an empty file gives an empty string instead.
  std::optional<std::string> read(const NSURL& url, NSErrorPtr* error = nullptr,
                                  StringEncoding encoding = StringEncoding::UTF8) {
    return stringWithContentsOfURL_encoding_error(url, encoding, error);
  }
};

TEST_F(FileManagerTest, DocumentsFolderIsMadeOnFirstUseAndRemovedByAReset) {
  // Has to come before the first documents(), which fills the path.
  EXPECT_TRUE(disk().documentsPath.empty()) << "nothing is made before it is asked for";
  const auto folder = documents();
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->isFileURL());
  const fs::path made = folder->path();
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(made.filename(), "Documents");
  // The folder lies two levels below the temporary folder, inside a parent of its own. That parent
  // is what the permissions below are checked on and what the reset has to remove.
  EXPECT_EQ(made.parent_path().parent_path(), fs::temp_directory_path());
  EXPECT_EQ(fs::status(made.parent_path()).permissions() & fs::perms::others_all, fs::perms::none)
      << "the folder is the process's own";
  EXPECT_EQ(disk().documentsPath, made.string());
  EXPECT_EQ(documents()->path(), made.string()) << "the same folder every time";
  ASSERT_TRUE(write("kept until the reset", *fileInDocuments("probe.txt")));

  NSFileManager::resetForTesting();
  EXPECT_FALSE(fs::exists(made.parent_path())) << "the reset removes what the process made";
  EXPECT_TRUE(disk().documentsPath.empty());
  const auto again = documents();
  ASSERT_NE(again, nullptr);
  // A different path means that a URL kept from before the reset can't reach into the new folder.
  EXPECT_NE(again->path(), made.string());
  EXPECT_TRUE(fs::is_directory(again->path()));
  EXPECT_FALSE(fs::exists(fs::path(again->path()) / "probe.txt"));
}

TEST_F(FileManagerTest, DeviceWithoutDocumentsFolderHasNone) {
  // Set before documents() is first called, since that call would otherwise make the folder.
  disk().hasDocumentsFolder = false;
  EXPECT_EQ(documents(), nullptr);
  EXPECT_TRUE(disk().documentsPath.empty()) << "no folder is made for it";
}

TEST_F(FileManagerTest, DocumentsFolderPlacedBySimulatorIsUsedAndLeftInPlace) {
  // mkdtemp writes the name it chose over the six X's, so the string can't be const, and from the
  // next line on it holds the real path.
  std::string pattern = (fs::temp_directory_path() / "devize-documents-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // A path that is set before the first use counts as placed from outside: the manager uses it,
  // and the reset forgets it without deleting it. That is why the test removes the folder itself
  // at the end.
  disk().documentsPath = pattern;
  ASSERT_NE(documents(), nullptr);
  EXPECT_EQ(documents()->path(), pattern);
  ASSERT_TRUE(write("text", *fileInDocuments("probe.txt")));
  EXPECT_EQ(contentsOf(fs::path(pattern) / "probe.txt"), "text");

  NSFileManager::resetForTesting();
  EXPECT_TRUE(fs::exists(fs::path(pattern) / "probe.txt")) << "not the process's to remove";
  fs::remove_all(pattern);
}

TEST_F(FileManagerTest, WriteReplacesReadReturnsAndRemoveDeletesTheFile) {
  for (bool atomically : {false, true}) {
    SCOPED_TRACE(atomically ? "atomically" : "in place");
    // The space checks that path() gives the name as the file system knows it, where a URL string
    // would carry %20.
    const auto url = fileInDocuments("probe file.txt");
    ASSERT_NE(url, nullptr);
    NSErrorPtr error;
    // The longer text goes first on purpose. It has 22 characters and "second" has 6, so a write
    // that didn't cut the file short would leave 16 old characters behind and the read below would
    // show them.
    ASSERT_TRUE(write("the first, longer text", *url, &error, atomically));
    EXPECT_EQ(error, nullptr);
    ASSERT_TRUE(write("second", *url, &error, atomically));
    EXPECT_EQ(read(*url, &error), "second");
    EXPECT_EQ(error, nullptr);
    EXPECT_TRUE(files().fileExistsAtPath(url->path()));
    // A default directory_iterator is the end, so the distance is the number of entries. One entry
    // shows that an atomic write leaves no temporary file beside the real one.
    EXPECT_EQ(std::distance(fs::directory_iterator(documents()->path()), fs::directory_iterator()),
              1)
        << "nothing but the file is left in the folder";

    EXPECT_TRUE(files().removeItemAtURL_error(*url, &error));
    EXPECT_EQ(error, nullptr);
    EXPECT_FALSE(files().fileExistsAtPath(url->path()));
  }
}

// Every case runs the same write, read and removal with at most one fault switched on, so a fault
// that spilled over into another kind of call would break one of the other expectations.
TEST_F(FileManagerTest, InjectedFaultsFailOrAlterOnlyTheirOwnKindOfCall) {
  struct Case {
    const char* name;
    // A pointer to a data member lets the table name the flag itself; disk().*c.fault then sets it
    // on the current disk.
    bool DiskHardware::*fault;  // null: a healthy disk
    long writeError;                        // 0: the write succeeds
    std::optional<std::string> readBack;    // none: the read fails
    long removeError;                       // 0: the removal succeeds
    std::string storedAtEnd;                // what the disk holds afterwards; empty: no file
  };
  using S = DiskHardware;
  // With a full disk, "fresh" is refused and the earlier "stale" must survive, so the read returns
  // "stale" and the removal still works. With altered writes the call reports success, and only
  // reading back shows "Fresh".
  const Case cases[] = {
      {"healthy", nullptr, 0, "fresh", 0, ""},
      {"disk full", &S::diskFull, NSFileWriteOutOfSpaceError, "stale", 0, ""},
      {"reads fail", &S::readFails, 0, std::nullopt, 0, ""},
      {"writes altered", &S::writesAltered, 0, "Fresh", 0, ""},
      {"removals fail", &S::removeFails, 0, "fresh", NSFileWriteNoPermissionError, "fresh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a disk without the fault of the case before. The URL is taken after the
    // reset because it names the folder in use from then on.
    resetDevice();
    const auto url = fileInDocuments("probe.txt");
    ASSERT_NE(url, nullptr);
    // Written while the disk is still healthy; with the fault already on, the full disk would
    // refuse this text too.
    ASSERT_TRUE(write("stale", *url));
    if (c.fault) disk().*c.fault = true;

    NSErrorPtr error;
    EXPECT_EQ(write("fresh", *url, &error), c.writeError == 0);
    if (c.writeError != 0) {
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->domain, NSCocoaErrorDomain);
      EXPECT_EQ(error->code, c.writeError);
      EXPECT_NE(error->localizedDescription.find("“probe.txt”"), std::string::npos);
    } else {
      EXPECT_EQ(error, nullptr);
    }

    error = nullptr;
    EXPECT_EQ(read(*url, &error), c.readBack);
    if (!c.readBack) {
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->domain, NSCocoaErrorDomain);
      EXPECT_EQ(error->code, NSFileReadUnknownError);
      EXPECT_NE(error->localizedDescription.find("“probe.txt”"), std::string::npos);
    }

    error = nullptr;
    EXPECT_EQ(files().removeItemAtURL_error(*url, &error), c.removeError == 0);
    if (c.removeError != 0) {
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->code, c.removeError);
      EXPECT_NE(error->localizedDescription.find("“probe.txt”"), std::string::npos);
    }
    // An empty storedAtEnd stands for a missing file, not for a file of no length.
    EXPECT_EQ(files().fileExistsAtPath(url->path()), !c.storedAtEnd.empty());
    if (!c.storedAtEnd.empty()) {
      EXPECT_EQ(contentsOf(url->path()), c.storedAtEnd);
    }
  }
}

TEST_F(FileManagerTest, FullDiskMakesNoNewFile) {
  disk().diskFull = true;
  const auto url = fileInDocuments("new.txt");
  ASSERT_NE(url, nullptr);
  // Both ways must refuse and leave nothing behind, not even an empty file.
  for (bool atomically : {false, true}) {
    EXPECT_FALSE(write("text", *url, nullptr, atomically));
    EXPECT_FALSE(files().fileExistsAtPath(url->path()));
  }
}

TEST_F(FileManagerTest, ReadingWhatIsNotAReadableFileFails) {
  struct Case {
    const char* name;
    // A function and not a URL, because the table is built before the loop resets the device; each
    // URL has to be made after that reset.
    std::function<std::shared_ptr<NSURL>()> url;
    long readError;
    bool removes;  // a removal of it succeeds
  };
  // Reading and removing part ways for a folder: it has no text to read, yet it can be removed.
  // That case deletes the Documents folder itself, and the reset at the start of the next round
  // puts things right.
  const Case cases[] = {
      {"missing file", [this] { return fileInDocuments("missing.txt"); }, NSFileReadUnknownError,
       false},
      {"a folder", [this] { return documents(); }, NSFileReadUnknownError, true},
      {"not a file URL", [] { return NSURL::URLWithString("https://example.com/probe.txt"); },
       NSFileReadUnknownError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    const auto url = c.url();
    ASSERT_NE(url, nullptr);
    NSErrorPtr error;
    EXPECT_EQ(read(*url, &error), std::nullopt);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain, NSCocoaErrorDomain);
    EXPECT_EQ(error->code, c.readError);
    EXPECT_EQ(read(*url), std::nullopt) << "without an error out-parameter";

    error = nullptr;
    EXPECT_EQ(files().removeItemAtURL_error(*url, &error), c.removes);
    if (!c.removes) {
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->code, NSFileNoSuchFileError);
    }
  }
  // Nor can a file be written where there is no file URL or no folder for it.
  for (const auto& url : {NSURL::URLWithString("https://example.com/probe.txt"),
                          NSURL::fileURLWithPath("/nonexistent-folder/probe.txt")}) {
    SCOPED_TRACE(url->absoluteString());
    for (bool atomically : {false, true}) {
      NSErrorPtr error;
      EXPECT_FALSE(write("text", *url, &error, atomically));
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->domain, NSCocoaErrorDomain);
      EXPECT_FALSE(write("text", *url, nullptr, atomically)) << "without an error out-parameter";
    }
  }
}

TEST_F(FileManagerTest, ReadDecodesInTheGivenEncodingOrFails) {
  struct Case {
    const char* name;
    std::string bytes;
    StringEncoding encoding;
    std::optional<std::string> text;
  };
  // The bytes C3 A9 are one character in UTF-8. ASCII has no bytes above 7F, so it fails; Latin 1
  // takes each byte as a character, and the two come back in UTF-8 as C3 83 C2 A9. The UTF-16
  // bytes need their length of 6 spelled out, as the literal contains zeros, and the mark is not
  // part of the text returned.
  const Case cases[] = {
      {"UTF-8", "caf\xC3\xA9", StringEncoding::UTF8, "caf\xC3\xA9"},
      {"UTF-8 as ASCII", "caf\xC3\xA9", StringEncoding::ASCII, std::nullopt},
      {"UTF-8 as Latin 1", "caf\xC3\xA9", StringEncoding::ISOLatin1, "caf\xC3\x83\xC2\xA9"},
      {"cut-off UTF-8", "caf\xC3", StringEncoding::UTF8, std::nullopt},
      {"UTF-16 with a byte-order mark", std::string("\xFF\xFEh\0i\0", 6), StringEncoding::UTF16,
       "hi"},
      {"odd UTF-16", "abc", StringEncoding::UTF16, std::nullopt},
      {"empty", "", StringEncoding::ASCII, ""},
  };
  const auto url = fileInDocuments("encoded.txt");
  ASSERT_NE(url, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the read. Truncating drops what the case before left in the file.
    std::ofstream(url->path(), std::ios::binary | std::ios::trunc) << c.bytes;
    NSErrorPtr error;
    EXPECT_EQ(read(*url, &error, c.encoding), c.text);
    if (c.text) {
      EXPECT_EQ(error, nullptr);
    } else {
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->domain, NSCocoaErrorDomain);
      EXPECT_EQ(error->code, NSFileReadInapplicableStringEncodingError);
      EXPECT_NE(error->localizedDescription.find("“encoded.txt”"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace dvz
