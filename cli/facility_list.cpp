/*
 * Splits typed text into words and reads each as an int, in two passes over the same ForEachWord
 * and ParseNumber. FacilityList runs first and only judges the text; FacilityNumbers then collects
 * the values without checking again, so it must be given texts that passed.
 */
#include "facility_list.h"

#include <charconv>
#include <string_view>

namespace uflgen {

namespace {

constexpr std::string_view Separators = ", \t\n\v\f\r";

// Calls onWord with each word of the text between its separators.
template <typename OnWord>
void ForEachWord(std::string_view text, OnWord onWord) {
    for (std::size_t start = text.find_first_not_of(Separators); start != std::string_view::npos;) {
        // The last word has no separator after it, so npos becomes the text's size. In "6, 10" the
        // words are found at 0 to 1 and 3 to 5.
        const std::size_t end = std::min(text.find_first_of(Separators, start), text.size());
        onWord(text.substr(start, end - start));
        start = text.find_first_not_of(Separators, end);
    }
}

std::errc ParseNumber(std::string_view word, int& number) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, number);
    // from_chars stops without an error at the first character that doesn't fit: "0x10" gives 0
    // and stops at the x, so the whole word must be used up.
    return error == std::errc() && stop != end ? std::errc::invalid_argument : error;
}

}  // namespace

CLI::Validator FacilityList() {
    return CLI::Validator(
        [](std::string& text) {
            std::string refusal;
            bool any = false;
            ForEachWord(text, [&](std::string_view word) {
                int number = 0;
                const std::errc error = ParseNumber(word, number);
                // Only the first bad word is reported: "6 x 99999999999" is refused for 'x'.
                if (refusal.empty() && error == std::errc::result_out_of_range) {
                    refusal = "'" + std::string(word) + "' is too large for a facility number";
                } else if (refusal.empty() && error != std::errc()) {
                    refusal = "'" + std::string(word) + "' is not a whole number";
                }
                any = true;
            });
            // An empty string tells CLI11 that the text passed, so a text without words, such as
            // ",", needs a refusal of its own.
            return any ? refusal : "'" + text + "' is not a whole number";
        },
        "");
}

std::vector<int> FacilityNumbers(const std::vector<std::string>& texts) {
    std::vector<int> numbers;
    for (const std::string& text : texts) {
        // Each word adds a 0 that ParseNumber overwrites, so {"6,10", "11"} gives 6, 10, 11; order
        // and duplicates are kept.
        ForEachWord(text,
                    [&](std::string_view word) { ParseNumber(word, numbers.emplace_back()); });
    }
    return numbers;
}

}  // namespace uflgen
