#pragma once

#include <algorithm>
#include <string_view>

namespace uflgen {

// Format names are typed in any case: "LP" and "Orlib" name lp and orlib.
inline bool SameFormatName(std::string_view typed, std::string_view name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(typed, name, {}, lower, lower);
}

}  // namespace uflgen
