#pragma once

// The three layouts that ReadInstanceText tells apart, each reading a whole file, and what they
// share: how a problem is reported where it is found.

#include <optional>
#include <string>
#include <string_view>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/generation/instance.h>

#include "counted_words.h"
#include "decimal_number.h"
#include "text_scanner.h"

namespace uflgen {

struct ReaderInput {
    std::string_view text;
    const std::string& file;
};

// fixedCost is the options', nothing for none given.
Instance ReadNativeLayout(const ReaderInput& input, const std::optional<Decimal>& fixedCost,
                          const ReadWarning& warn);
Instance ReadOrlibLayout(const ReaderInput& input);
Instance ReadTableLayout(const ReaderInput& input);

// What the reader expects next, "<what>", "<what><number>" when a number is given, and
// "<more><second>" after it when more is given, put into words only when it reports a problem: a
// file of a million costs would otherwise build a million messages that it never shows.
struct Expected {
    const char* what;
    std::optional<int> number = std::nullopt;
    const char* more = nullptr;
    int second = 0;

    std::string text() const {
        std::string words = what;
        if (number) {
            words += std::to_string(*number);
        }
        if (more != nullptr) {
            words += more + std::to_string(second);
        }
        return words;
    }
};

// What NextNumber found.
enum class Scanned { End, Decimal, Other };

// NextNumber's way for every word but a whole number, kept out of the readers' loops.
Scanned NextWord(TextScanner& scanner, Word& word, Decimal& value);

// The next word when it is a decimal, as its value: whole numbers at from_chars's speed, and
// their word left unset; the word itself for anything else.
inline Scanned NextNumber(TextScanner& scanner, Word& word, Decimal& value) {
    if (scanner.skipSpace() && scanner.nextWhole(value.units)) [[likely]] {
        value.places = 0;
        return Scanned::Decimal;
    }
    return NextWord(scanner, word, value);
}

// The text as a message quotes it: its start only, control characters escaped.
std::string Quoted(std::string_view text);

// Raises InstanceReadError at the word's line: "expected <what>, found '<word>'".
[[noreturn]] void ThrowExpected(const ReaderInput& input, const Word& word,
                                const std::string& what);

// Raises InstanceReadError at the end of the file: "expected <what>, found the end of the file".
[[noreturn]] void ThrowEnded(const ReaderInput& input, const std::string& what);

// The word as a decimal; raises InstanceReadError for one that is no cost, saying why.
Decimal CostOf(const ReaderInput& input, const Word& word, const std::string& what);

}  // namespace uflgen
