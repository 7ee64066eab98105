/*
 * Parses each item into an inclusive range, a single code being a range of one, and keeps the
 * ranges beside their cumulative ends. Indexing and slicing work from those ends, so no range is
 * ever expanded.
 */
#include "code_list.h"

#include <algorithm>

#include "usage_error.h"

namespace uflgen {

namespace {

InstanceCode ParseRangeEnd(std::string_view item, std::string_view end) {
    try {
        return ParseInstanceCode(end);
    } catch (const EConvertError& error) {
        // Rethrown with the whole item, since the converter saw only one end of it.
        throw UsageError("range '" + std::string(item) + "': " + error.what());
    }
}

CodeRange ParseCodeItem(std::string_view item) {
    const std::size_t mark = item.find(RangeMark);
    if (mark == std::string_view::npos) {
        const InstanceCode code = ParseInstanceCode(item);
        return {code, code};
    }
    const CodeRange range{ParseRangeEnd(item, item.substr(0, mark)),
                          ParseRangeEnd(item, item.substr(mark + RangeMark.size()))};
    if (range.first > range.last) {
        throw UsageError("range '" + std::string(item) + "' is reversed: " +
                         std::to_string(range.first) + " is above " + std::to_string(range.last));
    }
    return range;
}

}  // namespace

CodeList::CodeList(const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        Append(ParseCodeItem(item));
    }
}

void CodeList::Append(CodeRange range) {
    ranges_.push_back(range);
    // size() still gives the old total here, as ends_ has not grown yet: 1..3 and then 7..7 make
    // the ends 3 and 4.
    ends_.push_back(size() + range.size());
}

InstanceCode CodeList::At(std::size_t range, std::uint64_t index) const {
    // Added in 64 bits, because an offset into a wide range can exceed what 32 signed bits hold.
    return static_cast<InstanceCode>(std::int64_t{ranges_[range].first} +
                                     static_cast<std::int64_t>(index - Start(range)));
}

InstanceCode CodeList::operator[](std::uint64_t index) const {
    // The first end above the index marks its range. With ends 3 and 4, index 3 falls in the
    // second range, at offset 0.
    const auto range = std::upper_bound(ends_.begin(), ends_.end(), index) - ends_.begin();
    return At(static_cast<std::size_t>(range), index);
}

CodeList CodeList::Slice(std::uint64_t begin, std::uint64_t end) const {
    CodeList slice;
    for (std::size_t range = 0; range < ranges_.size() && begin < end; ++range) {
        if (begin < ends_[range]) {
            const std::uint64_t stop = std::min(end, ends_[range]);
            // With 1..3 and 7..7, Slice(2, 4) appends 3..3, moves begin to 3, then appends 7..7.
            slice.Append({At(range, begin), At(range, stop - 1)});
            begin = stop;
        }
    }
    return slice;
}

}  // namespace uflgen
