#pragma once

// The check of an option that takes a whole number, such as --jobs. CLI11's range check alone
// answers "abc" with "Value abc not in range 1 to 1024"; this one comes first and says what is
// wrong with the text.

#include <CLI/CLI.hpp>

namespace uflgen {

// Refuses any text but decimal digits with an optional minus: "'abc' is not a whole number".
CLI::Validator WholeNumber();

}  // namespace uflgen
