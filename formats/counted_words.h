#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace uflgen {

// "1 facility", "3 facilities": a count and its noun, as the messages and the native header
// write them.
inline std::string Counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace uflgen
