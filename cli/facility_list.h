#pragma once

// The open facilities of evaluate --open as typed: numbers from 1 separated by commas, white
// space or both ("6,10,11", "6 10 11", "6, 10"), as uflgen-benchmark reads a solver's answer.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace uflgen {

// Refuses a text that holds no number, or a word in it that is no whole number or too large for
// a facility's: "'0x10' is not a whole number".
CLI::Validator FacilityList();

// The numbers of texts that FacilityList passed, in order.
std::vector<int> FacilityNumbers(const std::vector<std::string>& texts);

}  // namespace uflgen
