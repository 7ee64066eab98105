#include "whole_number.h"

#include <charconv>
#include <string>

namespace uflgen {

CLI::Validator WholeNumber() {
    return CLI::Validator(
        [](std::string& text) {
            long long number = 0;
            const char* end = text.data() + text.size();
            auto [stop, error] = std::from_chars(text.data(), end, number);
            // A number too large for the type is whole: the range check names it.
            if ((error != std::errc() && error != std::errc::result_out_of_range) || stop != end) {
                return "'" + text + "' is not a whole number";
            }
            return std::string();
        },
        "");
}

}  // namespace uflgen
