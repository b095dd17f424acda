#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"
#include "platform/peer/peer_frame.h"

namespace dvz {

struct StationFrame {
  PeerFrame header;
  std::vector<std::uint8_t> payload;
};

// The desktop station's end of the host link, for tests: a plain client socket driven from test
// code. Every call that waits takes a pump, which runs the device's side for a moment while the
// station waits, so a test with the device on the same thread never deadlocks; without a pump the
// station blocks in poll() (the device is another process). Timeouts are wall time and only bound
// a failing test; nothing here waits for time to pass.
class Station {
 public:
  using Pump = std::function<void()>;
  // Runs the installed main queue for about a millisecond (tasks and descriptors; the virtual
  // clock stays where it is).
  static Pump mainQueuePump();

  Station() = default;
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // Connects to 127.0.0.1:port, trying again until `timeout` (the listener may not be up yet).
  bool connect(int port, Duration timeout, const Pump& pump = {});
  bool isConnected() const { return fd_ >= 0; }
  int localPort() const;

  static std::vector<std::uint8_t> encodeFrame(std::uint32_t type, std::uint32_t tag,
                                               std::span<const std::uint8_t> payload,
                                               std::uint32_t version = kPeerFrameVersion);
  bool sendFrame(std::uint32_t type, std::uint32_t tag, std::span<const std::uint8_t> payload,
                 const Pump& pump = {}, std::uint32_t version = kPeerFrameVersion);
  // Several frames in one write: concatenate encodeFrame() results and send them here.
  bool sendRaw(std::span<const std::uint8_t> bytes, const Pump& pump = {});
  // One write per piece of `pieceSize` bytes, pumping the device between pieces.
  bool sendInPieces(std::span<const std::uint8_t> bytes, std::size_t pieceSize, const Pump& pump);

  std::optional<std::vector<std::uint8_t>> readBytes(std::size_t count, Duration timeout,
                                                     const Pump& pump = {});
  std::optional<StationFrame> readFrame(Duration timeout, const Pump& pump = {});
  // The string inside the next frame, a device message (type 100 holding a keyed archive);
  // nothing when no frame came, it has another type or its payload is no such archive.
  std::optional<std::string> readMessage(Duration timeout, const Pump& pump = {});
  // Reads (and drops) whatever still arrives until the device closes the connection; false when
  // it is still open after `timeout`.
  bool waitForClose(Duration timeout, const Pump& pump = {});
  // What a station does with a device that has just started: connects, hears
  // "*%Hello#GetAllTests#OK#%*" and sends `list` as the test list. False when a step fails.
  bool handOverList(int port, const std::string& list, Duration timeout);
  // Every message until the device closes the connection, or until none came for `quiet`.
  std::vector<std::string> messagesUntilClosed(Duration quiet);
  // The device closed the connection (end of stream or reset) as far as reads have seen.
  bool deviceClosed() const { return closed_; }

  void close();
  // Sends end of stream but keeps reading.
  void halfClose();
  // Goes away abruptly: the device sees a reset instead of an orderly end.
  void vanish();

 private:
  bool fill(std::size_t count, TimePoint deadline, const Pump& pump);
  void wait(short events, TimePoint deadline, const Pump& pump) const;

  int fd_ = -1;
  std::vector<std::uint8_t> received_;
  bool closed_ = false;
};

// A port on 127.0.0.1 that was free a moment ago: one for the device to listen on.
int freeLoopbackPort();

// Another program's listener on 127.0.0.1: a socket that listens on `port` (0: any free one)
// while the object lives. port() is -1 when it could not listen.
class PortHolder {
 public:
  explicit PortHolder(int port = 0);
  ~PortHolder();
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = -1;
};

}  // namespace dvz
