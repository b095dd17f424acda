#include "platform/peer/peer_channel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "platform/foundation/system_messages.h"

namespace dvz {
namespace {
constexpr std::size_t kReadChunk = 64 * 1024;
// Bounds one wake-up's work so that a fast peer cannot starve the rest of the queue.
constexpr int kReadsPerWake = 16;
constexpr short kReadEvents = POLLIN;
constexpr short kReadWriteEvents = POLLIN | POLLOUT;
}  // namespace

std::shared_ptr<PeerChannel> PeerChannel::create(std::weak_ptr<PeerChannelDelegate> delegate) {
  return std::shared_ptr<PeerChannel>(new PeerChannel(std::move(delegate)));
}

PeerChannel::PeerChannel(std::weak_ptr<PeerChannelDelegate> delegate)
    : delegate_(std::move(delegate)), queue_(&MainQueue::main()) {}

namespace {

// The sockets this process listens on, so that a listener can tell a port held by another program
// from one that this process already serves.
std::set<int>& ownListeningSockets() {
  static auto& sockets = *new std::set<int>;
  return sockets;
}

bool listenedOnHere(const sockaddr_in& wanted) {
  for (int fd : ownListeningSockets()) {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0 &&
        bound.sin_family == AF_INET && bound.sin_port == wanted.sin_port &&
        bound.sin_addr.s_addr == wanted.sin_addr.s_addr) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Only reached once the watch is gone (channel ended, or the queue itself is being torn down), so
// the queue is not touched here.
PeerChannel::~PeerChannel() {
  if (fd_ < 0) return;
  ownListeningSockets().erase(fd_);
  ::close(fd_);
}

void PeerChannel::post(std::function<void()> task) { queue_->async(std::move(task)); }

namespace {

// The line the system shows its operator when a listener cannot listen.
std::string cannotListen(const std::string& ipv4, int port, const PeerError& error) {
  std::string why = error.description;
  if (error.domain == PeerError::Domain::Posix && error.code == EADDRINUSE) {
    // For a taken port the reason reads "the port is in use (bind: Address already in use)".
    why = "the port is in use (" + why + ")";
  } else if (error.domain == PeerError::Domain::Posix && error.code == EACCES) {
    why = "no permission to use the port (" + why + ")";
  }
  return "cannot listen on " + ipv4 + ":" + std::to_string(port) + ": " + why +
         "; no station can connect";
}

}  // namespace

void PeerChannel::listen(const std::string& ipv4, int port, Callback callback) {
  bool heldHere = false;
  auto report = [this, &callback, &ipv4, port, &heldHere](std::optional<PeerError> error) {
    // A channel that is in use already is the caller's mistake, not the device's; a port that
    // this process listens on already still serves its stations.
    if (error && state_ == State::Idle && !heldHere) {
      postSystemMessage(cannotListen(ipv4, port, *error));
    }
    post([callback = std::move(callback), error] {
      if (callback) callback(error);
    });
  };
  if (state_ != State::Idle) return report(PeerError::channel("channel is already in use"));
  if (port < 0 || port > 65535) {
    return report(PeerError::channel("port " + std::to_string(port) + " is outside 0...65535"));
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, ipv4.c_str(), &address.sin_addr) != 1) {
    return report(PeerError::channel("not an IPv4 address: " + ipv4));
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return report(PeerError::posix(errno, "socket"));
  // Address reuse lets a new listener bind while old connections sit in TIME_WAIT. Port reuse is
  // deliberately not set: a second listener on a taken port must fail, not share it.
  const int on = 1;
  const char* failed = nullptr;
  if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0) {
    failed = "setsockopt";
  } else if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
    failed = "bind";
  } else if (::listen(fd, SOMAXCONN) < 0) {
    failed = "listen";
  }
  if (failed != nullptr) {
    const int err = errno;
    ::close(fd);
    heldHere = err == EADDRINUSE && listenedOnHere(address);
    return report(PeerError::posix(err, failed));
  }
  fd_ = fd;
  ownListeningSockets().insert(fd);
  state_ = State::Listening;
  peerLink_ = queue_->openPeerLink(MainQueue::PeerLinkKind::Listener);
  watch(kReadEvents);
  report(std::nullopt);
}

// Takes ownership of the descriptor. The channel must already be held by a shared_ptr, because
// watch() calls shared_from_this().
void PeerChannel::startConnected(int fd) {
  fd_ = fd;
  state_ = State::Connected;
  peerLink_ = queue_->openPeerLink(MainQueue::PeerLinkKind::Connection);
  // Each frame goes out in one call; do not hold a small one back waiting for an ACK.
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  watch(kReadEvents);
}

// The watch holds the channel: it lives while open, whoever else lets go of it.
void PeerChannel::watch(short events) {
  // Fixed for the life of the watch: a listener never turns into a connection.
  const bool listener = state_ == State::Listening;
  watch_ = queue_->watchFd(fd_, events, [self = shared_from_this(), listener](short revents) {
    if (listener) {
      self->onListenerEvents(revents);
    } else {
      self->onConnectionEvents(revents);
    }
  });
}

int PeerChannel::localPort() const {
  if (fd_ < 0) return -1;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) < 0) return -1;
  return ntohs(address.sin_port);
}

void PeerChannel::onListenerEvents(short revents) {
  if (revents & POLLNVAL) return end(PeerError::posix(EBADF, "poll"));
  acceptPending();
}

void PeerChannel::acceptPending() {
  // Takes all that is pending in one wake-up. The state test ends the loop when the delegate
  // cancels the listener from didAcceptConnection().
  while (state_ == State::Listening) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd =
        ::accept4(fd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // These concern an interrupted call or a single connection that failed before it was
      // accepted; the listener itself can go on.
      if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      // Anything else (out of descriptors, say) would wake the queue again at once, forever.
      return end(PeerError::posix(errno, "accept"));
    }
    auto delegate = delegate_.lock();
    // Accepted and closed rather than left waiting, since a pending connection would keep the
    // listener readable.
    if (!delegate) {
      ::close(fd);
      continue;
    }
    auto connection = std::shared_ptr<PeerChannel>(new PeerChannel(delegate_));
    // Done before the delegate is told, so it can send on the connection or cancel it from within
    // didAcceptConnection().
    connection->startConnected(fd);
    char ip[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
    delegate->didAcceptConnection(*this, connection, PeerAddress{ip, ntohs(peer.sin_port)});
  }
}

void PeerChannel::onConnectionEvents(short revents) {
  if (revents & POLLNVAL) return end(PeerError::posix(EBADF, "poll"));
  // Hang-ups and socket errors surface through recv() as end of stream or the error itself.
  if (revents & (POLLIN | POLLHUP | POLLERR)) readAvailable();
  // Reading may have ended the channel and closed the descriptor, hence the second look at the
  // state.
  if (state_ == State::Connected && (revents & POLLOUT)) flushWrites();
}

void PeerChannel::readAvailable() {
  if (readBuffer_.empty()) readBuffer_.resize(kReadChunk);
  // At most 16 reads of 64 KiB, so 1 MiB per wake-up; an interrupted read uses up a round too.
  for (int round = 0; round < kReadsPerWake && state_ == State::Connected; ++round) {
    const ssize_t n = ::recv(fd_, readBuffer_.data(), readBuffer_.size(), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      return end(PeerError::posix(errno, "recv"));
    }
    queue_->notePeerSpoke(peerLink_);
    if (n == 0) {
      // A close between frames is a normal end. A close after 10 header bytes ends with "protocol
      // error: stream ended inside a frame header (10 of 16 bytes)".
      const auto cut = reader_.streamEnded();
      if (cut) return end(PeerError::protocol(*cut));
      return end(std::nullopt);
    }
    if (!consume(readBuffer_.data(), static_cast<std::size_t>(n))) return;
    // A short read means the socket had no more for now, which saves a call that would most likely
    // give EAGAIN.
    if (static_cast<std::size_t>(n) < readBuffer_.size()) return;
  }
}

// Returns false once the channel has stopped reading.
bool PeerChannel::consume(const std::uint8_t* data, std::size_t size) {
  std::size_t used = 0;
  // The state test also guards `data`: it points into readBuffer_, which end() empties when a
  // delegate call cancels the channel.
  while (state_ == State::Connected) {
    // The span may be empty and must still be fed. For 16 bytes holding one frame without payload,
    // the first feed gives Header, the second gives Frame with nothing used, and the third gives
    // NeedMore.
    const auto step = reader_.feed({data + used, size - used});
    used += step.used;
    const PeerFrame& header = reader_.header();
    switch (step.event) {
      case FrameReader::Event::NeedMore:
        return true;
      case FrameReader::Event::Header:
        reader_.decide(keepPayload(header));
        break;
      case FrameReader::Event::Frame:
        if (auto delegate = delegate_.lock()) {
          delegate->didReceiveFrame(*this, header.type, header.tag, reader_.payload());
        }
        break;
      case FrameReader::Event::Discarded:
        if (auto delegate = delegate_.lock()) {
          delegate->didDiscardFrame(*this, header.type, header.tag, header.payloadSize);
        }
        break;
      case FrameReader::Event::EndOfStream:
        // Ends without an error; bytes that follow this header in the buffer are dropped.
        cancel();
        return false;
      case FrameReader::Event::BadVersion:
        end(PeerError::protocol("unsupported frame version " + std::to_string(header.version)));
        return false;
    }
  }
  return false;
}

// Decides between storing and skipping a payload. Without a delegate the answer is no, and the
// bytes are still counted off so that the next header is found.
bool PeerChannel::keepPayload(const PeerFrame& header) {
  auto delegate = delegate_.lock();
  if (!delegate) return false;
  if (!delegate->shouldAcceptFrame(*this, header.type, header.tag, header.payloadSize)) {
    return false;
  }
  // The delegate may have cancelled the channel while answering, in which case it is not asked for
  // a limit.
  if (state_ != State::Connected) return false;
  // The limit is inclusive: a payload of exactly that size is kept.
  return header.payloadSize <=
         delegate->payloadLimit(*this, header.type, header.tag, header.payloadSize);
}

void PeerChannel::sendFrame(std::uint32_t type, std::uint32_t tag,
                            std::vector<std::uint8_t> payload, Callback completion) {
  // Posts the error instead of calling back directly, so the completion does not run inside
  // sendFrame().
  auto refuse = [&](const std::string& why) {
    post([completion = std::move(completion), error = PeerError::channel(why)] {
      if (completion) completion(error);
    });
  };
  if (state_ != State::Connected) return refuse("channel is not connected");
  // The header carries the size in 32 bits; a larger one would be cut down by the cast below and
  // put the stream out of step.
  if (payload.size() > std::numeric_limits<std::uint32_t>::max()) {
    return refuse("payload of " + std::to_string(payload.size()) + " bytes is too large");
  }
  // Read before the push. A queue that already holds frames is waiting for POLLOUT, and that
  // wake-up will send this one in its turn.
  const bool wasIdle = writer_.empty();
  const PeerFrame frame{kPeerFrameVersion, type, tag, static_cast<std::uint32_t>(payload.size())};
  writer_.push(frame, std::move(payload), std::move(completion));
  if (wasIdle) flushWrites();
}

void PeerChannel::flushWrites() {
  auto flushed = writer_.flush(fd_);
  for (auto& completion : flushed.written) {
    // Needs no null check, because the writer hands back only completions that are set.
    post([completion = std::move(completion)] { completion(std::nullopt); });
  }
  // Comes after the loop, so frames finished before the socket failed are still reported as
  // written.
  if (flushed.error) return end(std::move(flushed.error));
  // POLLOUT is watched only while frames wait; an idle socket is nearly always writable and would
  // wake the queue over and over.
  queue_->setWatchEvents(watch_, writer_.empty() ? kReadEvents : kReadWriteEvents);
}

void PeerChannel::cancel() { end(std::nullopt); }

void PeerChannel::end(std::optional<PeerError> error) {
  if (state_ != State::Listening && state_ != State::Connected) return;
  // Dropping the watch below may release what held this channel so far.
  const auto self = shared_from_this();
  state_ = State::Ended;
  queue_->unwatch(watch_);
  watch_ = 0;
  queue_->closePeerLink(peerLink_);
  peerLink_ = 0;
  ownListeningSockets().erase(fd_);
  ::close(fd_);
  fd_ = -1;
  readBuffer_ = {};
  const PeerError unwritten =
      error ? *error : PeerError::channel("channel ended before the frame was written");
  for (auto& completion : writer_.takeAll()) {
    post([completion = std::move(completion), unwritten] { completion(unwritten); });
  }
  post([self, error = std::move(error)] {
    if (auto delegate = self->delegate_.lock()) delegate->didEnd(*self, error);
  });
}

}  // namespace dvz
