/*
 * Queues encoded frames and pushes them out with gathered writes. Each round of flush() collects
 * header and payload pieces from the front of the queue, sends them in one call, then walks the
 * returned byte count back over the same frames and removes the finished ones. Completions are
 * handed back to the caller and never run here.
 */
#include "platform/peer/frame_writer.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>

namespace dvz {
namespace {
// Small frames queued together go out in one call.
constexpr std::size_t kMaxIov = 64;
}  // namespace

void FrameWriter::push(const PeerFrame& frame, std::vector<std::uint8_t> payload,
                       Completion completion) {
  queue_.push_back(Pending{encodePeerFrame(frame), std::move(payload), std::move(completion), 0});
}

FrameWriter::Flushed FrameWriter::flush(int fd) {
  Flushed out;
  while (!queue_.empty()) {
    iovec iov[kMaxIov];
    std::size_t count = 0;
    // A frame can need two slots, so the loop stops once fewer than two are free: 32 frames with
    // payload fill all 64.
    for (auto it = queue_.begin(); it != queue_.end() && count + 2 <= kMaxIov; ++it) {
      const std::size_t headerLeft =
          it->sent < it->header.size() ? it->header.size() - it->sent : 0;
      if (headerLeft > 0) {
        iov[count++] = {it->header.data() + (it->header.size() - headerLeft), headerLeft};
      }
      // With sent at 10, headerLeft is 6 and payloadDone is 0; with sent at 20, headerLeft is 0
      // and payloadDone is 4.
      const std::size_t payloadDone = it->sent - (it->header.size() - headerLeft);
      if (payloadDone < it->payload.size()) {
        iov[count++] = {it->payload.data() + payloadDone, it->payload.size() - payloadDone};
      }
    }
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = count;
    // MSG_NOSIGNAL: a peer that has gone away gives EPIPE here instead of killing the process.
    const ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return out;
      out.error = PeerError::posix(errno, "send");
      return out;
    }
    auto left = static_cast<std::size_t>(n);
    // If n is 50 for queued frames of 16 and 116 bytes, the first is removed and the second stays
    // with sent at 34.
    while (left > 0) {
      Pending& front = queue_.front();
      const std::size_t take = std::min(left, front.size() - front.sent);
      front.sent += take;
      left -= take;
      if (front.sent < front.size()) break;
      if (front.completion) out.written.push_back(std::move(front.completion));
      queue_.pop_front();
    }
  }
  return out;
}

std::vector<FrameWriter::Completion> FrameWriter::takeAll() {
  std::vector<Completion> out;
  for (auto& pending : queue_) {
    if (pending.completion) out.push_back(std::move(pending.completion));
  }
  queue_.clear();
  return out;
}

}  // namespace dvz
