/*
 * Takes the rest of a line from the scanner, and finds the line number at which a text ends.
 */
#include "text_scanner.h"

#include <algorithm>

namespace uflgen {

std::string_view TextScanner::restOfLine() {
    const char* lineEnd = std::find(at_, end_, '\n');
    std::string_view rest(at_, static_cast<std::size_t>(lineEnd - at_));
    if (rest.ends_with('\r')) {
        rest.remove_suffix(1);
    }
    // Stops on the line feed itself, which the next skipSpace passes over and counts.
    at_ = lineEnd;
    return rest;
}

int EndLine(std::string_view text) {
    const auto lineFeeds = static_cast<int>(std::ranges::count(text, '\n'));
    return text.empty() || text.back() == '\n' ? lineFeeds : lineFeeds + 1;
}

}  // namespace uflgen
