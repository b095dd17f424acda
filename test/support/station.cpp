/*
 * Plays the station's end of the device link over a loopback TCP socket. Arriving bytes gather in
 * received_ through fill(), and the reading methods take complete pieces off its front, so a frame
 * cut short by a timeout stays there for the next call. Device and station can share one thread:
 * where a pump is given, waiting means running it so that the device can make progress, and
 * otherwise sleeping in poll(). Timeouts count on the steady clock, not on the device queue's
 * time.
 */
#include "support/station.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "core/pt_manager.h"
#include "platform/archive/keyed_archive.h"
#include "platform/dispatch/main_queue.h"

namespace dvz {
namespace {

constexpr std::uint32_t kDeviceMessageFrameType = 100;
constexpr Duration kSendTimeout = std::chrono::seconds(10);

TimePoint wallNow() {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

}  // namespace

// The queue is looked up at each call of the pump, not when the pump is made.
Station::Pump Station::mainQueuePump() {
  return [] {
    auto& queue = MainQueue::main();
    // Block briefly only when the device had nothing to do.
    if (queue.runUntilIdle() == 0) queue.runUntil([] { return false; }, milliseconds(1));
  };
}

Station::~Station() { close(); }

bool Station::connect(int port, Duration timeout, const Pump& pump) {
  // Dropping any earlier connection first lets one Station connect repeatedly.
  close();
  const TimePoint deadline = wallNow() + timeout;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (;;) {
    // Each attempt takes a new socket, because the state of one whose connect() failed is
    // unspecified. The deadline is looked at only after an attempt, so a zero timeout still tries
    // once.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      // The socket is non-blocking from here on, so that send() and recv() return at once and the
      // pump gets its turn. Bytes left from an earlier connection must not be read as part of this
      // one.
      fd_ = fd;
      closed_ = false;
      received_.clear();
      return true;
    }
    ::close(fd);
    if (wallNow() >= deadline) return false;
    if (pump) {
      pump();
    } else {
      ::poll(nullptr, 0, 10);
    }
  }
}

int Station::localPort() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) < 0) return -1;
  return ntohs(address.sin_port);
}

// The size in the header is taken from the payload, so a frame whose header disagrees with its
// contents has to be built by hand and sent with sendRaw().
std::vector<std::uint8_t> Station::encodeFrame(std::uint32_t type, std::uint32_t tag,
                                               std::span<const std::uint8_t> payload,
                                               std::uint32_t version) {
  const auto header =
      encodePeerFrame(PeerFrame{version, type, tag, static_cast<std::uint32_t>(payload.size())});
  std::vector<std::uint8_t> bytes(header.size() + payload.size());
  std::copy(header.begin(), header.end(), bytes.begin());
  std::copy(payload.begin(), payload.end(), bytes.begin() + header.size());
  return bytes;
}

bool Station::sendFrame(std::uint32_t type, std::uint32_t tag,
                        std::span<const std::uint8_t> payload, const Pump& pump,
                        std::uint32_t version) {
  return sendRaw(encodeFrame(type, tag, payload, version), pump);
}

bool Station::sendRaw(std::span<const std::uint8_t> bytes, const Pump& pump) {
  const TimePoint deadline = wallNow() + kSendTimeout;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Checked on every round, since the pump runs other code between attempts.
    if (fd_ < 0) return false;
    // send() may take only part of the bytes, so the loop continues from `sent`. MSG_NOSIGNAL
    // turns a write to a closed connection into an error instead of a SIGPIPE that would end the
    // test process.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (wallNow() >= deadline) return false;
    wait(POLLOUT, deadline, pump);
  }
  return true;
}

// Pumping after each piece lets the device see it before the next one is sent: 10 bytes in pieces
// of 4 go out as 4, 4 and 2. `pieceSize` must be above zero, as it is the loop's step.
bool Station::sendInPieces(std::span<const std::uint8_t> bytes, std::size_t pieceSize,
                           const Pump& pump) {
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    if (!sendRaw(bytes.subspan(at, std::min(pieceSize, bytes.size() - at)), pump)) return false;
    if (pump) pump();
  }
  return true;
}

// With a pump this runs it once and returns whether or not the socket is ready; callers loop and
// try again.
void Station::wait(short events, TimePoint deadline, const Pump& pump) const {
  if (pump) {
    pump();
    return;
  }
  pollfd p{fd_, events, 0};
  // The cast rounds down, so 0.4 ms left would become a poll of 0 ms and the caller would spin;
  // one millisecond is added for that.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - wallNow());
  ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0) + 1));
}

// Makes received_ hold at least `count` bytes, counting those already there. It can read beyond
// that, and the surplus serves later calls. Bytes already buffered satisfy it even after the peer
// has closed.
bool Station::fill(std::size_t count, TimePoint deadline, const Pump& pump) {
  std::uint8_t buffer[64 * 1024];
  while (received_.size() < count) {
    if (fd_ < 0 || closed_) return false;
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      received_.insert(received_.end(), buffer, buffer + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Zero is an orderly close by the peer; an error other than "nothing yet", such as a reset,
    // counts as closed too.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      closed_ = true;
      return false;
    }
    if (wallNow() >= deadline) return false;
    wait(POLLIN, deadline, pump);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> Station::readBytes(std::size_t count, Duration timeout,
                                                            const Pump& pump) {
  if (!fill(count, wallNow() + timeout, pump)) return std::nullopt;
  std::vector<std::uint8_t> out(received_.begin(), received_.begin() + count);
  received_.erase(received_.begin(), received_.begin() + count);
  return out;
}

// Header and payload share one deadline. Nothing is erased until the whole frame is there, which
// is why the second fill() asks for the header's size as well.
std::optional<StationFrame> Station::readFrame(Duration timeout, const Pump& pump) {
  const TimePoint deadline = wallNow() + timeout;
  if (!fill(kPeerFrameHeaderSize, deadline, pump)) return std::nullopt;
  StationFrame frame{decodePeerFrame(received_.data()), {}};
  const std::size_t total = kPeerFrameHeaderSize + frame.header.payloadSize;
  if (!fill(total, deadline, pump)) return std::nullopt;
  frame.payload.assign(received_.begin() + kPeerFrameHeaderSize, received_.begin() + total);
  received_.erase(received_.begin(), received_.begin() + total);
  return frame;
}

std::optional<std::string> Station::readMessage(Duration timeout, const Pump& pump) {
  const auto frame = readFrame(timeout, pump);
  // A frame of another type has been consumed by now, and the caller gets the same empty result as
  // after a timeout.
  if (!frame || frame->header.type != kDeviceMessageFrameType) return std::nullopt;
  return unarchiveRootString(frame->payload.data(), frame->payload.size());
}

bool Station::handOverList(int port, const std::string& list, Duration timeout) {
  // An empty result compares unequal to the message, so silence fails here just as a wrong
  // greeting does.
  if (!connect(port, timeout) || readMessage(timeout) != getAllTestsMessage) return false;
  return sendFrame(testListFrameType, 0, std::vector<std::uint8_t>(list.begin(), list.end()));
}

// Stops at the first empty result from readMessage(): a close, a silence of `quiet`, or a frame of
// another type. `quiet` therefore limits the wait for each message, not the whole reading.
std::vector<std::string> Station::messagesUntilClosed(Duration quiet) {
  std::vector<std::string> messages;
  while (auto message = readMessage(quiet)) messages.push_back(*message);
  return messages;
}

bool Station::waitForClose(Duration timeout, const Pump& pump) {
  const TimePoint deadline = wallNow() + timeout;
  while (!closed_) {
    // Whatever still arrives is thrown away; asking for one byte at a time only serves to notice
    // the close.
    received_.clear();
    if (!fill(1, deadline, pump) && !closed_) return false;
  }
  return true;
}

// closed_ is left alone, as it records the peer's closing, not this one.
void Station::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// The device sees end of file, while this side can still read what the device sends.
void Station::halfClose() {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

void Station::vanish() {
  if (fd_ < 0) return;
  // Lingering for zero seconds makes close() reset the connection instead of ending it in order,
  // as when a peer suddenly disappears.
  const linger abrupt{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
  close();
}

// The port is left at 0 in the address, so the kernel picks a free one and getsockname() tells
// which. The result is -1 when that fails.
int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// Occupies a port by listening on it without accepting, until destruction. port_ is set only when
// binding, listening and reading the address back all succeed.
PortHolder::PortHolder(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A port that a listener of ours just let go may still have connections in TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t length = sizeof address;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::listen(fd_, 1) == 0 &&
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

PortHolder::~PortHolder() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace dvz
