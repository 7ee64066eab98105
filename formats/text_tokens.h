#pragma once

// The words of a text, split at spaces, tabs, carriage returns and line feeds, each with its
// 1-based line, for the readers' messages.

#include <string_view>
#include <vector>

namespace uflgen {

struct Token {
    std::string_view text;
    int line;
};

std::vector<Token> SplitTokens(std::string_view text);

// The line after the last one, where a reader that runs out of words reports it.
int EndLine(std::string_view text);

}  // namespace uflgen
