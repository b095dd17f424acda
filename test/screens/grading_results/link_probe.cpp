/*
 * Inspects the device's end of a station connection from inside the same process: the open
 * descriptors are searched for the socket, which can then be asked about its send queue.
 */
#include "link_probe.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstdlib>

namespace dvz::apptest {

int deviceSocketFor(int stationPort) {
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) return -1;
  int found = -1;
  while (const dirent* entry = ::readdir(fds)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // Files, listening sockets and the directory's own descriptor have no peer, so the call fails
    // and they are passed over.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
    if (peer.sin_family == AF_INET && ntohs(peer.sin_port) == stationPort) {
      found = fd;
      break;
    }
  }
  ::closedir(fds);
  return found;
}

bool kernelRefusesWrites(int fd, int waitMs) {
  pollfd p{fd, POLLOUT, 0};
  // Only a timeout yields 0; an error or a hangup gives another result and so does not count as
  // refusal.
  return ::poll(&p, 1, waitMs) == 0;
}

std::size_t unacknowledgedBytes(int fd) {
  int bytes = 0;
  if (::ioctl(fd, SIOCOUTQ, &bytes) != 0 || bytes < 0) return 0;
  return static_cast<std::size_t>(bytes);
}

}  // namespace dvz::apptest
