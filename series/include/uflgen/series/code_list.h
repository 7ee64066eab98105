#pragma once

// The codes a series names. Each item of a list is one code in the window's syntax ("331", "-1",
// "$14B", "0x14b") or an inclusive range "A..B" of such codes, ordered by their signed values.
// A list remembers which item each code came from, so that a caller whose items name more than
// codes keeps what an item says beside its codes and finds it again for every code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/generation/instance_code.h>

namespace uflgen {

// What stands between the two codes of a range: "1..3".
inline constexpr std::string_view RangeMark = "..";

// The codes first .. last, both included; first <= last.
struct CodeRange {
    InstanceCode first;
    InstanceCode last;

    std::uint64_t size() const {
        return static_cast<std::uint64_t>(std::int64_t{last} - std::int64_t{first} + 1);
    }
};

// The codes of one item, a code or a range. Raises EConvertError for an item that is not a code,
// and SeriesError naming the range of codes for a number beyond it, and for a range whose ends
// are not codes or whose first code is above its last.
CodeRange ParseCodeRange(std::string_view item);

// The codes of a list of items in the order given, without spelling out the ranges: the whole
// range of 2^32 codes fits.
class CodeList {
public:
    CodeList() = default;
    // The codes of the items; item i of the list is item number i. Raises what ParseCodeRange
    // raises.
    explicit CodeList(const std::vector<std::string>& items);

    // Adds the codes of the range at the end, as codes of the item numbered `item`.
    void Append(CodeRange range, std::size_t item);

    // The codes at index begin .. end - 1, as a list of their own, each with its item's number;
    // begin <= end <= size().
    CodeList Slice(std::uint64_t begin, std::uint64_t end) const;

    std::uint64_t size() const { return ends_.empty() ? 0 : ends_.back(); }
    // The code at index 0 .. size() - 1.
    InstanceCode operator[](std::uint64_t index) const;
    // The number of the item that the code at index 0 .. size() - 1 came from.
    std::size_t ItemOf(std::uint64_t index) const;

private:
    struct Run {
        CodeRange codes;
        std::size_t item;
    };

    // The run that holds the code at the list's index.
    std::size_t RunOf(std::uint64_t index) const;
    std::uint64_t Start(std::size_t run) const { return run == 0 ? 0 : ends_[run - 1]; }
    // The code at the list's index within the run that holds it.
    InstanceCode At(std::size_t run, std::uint64_t index) const;

    std::vector<Run> runs_;
    std::vector<std::uint64_t> ends_;  // the index one past each run, cumulative
};

}  // namespace uflgen
