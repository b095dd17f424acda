#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"

namespace dvz {

// What a station in another process heard from the device.
struct StationLog {
  std::vector<std::string> messages;  // the device's messages, in order
  bool deviceClosed = false;          // the device ended the link
  std::string failure;                // why the station gave up, if it did
};

// A desktop station in a child process, as a real one is a process of its own beside the
// device: it connects to 127.0.0.1:port, trying again every 50 ms; answers the device's
// "GetAllTests" with `list` at once; and takes every message until the device closes the link.
class StationProcess {
 public:
  StationProcess() = default;
  ~StationProcess();
  StationProcess(const StationProcess&) = delete;
  StationProcess& operator=(const StationProcess&) = delete;

  bool start(int port, const std::string& list, Duration giveUpAfter = milliseconds(20'000));
  // The same station, up and waiting: it tries to connect only once go() tells it to (a station
  // that is told when a device appears, and so connects at its first try).
  bool startHeld(int port, const std::string& list, Duration giveUpAfter = milliseconds(20'000));
  void go();
  // Waits for the station to end and tells what it heard; none when it had not ended in time.
  std::optional<StationLog> finish(Duration timeout);

 private:
  bool launch(int port, const std::string& list, Duration giveUpAfter, bool held);
  void stop();

  pid_t pid_ = -1;
  int results_ = -1;
  int go_ = -1;
};

}  // namespace dvz
