#pragma once

#include <cstddef>

namespace dvz::apptest {

// The kernel's view of the device's end of a station's connection, for tests that need to know
// whether a write is really held up rather than only queued by the host link.

// The device's socket whose peer is the station's local port; -1 when there is none.
int deviceSocketFor(int stationPort);
// The kernel takes nothing more on `fd` for `waitMs` of wall time: its send buffer stays full.
bool kernelRefusesWrites(int fd, int waitMs);
// Bytes the kernel holds on `fd` that the peer has not acknowledged yet.
std::size_t unacknowledgedBytes(int fd);

}  // namespace dvz::apptest
