// The real executable on real time, reached by a station over TCP.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station.h"
#include "support/temp_file.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;

// What Python's plistlib makes of a payload: the keyed archive's root string, or an error.
std::string plistlibRoot(const std::vector<std::uint8_t>& payload) {
  // Built from the iterator pair, so zero bytes in the binary payload are kept. The file has to
  // exist until the command below has finished reading it.
  const TempFile archive(std::string(payload.begin(), payload.end()), "devize-archive");
  // The backslashes keep the shell from expanding the dollar names inside the double quotes. The
  // root entry is an index into the objects table. A failed assert prints nothing to standard
  // output, and end='' leaves out the newline, so the result can be compared directly.
  const std::string command =
      "python3 -c \"import plistlib,sys; p=plistlib.loads(open(sys.argv[1],'rb').read()); "
      "assert p['\\$archiver']=='NSKeyedArchiver' and p['\\$version']==100000; "
      "print(p['\\$objects'][p['\\$top']['root'].data], end='')\" " +
      archive.path();
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  // Empty when the command could not be started or Python stopped with an error; the caller then
  // sees a mismatch.
  return out;
}

TEST(HostLinkExecutable, StationIsGreetedOnceWithAKeyedArchiveAndLaterStationsHearNothing) {
  DeviceProcess device;
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(device.start({"--port", std::to_string(port)}));

  Station station;
  ASSERT_TRUE(station.connect(port, std::chrono::milliseconds(1000)));
  const auto frame = station.readFrame(std::chrono::milliseconds(2000));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->header.version, 1u);
  EXPECT_EQ(frame->header.type, hostMessageFrameType);
  EXPECT_EQ(frame->header.tag, 0u);
  EXPECT_EQ(plistlibRoot(frame->payload), getAllTestsMessage);
  // The greeting is sent once: nothing more may follow it while the station stays silent.
  EXPECT_FALSE(station.readFrame(std::chrono::milliseconds(200)));
  EXPECT_TRUE(device.waitForStdoutLine("Connection: true", milliseconds(2000)));

  const std::string list = "G_Charger#";
  ASSERT_TRUE(station.sendFrame(testListFrameType, 0,
                                std::vector<std::uint8_t>(list.begin(), list.end())));
  EXPECT_TRUE(device.waitForStdoutLine("Decoded String: G_Charger#", milliseconds(2000)));

  // The first station is still connected here. The later one gets its TCP connection, but no
  // greeting, and the application keeps running.
  Station later;
  ASSERT_TRUE(later.connect(port, std::chrono::milliseconds(1000)));
  EXPECT_FALSE(later.readFrame(std::chrono::milliseconds(300)));
  EXPECT_TRUE(device.running());
}

// Another program holds the port: the operator is told in one line, and the application runs on
// as if it had not tried (it reports nothing itself).
TEST(HostLinkExecutable, APortInUseIsOneClearLineOnTheOperatorConsoleAndTheRunGoesOn) {
  const PortHolder other;
  ASSERT_GT(other.port(), 0);
  const std::string port = std::to_string(other.port());

  DeviceProcess device;
  ASSERT_TRUE(device.start({"--virtual-time", "--port", port, "--script",
                            device.tempFile("wait \"Start Devizevivod\" 10000\nquit\n")}));
  EXPECT_EQ(device.wait(milliseconds(10'000)), 0) << device.stderrText();
  const std::string line = "cannot listen on 127.0.0.1:" + port +
                           ": the port is in use (bind: Address already in use); no station can "
                           "connect\n";
  const std::string console = device.stderrText();
  ASSERT_NE(console.find(line), std::string::npos) << console;
  EXPECT_EQ(console.find(line, console.find(line) + 1), std::string::npos) << "one line";
  EXPECT_EQ(device.stdoutText().find("listen"), std::string::npos) << device.stdoutText();
}

// Each activation asks the application's listener to listen again; while the port is its own
// the operator hears nothing of it, and a station still connects afterwards.
TEST(HostLinkExecutable, ActivationsWithoutAStationSayNothingOfTheApplicationsOwnPort) {
  DeviceProcess device;
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(device.start({"--virtual-time", "--port", std::to_string(port), "--script",
                            device.tempFile("wait \"Start Devizevivod\" 10000\n"
                                            "interrupt 100\ninterrupt 100\n"
                                            "background\nforeground\n")}));
  ASSERT_TRUE(device.waitForStdoutLine("applicationWillEnterForeground", milliseconds(10'000)))
      << device.stderrText();
  Station station;
  ASSERT_TRUE(station.connect(port, milliseconds(2000)));
  EXPECT_TRUE(station.readFrame(milliseconds(2000)));
  EXPECT_EQ(device.stderrText().find("cannot listen"), std::string::npos) << device.stderrText();
  device.typeLine("quit");
  EXPECT_EQ(device.wait(milliseconds(10'000)), 0) << device.stderrText();
}

}  // namespace
}  // namespace dvz
