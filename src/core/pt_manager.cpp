#include "core/pt_manager.h"

#include "core/settings.h"
#include "platform/archive/keyed_archive.h"
#include "platform/foundation/console.h"

namespace dvz {

std::shared_ptr<PTManager> sharedPTManager() {
  // Lives as long as the process; its delegate is a runner, which is never torn down at exit.
  static const auto& manager = *new std::shared_ptr<PTManager>(std::make_shared<PTManager>());
  return manager;
}

bool PTManager::isConnected() const {
  const auto channel = peerChannel.lock();
  return channel && channel->isConnected();
}

void PTManager::resetForTesting() {
  delegate.reset();
  if (auto channel = peerChannel.lock()) channel->cancel();
  if (auto channel = serverChannel.lock()) channel->cancel();
  peerChannel.reset();
  serverChannel.reset();
  portNumber.reset();
  debugMode = false;
  sendObserver = nullptr;
}

void PTManager::listenForHost(int port) {
  if (isConnected()) return;
  portNumber = port;
  if (port < 0 || port > 65535) return;
  auto channel = PeerChannel::create(weak_from_this());
  std::weak_ptr<PeerChannel> weak = channel;
  std::weak_ptr<PTManager> self = weak_from_this();
  // The channel keeps itself alive while it listens; a failed one is released with this closure.
  channel->listen("127.0.0.1", port, [self, weak, channel](std::optional<PeerError> error) mutable {
    auto manager = self.lock();
    if (!error && manager) manager->serverChannel = weak;
    channel.reset();
  });
}

void PTManager::sendObject(const std::string& object, std::uint32_t type,
                           std::function<void(bool)> completion) {
  if (sendObserver) sendObserver(object);
  auto payload = archivedDataWithRootObject(object);
  auto channel = peerChannel.lock();
  if (!channel || !channel->isConnected()) {
    if (completion) completion(false);
    return;
  }
  channel->sendFrame(type, 0, std::move(payload),
                     [completion = std::move(completion)](std::optional<PeerError> error) {
                       if (completion) completion(!error);
                     });
}

bool PTManager::shouldAcceptFrame(PeerChannel&, std::uint32_t type, std::uint32_t, std::uint32_t) {
  // Only lists are of interest; other frames are skipped without being kept. How much of a list
  // is kept is the payload limit's to say.
  return type == testListFrameType;
}

std::size_t PTManager::payloadLimit(PeerChannel&, std::uint32_t, std::uint32_t, std::uint32_t) {
  return appSettings().maxTestListPayloadSize;
}

void PTManager::didReceiveFrame(PeerChannel&, std::uint32_t type, std::uint32_t,
                                const std::vector<std::uint8_t>* payload) {
  if (type != testListFrameType) return;
  std::vector<std::uint8_t> data = payload ? *payload : std::vector<std::uint8_t>{};
  if (delegate) delegate->peerDataReceived(data, type);
}

void PTManager::didDiscardFrame(PeerChannel&, std::uint32_t type, std::uint32_t,
                                std::uint32_t payloadSize) {
  if (type == testListFrameType) {
    Console::print("Test list of " + std::to_string(payloadSize) +
                   " bytes is larger than the limit of " +
                   std::to_string(appSettings().maxTestListPayloadSize) + " bytes; ignored");
  }
}

void PTManager::didEnd(PeerChannel& channel, const std::optional<PeerError>& error) {
  if (debugMode) {
    Console::print("ERROR (Connection ended): " + (error ? error->description : std::string()));
  }
  if (serverChannel.lock().get() == &channel) {
    serverChannel.reset();
    return;
  }
  // The end of a station channel that a newer one has replaced changes nothing.
  if (peerChannel.lock().get() != &channel) return;
  peerChannel.reset();
  serverChannel.reset();
  if (delegate) delegate->peerConnectionChanged(false);
}

void PTManager::didAcceptConnection(PeerChannel&, std::shared_ptr<PeerChannel> connection,
                                    const PeerAddress& address) {
  if (auto old = peerChannel.lock(); old && old->isConnected()) old->cancel();
  connection->userInfo = address;
  peerChannel = connection;
  if (debugMode) Console::print("SUCCESS (Connected to channel)");
  if (delegate) delegate->peerConnectionChanged(true);
}

}  // namespace dvz
