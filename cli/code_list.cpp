#include "code_list.h"

#include <algorithm>

#include "usage_error.h"

namespace uflgen {

namespace {

InstanceCode ParseRangeEnd(std::string_view item, std::string_view end) {
    try {
        return ParseInstanceCode(end);
    } catch (const EConvertError& error) {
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
    std::uint64_t end = 0;
    for (const std::string& item : items) {
        ranges_.push_back(ParseCodeItem(item));
        end += ranges_.back().size();
        ends_.push_back(end);
    }
}

InstanceCode CodeList::operator[](std::uint64_t index) const {
    const auto range = std::upper_bound(ends_.begin(), ends_.end(), index) - ends_.begin();
    const std::uint64_t start = range == 0 ? 0 : ends_[range - 1];
    return static_cast<InstanceCode>(std::int64_t{ranges_[range].first} +
                                     static_cast<std::int64_t>(index - start));
}

}  // namespace uflgen
