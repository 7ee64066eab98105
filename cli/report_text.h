#pragma once

// Pieces of the lines the commands print about instances and files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/generation/instance.h>
#include <uflgen/series/message_names.h>

namespace uflgen {

// " 6 10 11": each number after a space, ready to follow a word.
inline std::string SpacedNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (int number : numbers) {
        text += " " + std::to_string(number);
    }
    return text;
}

// "no facility serves client 90", "no open facility serves clients 3 5": why an instance or a
// set of open facilities is infeasible, in the lines of solve and evaluate. The lines of solve
// are older than ServedByNoFacilityText and keep their words.
inline std::string UnservedText(const std::vector<int>& clients, bool amongOpen = false) {
    return std::string(amongOpen ? "no open facility" : "no facility") + " serves client" +
           (clients.size() > 1 ? "s" : "") + SpacedNumbers(clients);
}

}  // namespace uflgen
