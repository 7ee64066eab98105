/*
 * Reads an instance from a table in which line breaks matter: a title line, a line of sizes, then
 * one line per facility with its number, its opening cost and its cost to each client. TableLines
 * remembers the line that start began; onLine and cost refuse a word from a later line, and end
 * refuses a word too many. Each record after the title is therefore read by start, then onLine or
 * cost, then end. The values go to the InstanceBuilder with the line they stand on.
 */
#include <uflgen/formats/instance_reader.h>

#include "instance_builder.h"
#include "instance_layouts.h"

namespace uflgen {
namespace {

// Hands out the words line by line: a record starts a line of its own and ends with it.
class TableLines {
public:
    explicit TableLines(const ReaderInput& input) : input_(input), scanner_(input.text) {}

    // The first word of the next line that has any.
    const Word& start(const Expected& expected) {
        if (!scanner_.next(word_)) {
            ThrowEnded(input_, expected.text());
        }
        line_ = word_.line;
        return word_;
    }
    // The next word, which must be on the line started.
    const Word& onLine(const Expected& expected) {
        if (!scanner_.next(word_) || word_.line != line_) {
            ThrowLineEnded(expected);
        }
        return word_;
    }
    Decimal cost(const Expected& expected) {
        Decimal value;
        const Scanned scanned = NextNumber(scanner_, word_, value);
        if (scanned == Scanned::End || scanner_.line() != line_) [[unlikely]] {
            ThrowLineEnded(expected);
        }
        return scanned == Scanned::Decimal ? value : CostOf(input_, word_, expected.text());
    }
    int count(const Word& word, const Expected& expected) const {
        const std::optional<int> number = ParseCount(word.text);
        if (!number) {
            ThrowExpected(input_, word, expected.text() + " (a whole number)");
        }
        return *number;
    }
    // Raises InstanceReadError for a word left on the line after the record.
    void end(const Expected& record) {
        // Looks ahead with a copy of the scanner, so that the first word of the next line is still
        // there for start.
        TextScanner after = scanner_;
        if (Word extra; after.next(extra) && extra.line == line_) {
            ThrowExpected(input_, extra, "the end of the line after " + record.text());
        }
    }
    void skipLine() { scanner_.restOfLine(); }
    // The word after the last one read, if there is one.
    bool rest(Word& extra) { return scanner_.next(extra); }
    int line() const { return line_; }

private:
    // Names the line of the record, not the line where the scanner found its next word.
    [[noreturn]] void ThrowLineEnded(const Expected& expected) const {
        throw InstanceReadError(input_.file, line_,
                                "expected " + expected.text() + ", found the end of the line");
    }

    const ReaderInput& input_;
    TextScanner scanner_;
    Word word_{};
    int line_ = 0;
};

}  // namespace

Instance ReadTableLayout(const ReaderInput& input) {
    TableLines lines(input);
    const Word& title = lines.start({"the line 'FILE: name' of a table file"});
    // Only the start of the first word is checked, and the rest of the line is skipped, so a name
    // may hold spaces or be missing.
    if (!title.text.starts_with("FILE:")) {
        ThrowExpected(input, title, "the line 'FILE: name' of a table file");
    }
    lines.skipLine();
    const int facilityCount =
        lines.count(lines.start({"the number of facilities"}), {"the number of facilities"});
    const int clientCount =
        lines.count(lines.onLine({"the number of clients"}), {"the number of clients"});
    // The text itself is compared, so "00" or "0.0" is refused.
    if (const Word& zero = lines.onLine({"the 0 after the numbers of facilities and clients"});
        zero.text != "0") {
        ThrowExpected(input, zero, "the 0 after the numbers of facilities and clients");
    }
    lines.end({"the numbers of facilities and clients"});
    // The sizes, then a number, an opening cost and the costs per facility.
    const std::uint64_t numbers = 3 + static_cast<std::uint64_t>(facilityCount) *
                                          (static_cast<std::uint64_t>(clientCount) + 2);
    // With 2 facilities and 3 clients there are 3 + 2 * 5 = 13 numbers, passed on as 26 bytes. The
    // factors are widened to 64 bits before they are multiplied, so the product is not formed in
    // int.
    InstanceBuilder builder(input, facilityCount, clientCount, 2 * numbers,
                            "for its numbers, two bytes each", lines.line());
    for (int facility = 1; facility <= facilityCount; ++facility) {
        const Expected line{"the line of facility ", facility};
        // Facilities must come in the order 1, 2, 3 and so on. A word that is no count gives an
        // empty optional, which is unequal to any number, so this one test refuses it too.
        if (const Word& word = lines.start(line); ParseCount(word.text) != facility) {
            ThrowExpected(
                input, word,
                line.text() + ", which starts with its number " + std::to_string(facility));
        }
        // The order in which the arguments are evaluated does not matter: cost leaves line_ as it
        // is.
        builder.setFixedCost(facility, lines.cost({"the opening cost of facility ", facility}),
                             lines.line());
        for (int client = 1; client <= clientCount; ++client) {
            builder.setCost(facility, client,
                            lines.cost({"the cost of facility ", facility, " to client ", client}),
                            lines.line());
        }
        lines.end({"the costs of facility ", facility});
    }
    if (Word extra; lines.rest(extra)) {
        ThrowExpected(
            input, extra,
            Expected{"the end of the file after the costs of facility ", facilityCount}.text());
    }
    return std::move(builder).build();
}

}  // namespace uflgen
