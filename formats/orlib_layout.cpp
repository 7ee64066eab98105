#include <uflgen/formats/instance_reader.h>

#include "instance_builder.h"
#include "instance_layouts.h"

namespace uflgen {
namespace {

// What the reader expects next, "<what><number>" and "<more><second>" after it when more is
// given, put into words only when it reports a problem: a file of a million costs would
// otherwise build a million messages that it never shows.
struct Expected {
    const char* what;
    int number = 0;
    const char* more = nullptr;
    int second = 0;

    std::string text() const {
        std::string words = what + std::to_string(number);
        if (more != nullptr) {
            words += more + std::to_string(second);
        }
        return words;
    }
};

// Hands out the words one by one; running out is reported at the end of the file.
class Words {
public:
    explicit Words(const ReaderInput& input) : input_(input) {}

    const Token& next(const std::string& what) {
        if (at_ == input_.tokens.size()) {
            throw InstanceReadError(input_.file, EndLine(input_.text),
                                    "expected " + what + ", found the end of the file");
        }
        return input_.tokens[at_++];
    }
    const Token& next(const Expected& expected) {
        return at_ == input_.tokens.size() ? next(expected.text()) : input_.tokens[at_++];
    }
    int count(const std::string& what) {
        const Token& token = next(what);
        std::optional<int> number = ParseCount(token.text);
        if (!number) {
            ThrowExpected(input_, token, what + " (a whole number)");
        }
        return *number;
    }
    Decimal cost(const Expected& expected) {
        const Token& token = next(expected);
        if (std::optional<Decimal> decimal = ParseDecimal(token.text)) {
            return *decimal;
        }
        return CostOf(input_, token, expected.text());  // raises, saying why
    }
    int lastLine() const { return input_.tokens[at_ - 1].line; }
    const Token* rest() const { return at_ < input_.tokens.size() ? &input_.tokens[at_] : nullptr; }

private:
    const ReaderInput& input_;
    std::size_t at_ = 0;
};

}  // namespace

Instance ReadOrlibLayout(const ReaderInput& input) {
    Words words(input);
    const int facilityCount = words.count("the number of facilities");
    const int clientCount = words.count("the number of clients");
    InstanceBuilder builder(input.file, facilityCount, clientCount, 1);
    for (int facility = 1; facility <= facilityCount; ++facility) {
        const Expected capacity{"the capacity of facility ", facility};
        const Token& token = words.next(capacity);
        if (token.text != "capacity" && !ParseDecimal(token.text)) {
            ThrowExpected(input, token, capacity.text() + " (a number or the word capacity)");
        }
        Decimal fixedCost = words.cost({"the fixed cost of facility ", facility});
        builder.setFixedCost(facility, fixedCost, words.lastLine());
    }
    for (int client = 1; client <= clientCount; ++client) {
        words.cost({"the demand of client ", client});
        for (int facility = 1; facility <= facilityCount; ++facility) {
            Decimal cost = words.cost({"the cost of client ", client, " from facility ", facility});
            builder.setCost(facility, client, cost, words.lastLine());
        }
    }
    if (const Token* extra = words.rest()) {
        ThrowExpected(
            input, *extra,
            Expected{"the end of the file after the costs of client ", clientCount}.text());
    }
    return builder.build();
}

}  // namespace uflgen
