#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/peer/frame_reader.h"
#include "platform/peer/frame_writer.h"
#include "platform/peer/peer_error.h"

namespace dvz {

class PeerChannel;

struct PeerAddress {
  std::string ip;
  int port = 0;
  std::string description() const { return ip + ":" + std::to_string(port); }
};

// Hears everything a channel has to say, always from the main queue and never from inside a call
// made on the channel (sendFrame, cancel, listen).
class PeerChannelDelegate {
 public:
  virtual ~PeerChannelDelegate() = default;

  // Asked once a frame header has been read; false reads the payload and throws it away.
  virtual bool shouldAcceptFrame(PeerChannel& channel, std::uint32_t type, std::uint32_t tag,
                                 std::uint32_t payloadSize) = 0;
  // Asked after shouldAcceptFrame said yes: the largest payload kept in memory for this frame. A
  // larger one is read in chunks and thrown away, so that the stream stays in step.
  virtual std::size_t payloadLimit(PeerChannel& /*channel*/, std::uint32_t /*type*/,
                                   std::uint32_t /*tag*/, std::uint32_t /*payloadSize*/) {
    return std::numeric_limits<std::size_t>::max();
  }
  // A kept frame; `payload` is null for a frame without payload and valid during the call only.
  virtual void didReceiveFrame(PeerChannel& channel, std::uint32_t type, std::uint32_t tag,
                               const std::vector<std::uint8_t>* payload) = 0;
  // A refused or oversized frame, once its payload has been skipped.
  virtual void didDiscardFrame(PeerChannel& /*channel*/, std::uint32_t /*type*/,
                               std::uint32_t /*tag*/, std::uint32_t /*payloadSize*/) {}
  // The channel ended: once per channel that was listening or connected, never for a failed
  // listen. No error for cancel(), a type-0 header or the peer closing between frames.
  virtual void didEnd(PeerChannel& channel, const std::optional<PeerError>& error) = 0;
  // A listener accepted a connection; the new channel has the listener's delegate.
  virtual void didAcceptConnection(PeerChannel& listener, std::shared_ptr<PeerChannel> connection,
                                   const PeerAddress& address) = 0;
};

// A framed TCP channel on a non-blocking socket served by the main queue: either a listener that
// hands out connections, or one connection that reads and writes frames.
//
// The delegate is held weakly: a delegate that has gone simply hears nothing (frames are then
// discarded, accepted connections closed). An open channel is kept alive by its descriptor watch
// on the main queue, so owners may hold weak references only; once it has ended and its last
// posted callback has run, the last owner's release frees it.
class PeerChannel : public std::enable_shared_from_this<PeerChannel> {
 public:
  using Callback = std::function<void(std::optional<PeerError>)>;

  static std::shared_ptr<PeerChannel> create(std::weak_ptr<PeerChannelDelegate> delegate);
  ~PeerChannel();
  PeerChannel(const PeerChannel&) = delete;
  PeerChannel& operator=(const PeerChannel&) = delete;

  // Listens on an IPv4 address and port (0 picks a free one; see localPort()). The callback is
  // posted with the outcome; a failure leaves the channel unused and never reports didEnd.
  void listen(const std::string& ipv4, int port, Callback callback);

  // Queues one frame behind earlier ones. The completion is posted once the frame is with the
  // kernel, or with an error when it cannot be written or the channel ends first.
  void sendFrame(std::uint32_t type, std::uint32_t tag, std::vector<std::uint8_t> payload,
                 Callback completion);

  // Closes the socket; didEnd without error follows in a posted task. Does nothing on a channel
  // that is not open.
  void cancel();

  bool isConnected() const { return state_ == State::Connected; }
  bool isListening() const { return state_ == State::Listening; }
  // The bound port of an open channel, -1 otherwise.
  int localPort() const;

  // Free for the owner (the peer address of an accepted connection, for instance).
  std::any userInfo;

  // The frame reader, for tests and diagnostics.
  const FrameReader& frameReader() const { return reader_; }

 private:
  enum class State { Idle, Listening, Connected, Ended };

  explicit PeerChannel(std::weak_ptr<PeerChannelDelegate> delegate);
  void startConnected(int fd);
  void watch(short events);
  void onListenerEvents(short revents);
  void onConnectionEvents(short revents);
  void acceptPending();
  void readAvailable();
  bool consume(const std::uint8_t* data, std::size_t size);
  bool keepPayload(const PeerFrame& header);
  void flushWrites();
  void end(std::optional<PeerError> error);
  void post(std::function<void()> task);

  std::weak_ptr<PeerChannelDelegate> delegate_;
  MainQueue* queue_;
  State state_ = State::Idle;
  int fd_ = -1;
  TaskId watch_ = 0;
  TaskId peerLink_ = 0;  // the main queue's note of the process at the other end
  FrameReader reader_;
  FrameWriter writer_;
  std::vector<std::uint8_t> readBuffer_;
};

}  // namespace dvz
