#pragma once

#include <functional>
#include <string>

namespace dvz {

// What the device's system itself has to tell whoever operates the device, apart from the
// application's own console: a service that cannot do what the application asked of it (a
// listener that cannot listen) says so in one line here, while the application hears only what
// the platform tells it. Lines go to the sink that the simulator installs; without one they are
// dropped.
void postSystemMessage(const std::string& line);
void setSystemMessageSink(std::function<void(const std::string&)> sink);

}  // namespace dvz
