#include <uflgen/series/code_list.h>

#include <algorithm>

#include <uflgen/series/series_error.h>

namespace uflgen {

namespace {

InstanceCode ParseRangeEnd(std::string_view item, std::string_view end) {
    try {
        return ParseInstanceCode(end);
    } catch (const EConvertError& error) {
        throw SeriesError("range '" + std::string(item) + "': " + error.what());
    }
}

}  // namespace

CodeRange ParseCodeRange(std::string_view item) {
    const std::size_t mark = item.find(RangeMark);
    if (mark == std::string_view::npos) {
        const InstanceCode code = ParseInstanceCode(item);
        return {code, code};
    }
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
    ends_.push_back(size() + range.size());
}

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
            const std::uint64_t stop = std::min(end, ends_[run]);
            slice.Append({At(run, begin), At(run, stop - 1)}, runs_[run].item);
            begin = stop;
        }
    }
    return slice;
}

}  // namespace uflgen
