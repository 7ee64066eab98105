#pragma once

// The two layouts that ReadInstanceText tells apart, each reading the words of a whole file.

#include <string>
#include <string_view>
#include <vector>

#include <uflgen/generation/instance.h>

#include "decimal_number.h"
#include "text_tokens.h"

namespace uflgen {

// What both readers need to report a problem where it is.
struct ReaderInput {
    std::string_view text;
    std::vector<Token> tokens;
    const std::string& file;
};

Instance ReadNativeLayout(const ReaderInput& input, const Decimal& fixedCost);
Instance ReadOrlibLayout(const ReaderInput& input);

// Raises InstanceReadError at the token's line: "expected <what>, found '<token>'".
[[noreturn]] void ThrowExpected(const ReaderInput& input, const Token& token,
                                const std::string& what);

// Raises InstanceReadError for a decimal that is no cost: "expected <what> ...".
Decimal CostOf(const ReaderInput& input, const Token& token, const std::string& what);

}  // namespace uflgen
