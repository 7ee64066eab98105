/*
 * Splits a text into words in one pass, counting line feeds on the way, and finds the line number
 * at which a text ends.
 */
#include "text_tokens.h"

#include <algorithm>

namespace uflgen {
namespace {

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::vector<Token> SplitTokens(std::string_view text) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsSpace(text[at])) {
            // Only the line feed counts, so "\r\n" is one line end.
            line += text[at] == '\n' ? 1 : 0;
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && !IsSpace(text[at])) {
            ++at;
        }
        // The token is a view into the text, which must outlive it.
        tokens.push_back({text.substr(start, at - start), line});
    }
    return tokens;
}

int EndLine(std::string_view text) {
    const auto lineFeeds = static_cast<int>(std::ranges::count(text, '\n'));
    // "a\nb" and "a\nb\n" both give 2; an empty text gives 0.
    return text.empty() || text.back() == '\n' ? lineFeeds : lineFeeds + 1;
}

}  // namespace uflgen
