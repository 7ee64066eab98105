#include <uflgen/formats/instance_reader.h>

#include "instance_builder.h"
#include "instance_layouts.h"

namespace uflgen {
namespace {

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
    int count(const std::string& what) {
        const Token& token = next(what);
        std::optional<int> number = ParseCount(token.text);
        if (!number) {
            ThrowExpected(input_, token, what + " (a whole number)");
        }
        return *number;
    }
    Decimal cost(const std::string& what) { return CostOf(input_, next(what), what); }
    int lastLine() const { return input_.tokens[at_ - 1].line; }
    const Token* rest() const { return at_ < input_.tokens.size() ? &input_.tokens[at_] : nullptr; }

private:
    const ReaderInput& input_;
    std::size_t at_ = 0;
};

std::string Of(const char* what, int number) { return what + std::to_string(number); }

}  // namespace

Instance ReadOrlibLayout(const ReaderInput& input) {
    Words words(input);
    const int facilityCount = words.count("the number of facilities");
    const int clientCount = words.count("the number of clients");
    if (static_cast<std::size_t>(facilityCount) * clientCount > MostPairs) {
        throw InstanceReadError(input.file, 1,
                                std::to_string(facilityCount) + " facilities by " +
                                    std::to_string(clientCount) + " clients are more than the " +
                                    std::to_string(MostPairs) + " pairs an instance may hold");
    }
    InstanceBuilder builder(input.file, facilityCount, clientCount);
    for (int facility = 1; facility <= facilityCount; ++facility) {
        const std::string capacity = Of("the capacity of facility ", facility);
        const Token& token = words.next(capacity);
        if (token.text != "capacity" && !ParseDecimal(token.text)) {
            ThrowExpected(input, token, capacity + " (a number or the word capacity)");
        }
        Decimal fixedCost = words.cost(Of("the fixed cost of facility ", facility));
        builder.setFixedCost(facility, fixedCost, words.lastLine());
    }
    for (int client = 1; client <= clientCount; ++client) {
        words.cost(Of("the demand of client ", client));
        for (int facility = 1; facility <= facilityCount; ++facility) {
            Decimal cost =
                words.cost(Of("the cost of client ", client) + Of(" from facility ", facility));
            builder.setCost(facility, client, cost, words.lastLine());
        }
    }
    if (const Token* extra = words.rest()) {
        ThrowExpected(input, *extra,
                      Of("the end of the file after the costs of client ", clientCount));
    }
    return builder.build();
}

}  // namespace uflgen
