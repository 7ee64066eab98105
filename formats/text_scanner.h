#pragma once

// The words of a text, split at spaces, tabs, carriage returns and line feeds, handed out one by
// one with their 1-based lines, for the readers and their messages. Nothing is copied or
// collected: a reader holds the text and the instance it builds, and no more.

#include <cstdint>
#include <string_view>

namespace uflgen {

struct Word {
    std::string_view text;
    int line;
};

class TextScanner {
public:
    explicit TextScanner(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}

    // Passes over the spaces and line ends before the next word; false at the end of the text.
    // line() is then the next word's line.
    // The loops work on locals: the compiler must take any char read for one that may change
    // the members, and would store them at every character.
    bool skipSpace() {
        const char* at = at_;
        int line = line_;
        for (; at != end_ && IsSpace(*at); ++at) {
            line += *at == '\n' ? 1 : 0;
        }
        at_ = at;
        line_ = line;
        return at != end_;
    }
    int line() const { return line_; }

    // The next word; false at the end of the text.
    bool next(Word& word) {
        if (!skipSpace()) {
            return false;
        }
        const char* const start = at_;
        const char* at = start;
        while (at != end_ && !IsSpace(*at)) {
            ++at;
        }
        at_ = at;
        word = {std::string_view(start, static_cast<std::size_t>(at - start)), line_};
        return true;
    }

    // After skipSpace: the next word when it is a whole number of at most 18 digits, as its
    // value, which is most of a file's words; else false and the scanner where it was (a longer
    // number is left to ParseDecimal, which checks for overflow). The loop is written out rather
    // than from_chars, which the compiler keeps out of line here, at twice the cost. line()
    // stays the number's line until the next skipSpace.
    bool nextWhole(std::int64_t& value) {
        constexpr int MostDigits = 18;  // 10^18 - 1 fits in 63 bits
        const char* at = at_;
        std::uint64_t whole =
            0;  // unsigned, so that a longer number only wraps before it is refused
        for (; at != end_ && *at >= '0' && *at <= '9'; ++at) {
            whole = whole * 10 + static_cast<std::uint64_t>(*at - '0');
        }
        if (at == at_ || at - at_ > MostDigits || (at != end_ && !IsSpace(*at))) {
            return false;
        }
        at_ = at;
        value = static_cast<std::int64_t>(whole);
        return true;
    }

    // The rest of the current line, line end excluded, and the scanner at the next line.
    std::string_view restOfLine();

private:
    static constexpr bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    const char* at_;
    const char* end_;
    int line_ = 1;
};

// The line after the last one, where a reader that runs out of words reports it.
int EndLine(std::string_view text);

}  // namespace uflgen
