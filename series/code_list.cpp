/*
 * Parses codes and ranges and keeps them as runs, so that memory grows with the items and not with
 * the codes. Append adds to runs_ and ends_ together, and every lookup relies on their matching
 * positions: a binary search in ends_ finds the run, and the distance from its start gives the
 * code.
 */
#include <uflgen/series/code_list.h>

#include <algorithm>
#include <limits>
#include <regex>

#include <uflgen/series/series_error.h>

namespace uflgen {

namespace {

// A number in the code syntax that needs more than the code's 32 bits, "4294967296" or
// "$100000000": the window calls it no integer at all, a series says what the codes are.
bool IsNumberBeyondCodes(std::string_view text) {
    // A sign may stand only before decimal digits, so "-5" matches and "-$5" does not.
    static const std::regex number(R"( *([-+]?[0-9]+|(\$|[xX]|0[xX])[0-9A-Fa-f]+))");
    return std::regex_match(text.begin(), text.end(), number);
}

InstanceCode ParseCode(std::string_view text) {
    try {
        return ParseInstanceCode(text);
    } catch (const EConvertError&) {
        // Text that is no number at all keeps the parser's own error.
        if (!IsNumberBeyondCodes(text)) {
            throw;
        }
        using Limits = std::numeric_limits<InstanceCode>;
        throw SeriesError("'" + std::string(text) +
                          "' is outside the signed 32-bit range of codes " +
                          std::to_string(Limits::min()) + " .. " + std::to_string(Limits::max()) +
                          " ($0 .. $FFFFFFFF in hexadecimal)");
    }
}

InstanceCode ParseRangeEnd(std::string_view item, std::string_view end) {
    try {
        return ParseCode(end);
    } catch (const std::runtime_error& error) {
        throw SeriesError("range '" + std::string(item) + "': " + error.what());
    }
}

}  // namespace

CodeRange ParseCodeRange(std::string_view item) {
    const std::size_t mark = item.find(RangeMark);
    if (mark == std::string_view::npos) {
        const InstanceCode code = ParseCode(item);
        return {code, code};
    }
    // "-1..3" splits into "-1" and "3". Braces evaluate in order, so a bad first end is reported
    // before a bad second one.
    const CodeRange range{ParseRangeEnd(item, item.substr(0, mark)),
                          ParseRangeEnd(item, item.substr(mark + RangeMark.size()))};
    if (range.first > range.last) {
        throw SeriesError("range '" + std::string(item) + "' is reversed: " +
                          std::to_string(range.first) + " is above " + std::to_string(range.last));
    }
    return range;
}

CodeList::CodeList(const std::vector<std::string>& items) {
    for (std::size_t item = 0; item < items.size(); ++item) {
        Append(ParseCodeRange(items[item]), item);
    }
}

void CodeList::Append(CodeRange range, std::size_t item) {
    runs_.push_back({range, item});
    // size() still gives the old total here: ranges 1..3 and 7..8 make the ends 3 and 5.
    ends_.push_back(size() + range.size());
}

// Finds the first end above the index: with ends 3 and 5, index 2 is in run 0 and index 3 in run
// 1.
std::size_t CodeList::RunOf(std::uint64_t index) const {
    return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), index) -
                                    ends_.begin());
}

InstanceCode CodeList::At(std::size_t run, std::uint64_t index) const {
    return static_cast<InstanceCode>(std::int64_t{runs_[run].codes.first} +
                                     static_cast<std::int64_t>(index - Start(run)));
}

InstanceCode CodeList::operator[](std::uint64_t index) const { return At(RunOf(index), index); }

std::size_t CodeList::ItemOf(std::uint64_t index) const { return runs_[RunOf(index)].item; }

CodeList CodeList::Slice(std::uint64_t begin, std::uint64_t end) const {
    CodeList slice;
    for (std::size_t run = 0; run < runs_.size() && begin < end; ++run) {
        if (begin < ends_[run]) {
            // Slice(2, 4) of 1..3 and 7..8 takes 3..3, moves begin to 3, then takes 7..7.
            const std::uint64_t stop = std::min(end, ends_[run]);
            slice.Append({At(run, begin), At(run, stop - 1)}, runs_[run].item);
            begin = stop;
        }
    }
    return slice;
}

}  // namespace uflgen
