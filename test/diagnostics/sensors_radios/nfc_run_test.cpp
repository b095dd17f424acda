// The NFC test run through the runner: the tap starts a reader session, the first tag passes
// (the session's end after it is no failure), an end without a tag offers a retry that scans at
// once, and models or systems without the reader say "NA".
#include <functional>

#include "core/view_controller.h"
#include "diagnostics/sensors_radios/nfc_models.h"
#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/radios/nfc_hardware.h"
#include "platform/radios/nfc_reader_session.h"

namespace dvz::apptest {
namespace {

const char* const kList = "M_NFC#M_Unknown#";
const char* const kScanning = "Scanning NFC tag... \n\nPlace NDEF tag near the earpiece of iPhone.";

TEST(NFCModels, TheModelsWithAReader) {
  const std::pair<const char*, bool> cases[] = {
      {"iPhone 7", true},           {"iPhone 7 Plus", true},      {"iPhone 8 Plus", true},
      {"iPhone SE", false},         {"iPhone SE 2nd Gen", true},  {"iPhone SE 3rd Gen", false},
      {"iPhone X", true},           {"iPhone XS Max", true},      {"iPhone 11 Pro", true},
      {"iPhone 13", true},          {"iPhone 16 Pro Max", true},  {"iPhone 6s", false},
      {"iPad Pro 11 Inch 2nd Generation", false}, {"iPod Touch 7th Generation", false},
      {"", false},
  };
  for (const auto& [model, reader] : cases) {
    SCOPED_TRACE(model);
    EXPECT_EQ(hasNFC(model), reader);
  }
}

class NFCTest : public SensorsRadiosTest {
 protected:
  void startScan() {
    ASSERT_TRUE(startManual(kList));
    op("tap \"NFC_icon\"");
    advance(3);
  }
  NFCHardware& reader() { return simulatedHardware<NFCHardware>(); }
};

TEST_F(NFCTest, TheFirstTagPassesAndTheSessionsEndAfterItIsNoFailure) {
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(title(), "NFC");
  EXPECT_EQ(description(), "Tap the icon to start NFC test");
  EXPECT_TRUE(shows("[Skip]"));
  op("tap \"NFC_icon\"");
  EXPECT_EQ(description(), "Place a NDEF NFC tag near the iPhone's earpeice for scanning.");
  EXPECT_FALSE(shows("[Skip]"));
  EXPECT_FALSE(shows("[image NFC_icon]"));
  EXPECT_TRUE(shows("NFC reader sheet: Place the NFC Tag"));
  advance(3);
  EXPECT_EQ(description(), kScanning);

  op("nfc tag \"hello\"");
  EXPECT_FALSE(shows("NFC reader sheet"));
  advance(2);
  EXPECT_EQ(description(), kScanning);
  advance(1);
  EXPECT_EQ(description(), "NFC Tag detected successfully.");
  EXPECT_TRUE(shows("(image NFC_pass)"));
  EXPECT_EQ(messages(), (Messages{"*%Hello#NFC#Running#%*", "*%Hello#NFC#Pass#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_NFC#Pass"});
  advance(2999);
  EXPECT_TRUE(pageShown());
  EXPECT_FALSE(shows("(image NFC_fail)"));
  advance(1);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_EQ(runner->indx, 2);
  EXPECT_FALSE(runner->bRetap);
}

// Each way a session ends before a tag: the error's own text, then the retry alert.
TEST_F(NFCTest, AnEndWithoutATagFailsWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"nfc cancel", "Session invalidated by user"},
      {"nfc error", "Session invalidated unexpectedly"},
      {"sleep 59997", "Session timeout"},  // the system's 60 s from the session's begin
  };
  startScan();
  for (const auto& [command, reason] : cases) {
    SCOPED_TRACE(command);
    op(command);
    advance(3);
    EXPECT_EQ(description(),
              std::string("Unable to detect NFC tag. \n\nThe session was invalidated: ") + reason);
    EXPECT_TRUE(shows("(image NFC_fail)"));
    advance(1999);
    EXPECT_EQ(frontAlert(), nullptr);
    advance(1);
    EXPECT_EQ(alertTitle(), "NFC");
    EXPECT_EQ(alertMessage(), "Do you want to retry?");
    // "Yes": the scan starts again at once, without the icon or the Skip.
    op("tap \"Yes\"");
    EXPECT_EQ(messages().back(), "*%Hello#NFC#Running#%*");
    EXPECT_TRUE(runner->bRetap);
    EXPECT_FALSE(shows("[image NFC_icon]"));
    EXPECT_FALSE(shows("[Skip]"));
    EXPECT_TRUE(shows("NFC reader sheet: Place the NFC Tag"));
    advance(3);
    EXPECT_EQ(description(), kScanning);
  }
  op("nfc tag \"found\"");
  advance(3003);
  EXPECT_EQ(records(), std::vector<std::string>{"M_NFC#Pass"});
  EXPECT_FALSE(runner->bRetap);  // the next test shows its own icon step
  EXPECT_EQ(reader().sessionsBegun, 4);
}

TEST_F(NFCTest, NoToTheRetryReportsAFail) {
  startScan();
  op("nfc cancel");
  advance(2003);
  op("tap \"No\"");
  EXPECT_EQ(messages(), (Messages{"*%Hello#NFC#Running#%*", "*%Hello#NFC#Fail#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_NFC#Fail"});
  EXPECT_FALSE(runner->bRetap);
  EXPECT_FALSE(runner->bTap);
}

TEST_F(NFCTest, SkipBeforeTheTap) {
  ASSERT_TRUE(startManual(kList));
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), (Messages{"*%Hello#NFC#Running#%*", "*%Hello#NFC#Skip#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_NFC#Skip"});
  EXPECT_EQ(reader().sessionsBegun, 0);
}

// The platform calls the delegate from a queue of its own, so a call of the session that an
// earlier attempt began may still come once a retry has begun a new one. Here it comes while the
// retry's own session shows its failure.
struct LateCall {
  const char* label;
  std::function<void(ViewController&, NFCNDEFReaderSession&)> call;
};

void PrintTo(const LateCall& c, std::ostream* os) { *os << c.label; }

class NFCLateCallTest : public NFCTest, public ::testing::WithParamInterface<LateCall> {};

TEST_P(NFCLateCallTest, ACallOfTheEarlierAttemptsSessionChangesNothingOnTheRetry) {
  startScan();
  const std::shared_ptr<NFCNDEFReaderSession> earlier = reader().scanning;
  ASSERT_NE(earlier, nullptr);
  op("nfc cancel");
  advance(2003);
  op("tap \"Yes\"");
  advance(3);
  ASSERT_EQ(description(), kScanning);
  ASSERT_NE(reader().scanning, earlier);
  op("nfc cancel");
  advance(3);
  const std::string failure =
      "Unable to detect NFC tag. \n\nThe session was invalidated: Session invalidated by user";
  ASSERT_EQ(description(), failure);
  messages();

  GetParam().call(*runner, *earlier);
  advance(3);
  EXPECT_EQ(description(), failure);
  EXPECT_FALSE(shows("(image NFC_pass)"));
  EXPECT_FALSE(runner->bTap);
  EXPECT_TRUE(messages().empty());
  advance(1996);
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1);
  EXPECT_EQ(alertMessage(), "Do you want to retry?");
  op("tap \"No\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#NFC#Fail#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_NFC#Fail"});
  advance(10'000);
  EXPECT_EQ(frontAlert(), nullptr) << "one retry question";
  EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, NFCLateCallTest,
    ::testing::Values(
        LateCall{"active",
                 [](ViewController& r, NFCNDEFReaderSession& s) {
                   r.readerSessionDidBecomeActive(s);
                 }},
        LateCall{"a tag read",
                 [](ViewController& r, NFCNDEFReaderSession& s) {
                   r.readerSession_didDetectNDEFs(s, {NFCNDEFMessage{{NFCNDEFPayload{"late"}}}});
                 }},
        LateCall{"ended by a reader error",
                 [](ViewController& r, NFCNDEFReaderSession& s) {
                   r.readerSession_didInvalidateWithError(
                       s, NSError{NFCErrorDomain, 202, "Session invalidated unexpectedly"});
                 }}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

// A model without a reader, and a system without the reader session, say "NA" after 2 s.
struct Device {
  const char* machine;
  const char* systemVersion;
};

class NFCNotAvailableTest : public NFCTest, public ::testing::WithParamInterface<Device> {};

TEST_P(NFCNotAvailableTest, WithoutAReaderTheTestSaysNA) {
  currentDeviceInfo().machine = GetParam().machine;
  currentDeviceInfo().systemVersion = GetParam().systemVersion;
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(description(), "NFC is not available in this device.");
  EXPECT_FALSE(shows("[Skip]"));
  EXPECT_FALSE(shows("[image NFC_icon]"));
  EXPECT_TRUE(shows("(image NFC_icon)"));
  EXPECT_EQ(messages(), (Messages{"*%Hello#NFC#Running#%*", "*%Hello#NFC#NA#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_NFC#NA"});
  advance(1999);
  EXPECT_TRUE(pageShown());
  advance(1);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->indx, 2);
  EXPECT_EQ(reader().sessionsBegun, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, NFCNotAvailableTest,
                         ::testing::Values(Device{"iPhone8,4", "15.8"},  // an iPhone SE
                                           Device{"iPhone10,1", "10.3"}),  // an iPhone 8
                         [](const auto& paramInfo) {
                           return caseName(std::string(paramInfo.param.machine) + " " +
                                           paramInfo.param.systemVersion);
                         });

}  // namespace
}  // namespace dvz::apptest
