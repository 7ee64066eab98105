#pragma once

// The instance code: the integer that names one benchmark instance, and the conversion of the
// text a user types into it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace uflgen {

// A signed 32-bit code; its two's-complement bit pattern seeds the generator, so two texts that
// give the same value name the same instance.
using InstanceCode = std::int32_t;

// Raised when a text is not an instance code. what() is "'<text>' is not a valid integer value",
// quoting the whole text as it was typed, NUL included, with its control characters escaped
// (see EscapedText): "'33\x001' is not a valid integer value".
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(std::string_view text);
};

// Converts the text typed as an instance code into the code itself.
// Accepts, after leading spaces, decimal with an optional sign (-2^31 .. 2^31-1) and hexadecimal
// with a $, x, X, 0x or 0X prefix taken as a 32-bit pattern (at most 8 significant digits).
// Anything else, trailing spaces and non-ASCII bytes included, raises EConvertError.
InstanceCode ParseInstanceCode(std::string_view text);

}  // namespace uflgen
