#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace dvz {

// NSData: bytes that are shared, never changed once made. A null pointer is the platform's nil.
using NSData = std::vector<std::uint8_t>;
using NSDataPtr = std::shared_ptr<const NSData>;

}  // namespace dvz
