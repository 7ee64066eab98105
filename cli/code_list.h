#pragma once

// The codes a command names: each item is one code in the window's syntax ("331", "-1", "$14B",
// "0x14b") or an inclusive range "A..B" of such codes, ordered by their signed values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/generation/instance_code.h>

namespace uflgen {

// What stands between the two codes of a range: "1..3".
inline constexpr std::string_view RangeMark = "..";

struct CodeRange {
    InstanceCode first;
    InstanceCode last;

    std::uint64_t size() const {
        return static_cast<std::uint64_t>(std::int64_t{last} - std::int64_t{first} + 1);
    }
};

// All the codes of the items in the order given, without spelling out the ranges; the whole
// range of 2^32 codes fits. Raises EConvertError for an item that is not a code, and UsageError
// for a range whose first code is above its last or whose ends are not codes.
class CodeList {
public:
    explicit CodeList(const std::vector<std::string>& items);

    // The codes at index begin .. end - 1, as a list of their own; begin <= end <= size().
    CodeList Slice(std::uint64_t begin, std::uint64_t end) const;

    std::uint64_t size() const { return ends_.empty() ? 0 : ends_.back(); }
    // The code at index 0 .. size() - 1.
    InstanceCode operator[](std::uint64_t index) const;

private:
    CodeList() = default;
    void Append(CodeRange range);
    std::uint64_t Start(std::size_t range) const { return range == 0 ? 0 : ends_[range - 1]; }
    // The code at the list's index within the range that holds it.
    InstanceCode At(std::size_t range, std::uint64_t index) const;

    std::vector<CodeRange> ranges_;
    std::vector<std::uint64_t> ends_;  // the index one past each range, cumulative
};

}  // namespace uflgen
