#pragma once

// Pieces of the lines the commands print about instances.

#include <string>
#include <vector>

#include <uflgen/generation/instance_code.h>

namespace uflgen {

// "code 331": how every line about an instance names it.
inline std::string CodeName(InstanceCode code) { return "code " + std::to_string(code); }

// " 6 10 11": each number after a space, ready to follow a word.
inline std::string SpacedNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (int number : numbers) {
        text += " " + std::to_string(number);
    }
    return text;
}

}  // namespace uflgen
