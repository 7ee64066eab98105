/*
 * Turns the first line of a native file into a NativeHeader and back into text. Reading cuts the
 * line at its first semicolon: the title before it is compared word by word with the accepted
 * spellings, and the extension after it is split into clauses that are matched by position. The
 * helpers report a mismatch by returning nothing or false, and ParseNativeHeader turns that into
 * an exception. Words are views into the text being read, so that text must outlive them; the
 * opening cost is copied into the header.
 */
#include "native_header.h"

#include <stdexcept>
#include <vector>

#include <uflgen/generation/instance_file.h>

#include "counted_words.h"
#include "decimal_number.h"

namespace uflgen {
namespace {

constexpr std::string_view ShortTitle = "i j g[ij]";
constexpr std::string_view Example = "2 facilities, 3 clients, opening cost 3000";

// No header has more words in a part, or more clauses, than these: a line of millions of words
// is told apart from one without taking memory for each.
constexpr std::size_t MostWords = 8;
constexpr std::size_t MostClauses = 3;

// The words of the text, up to one more than MostWords.
std::vector<std::string_view> WordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    // The test lets one word past the limit through: a text of twelve words yields nine, a list
    // too long to equal a header's, and the rest is left unread.
    for (std::size_t at = 0; at < text.size() && words.size() <= MostWords;) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word may have no blank after it; npos is then cut down to the text's size,
        // which also ends the loop.
        const std::size_t stop = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, stop - start));
        at = stop;
    }
    return words;
}

// The clauses of the extension, split at its commas, each as its words, up to one more than
// MostClauses.
std::vector<std::vector<std::string_view>> ClausesOf(std::string_view text) {
    std::vector<std::vector<std::string_view>> clauses;
    for (std::size_t start = 0; clauses.size() <= MostClauses;) {
        const std::size_t comma = text.find(',', start);
        // At the last clause comma is npos, and substr clips the oversized count to the end of the
        // text. An empty stretch still makes a clause, one without words, so '2 facilities, 3
        // clients,' has three clauses and is refused by ReadOpening.
        clauses.push_back(WordsOf(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return clauses;
}

// "3 facilities" or "1 facility" (either spelling is taken with any number).
std::optional<int> CountClause(const std::vector<std::string_view>& clause, std::string_view one,
                               std::string_view many) {
    if (clause.size() != 2 || (clause[1] != one && clause[1] != many)) {
        return std::nullopt;
    }
    return ParseCount(clause[0]);
}

bool ReadOpening(const std::vector<std::string_view>& clause, NativeHeader& header) {
    using Words = std::vector<std::string_view>;
    if (clause == Words{"opening", "costs", "per", "facility"}) {
        header.opening = OpeningCosts::PerFacility;
        return true;
    }
    if (clause.size() == 3 && clause[0] == "opening" && clause[1] == "cost") {
        header.opening = OpeningCosts::One;
        // Kept as text and not checked as a number here; the layout's reader does that when it
        // applies the cost.
        header.openingCost = clause[2];
        return true;
    }
    return false;
}

std::optional<NativeHeader> ReadExtension(std::string_view text) {
    const auto clauses = ClausesOf(text);
    // Both counts are required, facilities first; without a third clause the opening stays
    // Unstated.
    if (clauses.size() < 2 || clauses.size() > MostClauses) {
        return std::nullopt;
    }
    const std::optional<int> facilities = CountClause(clauses[0], "facility", "facilities");
    const std::optional<int> clients = CountClause(clauses[1], "client", "clients");
    if (!facilities || !clients) {
        return std::nullopt;
    }
    NativeHeader header;
    header.sizes = NativeSizes{*facilities, *clients};
    if (clauses.size() == 3 && !ReadOpening(clauses[2], header)) {
        return std::nullopt;
    }
    return header;
}

}  // namespace

std::optional<NativeHeader> ParseNativeHeader(std::string_view line) {
    const std::size_t semicolon = line.find(';');
    const std::vector<std::string_view> title = WordsOf(line.substr(0, semicolon));
    // Nothing is returned only here, which leaves the line to the caller as possible data. Past
    // this point the line is either a header or an error.
    if (title.empty() || title.front() != "i") {
        return std::nullopt;
    }
    if (title != WordsOf(ShortTitle) && title != WordsOf(InstanceFileHeader)) {
        std::string spaced;
        for (std::string_view word : WordsOf(InstanceFileHeader)) {
            spaced += (spaced.empty() ? "" : " ") + std::string(word);
        }
        // The message is a noun phrase because ReadHeader puts it after the word 'expected'.
        throw std::invalid_argument("the header '" + spaced + "'");
    }
    if (semicolon == std::string_view::npos) {
        return NativeHeader{};
    }
    // A semicolon must be followed by an extension: 'i j g[ij];' gives a single empty clause and
    // is refused below.
    if (std::optional<NativeHeader> header = ReadExtension(line.substr(semicolon + 1))) {
        return header;
    }
    throw std::invalid_argument("the sizes and opening costs after the header's semicolon, as '" +
                                std::string(Example) + "' or '... opening costs per facility'");
}

std::string NativeHeaderText(const NativeHeader& header) {
    std::string text(InstanceFileHeader);
    // Without sizes a set opening is not written either, since the reader takes an opening only as
    // the clause after both counts.
    if (!header.sizes) {
        return text;
    }
    text += "; " + Counted(header.sizes->facilities, "facility", "facilities") + ", " +
            Counted(header.sizes->clients, "client", "clients");
    if (header.opening == OpeningCosts::One) {
        text += ", opening cost " + header.openingCost;
    } else if (header.opening == OpeningCosts::PerFacility) {
        text += ", opening costs per facility";
    }
    return text;
}

}  // namespace uflgen
