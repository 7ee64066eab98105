/*
 * Reads an instance from a plain stream of words, in which line breaks only separate words and
 * serve the messages. Words keeps one scanner and one current word and turns what it reads into
 * counts and costs, raising at the first word that does not fit. ReadOrlibLayout has to ask for
 * the values in file order, since nothing can be read twice, and passes each cost with its line to
 * the InstanceBuilder, which gives up the finished instance at the end.
 */
#include <uflgen/formats/instance_reader.h>

#include <stdexcept>

#include "instance_builder.h"
#include "instance_layouts.h"

namespace uflgen {
namespace {

// Hands out the words one by one; running out is reported at the end of the file.
class Words {
public:
    explicit Words(const ReaderInput& input) : input_(input), scanner_(input.text) {}

    // The reference is to word_, so the next read overwrites it; use or copy the word before
    // reading on.
    const Word& next(const std::string& what) {
        if (!scanner_.next(word_)) {
            ThrowEnded(input_, what);
        }
        return word_;
    }
    const Word& next(const Expected& expected) {
        if (!scanner_.next(word_)) {
            ThrowEnded(input_, expected.text());
        }
        return word_;
    }
    int count(const std::string& what) {
        const Word& word = next(what);
        std::optional<int> number = ParseCount(word.text);
        if (!number) {
            ThrowExpected(input_, word, what + " (a whole number)");
        }
        return *number;
    }
    Decimal cost(const Expected& expected) {
        Decimal value;
        const Scanned scanned = NextNumber(scanner_, word_, value);
        if (scanned != Scanned::Decimal) [[unlikely]] {
            Refuse(scanned, expected);
        }
        return value;
    }
    // The scanner passes over white space only when asked for another word, so this is still the
    // line of the last one read.
    int lastLine() const { return scanner_.line(); }
    // The word after the last one read, if there is one.
    bool rest(Word& extra) { return scanner_.next(extra); }

private:
    // Kept out of line so that cost stays small in the loop over all costs. word_ still holds the
    // refused word, which CostOf looks at again to word the message.
    [[noreturn, gnu::noinline]] void Refuse(Scanned scanned, const Expected& expected) const {
        if (scanned == Scanned::End) {
            ThrowEnded(input_, expected.text());
        }
        CostOf(input_, word_, expected.text());  // raises, saying why
        throw std::logic_error("a decimal taken for no cost");
    }

    const ReaderInput& input_;
    TextScanner scanner_;
    Word word_{};
};

}  // namespace

Instance ReadOrlibLayout(const ReaderInput& input) {
    Words words(input);
    const int facilityCount = words.count("the number of facilities");
    const int clientCount = words.count("the number of clients");
    // The counts, a capacity and a fixed cost per facility, a demand and the costs per client.
    const std::uint64_t numbers = 2 + 2 * static_cast<std::uint64_t>(facilityCount) +
                                  static_cast<std::uint64_t>(clientCount) * (facilityCount + 1);
    // With 3 facilities and 2 clients there are 2 + 6 + 2 * 4 = 16 numbers, passed on as 32 bytes:
    // a digit and a separator each.
    InstanceBuilder builder(input, facilityCount, clientCount, 2 * numbers,
                            "for its numbers, two bytes each", 1);
    for (int facility = 1; facility <= facilityCount; ++facility) {
        const Expected capacity{"the capacity of facility ", facility};
        const Word& word = words.next(capacity);
        // The capacity is checked but not kept; the literal word "capacity" is taken in place of a
        // number.
        if (word.text != "capacity" && !ParseDecimal(word.text)) {
            ThrowExpected(input, word, capacity.text() + " (a number or the word capacity)");
        }
        Decimal fixedCost = words.cost({"the fixed cost of facility ", facility});
        builder.setFixedCost(facility, fixedCost, words.lastLine());
    }
    for (int client = 1; client <= clientCount; ++client) {
        // The demand must read as a cost, but its value is dropped. The call has to stay, or the
        // demand would be taken for the cost from facility 1.
        words.cost({"the demand of client ", client});
        for (int facility = 1; facility <= facilityCount; ++facility) {
            Decimal cost = words.cost({"the cost of client ", client, " from facility ", facility});
            builder.setCost(facility, client, cost, words.lastLine());
        }
    }
    // A word left over means that the counts do not match the numbers that follow, so the file is
    // refused.
    if (Word extra; words.rest(extra)) {
        ThrowExpected(
            input, extra,
            Expected{"the end of the file after the costs of client ", clientCount}.text());
    }
    return std::move(builder).build();
}

}  // namespace uflgen
