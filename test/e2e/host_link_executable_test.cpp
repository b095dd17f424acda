// The real executable on real time, reached by a station over TCP.
#include <gtest/gtest.h>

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
  const TempFile archive(std::string(payload.begin(), payload.end()), "devize-archive");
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
  EXPECT_FALSE(station.readFrame(std::chrono::milliseconds(200)));
  EXPECT_TRUE(device.waitForStdoutLine("Connection: true", milliseconds(2000)));

  const std::string list = "G_Charger#";
  ASSERT_TRUE(station.sendFrame(testListFrameType, 0,
                                std::vector<std::uint8_t>(list.begin(), list.end())));
  EXPECT_TRUE(device.waitForStdoutLine("Decoded String: G_Charger#", milliseconds(2000)));

  Station later;
  ASSERT_TRUE(later.connect(port, std::chrono::milliseconds(1000)));
  EXPECT_FALSE(later.readFrame(std::chrono::milliseconds(300)));
  EXPECT_TRUE(device.running());
}

}  // namespace
}  // namespace dvz
