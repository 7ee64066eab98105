/*
 * Reads a file in the native layout into an Instance. ReadHeader moves the scanner past the header
 * if there is one, and that position is then copied for each pass over the lines, so passes do not
 * disturb one another. Sizes come from the header or from an extra pass that finds the highest
 * numbers, and must be known before the builder is made. The main pass hands costs to the builder
 * and refuses repeated lines, and a last check makes sure that promised opening costs were given.
 * Errors in the text are raised as InstanceReadError with the file and line.
 */
#include <uflgen/formats/instance_reader.h>
#include <uflgen/generation/cost_matrix.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "instance_builder.h"
#include "instance_layouts.h"
#include "native_header.h"

namespace uflgen {
namespace {

constexpr const char* PairShape = "a line 'facility client cost' of three numbers";

// One line as read; client is 0 where cost is a facility's opening cost, and line is kept for
// error messages.
struct PairLine {
    int facility;
    int client;
    Decimal cost;
    int line;
};

// The lines after the header, each read as the line of a pair, or of an opening cost where the
// header says there are such lines.
class PairLines {
public:
    // The scanner is copied, so the caller's stays where it was and can start another pass. The
    // input is held by reference and must outlive this object.
    PairLines(const ReaderInput& input, const TextScanner& body, bool openingLines)
        : input_(input), scanner_(body), openingLines_(openingLines) {}

    // Reads the next three words, which must stand on one line, and returns false once no word is
    // left. A line with fewer or more words, or with a bad number, raises an error, so a true
    // result means that pair is filled completely.
    bool next(PairLine& pair) {
        std::array<Word, 3> words;
        if (!scanner_.next(words[0])) {
            return false;
        }
        const int line = words[0].line;
        for (std::size_t i = 1; i < words.size(); ++i) {
            // The line is checked after the space is skipped but before a word is taken, so a
            // short line never borrows from the one below. For '3 7' the error points at the 7,
            // the last word there was.
            if (!scanner_.skipSpace() || scanner_.line() != line) {
                ThrowExpected(input_, words[i - 1], PairShape);
            }
            scanner_.next(words[i]);
        }
        // A fourth word on the line is an error; a word on a later line is left in the scanner for
        // the next call.
        if (Word extra; scanner_.skipSpace() && scanner_.line() == line && scanner_.next(extra)) {
            ThrowExpected(input_, extra, PairShape);
        }
        // Braced values are evaluated from left to right, so of several bad fields the leftmost is
        // reported. The comparison with "0" only chooses the wording of an error about the cost.
        pair = {Number(words[0], "a facility number (1 or more)", 1),
                openingLines_ ? Number(words[1],
                                       "a client number (1 or more, or 0 for the facility's "
                                       "opening cost)",
                                       OpeningCostClient)
                              : Number(words[1], "a client number (1 or more)", 1),
                CostOf(input_, words[2],
                       openingLines_ && words[1].text == "0" ? "an opening cost" : "a cost"),
                line};
        return true;
    }

private:
    // Reads a count no smaller than least; text that ParseCount rejects and a number that is too
    // small get the same message.
    int Number(const Word& word, const char* what, int least) const {
        const std::optional<int> number = ParseCount(word.text);
        if (!number || *number < least) {
            ThrowExpected(input_, word, what);
        }
        return *number;
    }

    const ReaderInput& input_;
    TextScanner scanner_;
    bool openingLines_;
};

// Reads the first line as the header if it is one, leaving `body` after it. Any other first
// line must be the line of a pair: a file without the header loses nothing, and one whose first
// line is neither is refused instead of being read as something else.
NativeHeader ReadHeader(const ReaderInput& input, TextScanner& body) {
    TextScanner first = body;
    Word word;
    // An empty file or a blank first line means no header. The body is not moved, so a header
    // further down would be read as a pair and refused.
    if (!first.next(word) || word.line != 1) {
        return {};
    }
    TextScanner afterLine = body;
    afterLine.skipSpace();
    const std::string_view line = afterLine.restOfLine();
    std::optional<NativeHeader> header;
    try {
        header = ParseNativeHeader(line);
    } catch (const std::invalid_argument& expected) {
        // what() holds only the thing expected, and the file, the line and the text found are
        // added here.
        throw InstanceReadError(
            input.file, 1, "expected " + std::string(expected.what()) + ", found " + Quoted(line));
    }
    if (header) {
        body = afterLine;
        return *header;
    }
    if (!ParseCount(word.text)) {
        throw InstanceReadError(input.file, 1,
                                "expected the header of a native file or " +
                                    std::string(PairShape) + ", found " + Quoted(line));
    }
    return {};
}

// Without sizes in the header: 100 facilities and 100 clients, or the highest numbers listed.
NativeSizes ListedSizes(const ReaderInput& input, const TextScanner& body,
                        const ReadWarning& warn) {
    // No opening lines are expected: a header without sizes cannot state an opening, so a client 0
    // is refused in this pass already.
    PairLines pairs(input, body, false);
    NativeSizes highest{0, 0};
    for (PairLine pair; pairs.next(pair);) {
        highest = {std::max(highest.facilities, pair.facility),
                   std::max(highest.clients, pair.client)};
    }
    // The two sizes are settled separately: pairs that go up to facility 120 and client 40 give
    // 120 facilities and 100 clients, with a warning because 40 is below 100.
    const NativeSizes sizes{std::max(FacilityCount, highest.facilities),
                            std::max(ClientCount, highest.clients)};
    if (warn && (highest.facilities < FacilityCount || highest.clients < ClientCount)) {
        warn(input.file + ": read as " + Counted(sizes.facilities, "facility", "facilities") +
             " by " + Counted(sizes.clients, "client", "clients") +
             ", since a native file whose header states no sizes has " +
             std::to_string(FacilityCount) + " facilities and " + std::to_string(ClientCount) +
             " clients at least; " +
             (highest.facilities == 0
                  ? std::string("it lists no pair")
                  : "its pairs go up to facility " + std::to_string(highest.facilities) +
                        " and client " + std::to_string(highest.clients)));
    }
    return sizes;
}

// The line where the pair (or the opening cost, for client 0) is listed first.
int FirstLineOf(const ReaderInput& input, const TextScanner& body, bool openingLines, int facility,
                int client) {
    // A fresh pass from the start of the body, made only once a repeat is found, which spares the
    // main pass from keeping a line number for every pair. openingLines must be as in the main
    // pass, or a client 0 would raise an error here.
    PairLines pairs(input, body, openingLines);
    for (PairLine pair; pairs.next(pair);) {
        if (pair.facility == facility && pair.client == client) {
            return pair.line;
        }
    }
    // Not reached for a repeated pair, as its earlier line comes first in the pass.
    return 0;
}

// Must run before the numbers are used as indexes. With 2 facilities stated, the line '3 1 50' is
// refused as facility 3 being beyond them. Only upper limits are tested, since PairLines has
// checked the lower ones and client 0 has to pass.
void CheckInSizes(const ReaderInput& input, const PairLine& pair, const NativeSizes& sizes) {
    const auto beyond = [&](int number, const char* one, int count, const char* many) {
        // The inner parentheses make a std::string first; one + " " would try to add two pointers.
        throw InstanceReadError(input.file, pair.line,
                                one + (" " + std::to_string(number)) + " is beyond the " +
                                    Counted(count, one, many) + " the header states");
    };
    if (pair.facility > sizes.facilities) {
        beyond(pair.facility, "facility", sizes.facilities, "facilities");
    }
    if (pair.client > sizes.clients) {
        beyond(pair.client, "client", sizes.clients, "clients");
    }
}

void SetFixedCosts(const ReaderInput& input, const NativeHeader& header,
                   const std::optional<Decimal>& fixedCost, InstanceBuilder& builder,
                   int facilities) {
    // Each facility's cost comes from its own line in the main pass, and ReadNativeLayout checks
    // afterwards that none is missing.
    if (header.opening == OpeningCosts::PerFacility) {
        return;
    }
    const bool stated = header.opening == OpeningCosts::One;
    const Decimal cost = stated
                             ? CostOf(input, {header.openingCost, 1}, "the header's opening cost")
                             : fixedCost.value_or(Decimal{FixedOpeningCost, 0});
    for (int facility = 1; facility <= facilities; ++facility) {
        builder.setFixedCost(facility, cost, stated ? 1 : 0);
    }
}

}  // namespace

Instance ReadNativeLayout(const ReaderInput& input, const std::optional<Decimal>& fixedCost,
                          const ReadWarning& warn) {
    TextScanner body(input.text);
    const NativeHeader header = ReadHeader(input, body);
    const bool perFacility = header.opening == OpeningCosts::PerFacility;
    // A caller's fixed cost would compete with the header's statement, so it is refused instead of
    // one silently winning. The fault lies in the arguments, hence std::invalid_argument and not
    // InstanceReadError.
    if (header.opening != OpeningCosts::Unstated && fixedCost) {
        throw std::invalid_argument("a fixed cost is given for native files that state none; '" +
                                    input.file + "' states its own opening costs in its header");
    }
    const NativeSizes sizes = header.sizes ? *header.sizes : ListedSizes(input, body, warn);
    // The cast comes first so that the whole product is taken in 64 bits: 100000 facilities by
    // 100000 clients is already 10000000000 cells, more than a 32-bit int holds.
    const std::uint64_t matrixBytes =
        static_cast<std::uint64_t>(sizes.facilities) * sizes.clients * sizeof(ScaledCost);
    InstanceBuilder builder(input, sizes.facilities, sizes.clients,
                            matrixBytes / MostMatrixBytesPerNativeByte,
                            "(one for every " + std::to_string(MostMatrixBytesPerNativeByte) +
                                " bytes of the matrix, in the native layout)",
                            header.sizes ? 1 : 0);
    SetFixedCosts(input, header, fixedCost, builder, sizes.facilities);
    // One flag per facility when opening costs stand on lines of their own, otherwise empty. The
    // empty vector is never indexed, because PairLines then refuses client 0.
    std::vector<bool> opened(perFacility ? sizes.facilities : 0, false);
    PairLines pairs(input, body, perFacility);
    for (PairLine pair; pairs.next(pair);) {
        // Sizes from ListedSizes are at least the highest numbers in the same lines, so only
        // stated sizes can be exceeded.
        if (header.sizes) {
            CheckInSizes(input, pair, sizes);
        }
        const bool opening = pair.client == OpeningCostClient;
        // The two kinds of line are tracked apart: opening costs in opened, pairs in the builder.
        // A repeat is an error even if it gives the same cost.
        if (opening ? opened[pair.facility - 1] : builder.isSet(pair.facility, pair.client)) {
            const int before = FirstLineOf(input, body, perFacility, pair.facility, pair.client);
            throw InstanceReadError(
                input.file, pair.line,
                (opening
                     ? "the opening cost of facility " + std::to_string(pair.facility) + " is given"
                     : "facility " + std::to_string(pair.facility) + " and client " +
                           std::to_string(pair.client) + " are listed") +
                    " already, at line " + std::to_string(before));
        }
        if (opening) {
            opened[pair.facility - 1] = true;
            builder.setFixedCost(pair.facility, pair.cost, pair.line);
        } else {
            builder.setCost(pair.facility, pair.client, pair.cost, pair.line);
        }
    }
    if (const auto missing = std::ranges::find(opened, false); missing != opened.end()) {
        const std::string facility = std::to_string(missing - opened.begin() + 1);
        throw InstanceReadError(input.file, 0,
                                "facility " + facility + " has no line '" + facility +
                                    " 0 cost', which the header says gives each facility's "
                                    "opening cost");
    }
    // The builder is given up to build() as an rvalue and must not be used after this.
    return std::move(builder).build();
}

}  // namespace uflgen
