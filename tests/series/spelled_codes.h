#pragma once

// A code list written out code by code, for comparing with the codes a test expects.

#include <cstdint>
#include <vector>

#include <uflgen/series/code_list.h>

namespace uflgen {

inline std::vector<InstanceCode> Spelled(const CodeList& list) {
    std::vector<InstanceCode> codes;
    for (std::uint64_t index = 0; index < list.size(); ++index) {
        codes.push_back(list[index]);
    }
    return codes;
}

}  // namespace uflgen
