#pragma once

// The instances a series names. Each item of a list is a name FAMILY[,KEY=VALUE...]:CODES
// (generation/family_name.h), whose codes are one code or one range of codes_list.h, or, as it
// always was, a bare code or range, which names instances of the standard family at its defaults.
// A word shaped like a name is read as one, whether or not its family exists.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/generation/family_parameters.h>
#include <uflgen/series/code_list.h>

namespace uflgen {

// The family and codes of one item.
struct SeriesItem {
    FamilyParameters family;
    CodeRange codes;
};

// The text of an item's codes: what follows the colon of a word shaped like a name (nothing when
// it has none), else the whole item.
std::string_view CodesText(std::string_view item);

// Raises EFamilyError naming the bad part of a word shaped like a name that names no family, and
// SeriesError naming the name for codes of a name that do not read. A bare item raises what
// ParseCodeRange raises.
SeriesItem ParseSeriesItem(std::string_view item);

// The instances of a list of items in the order given, each with its family; ranges are not
// spelled out.
class NameList {
public:
    NameList() = default;
    // Raises what ParseSeriesItem raises.
    explicit NameList(const std::vector<std::string>& items);

    void Append(const SeriesItem& item);

    // The instances at index begin .. end - 1, as a list of their own; begin <= end <= size().
    NameList Slice(std::uint64_t begin, std::uint64_t end) const;

    std::uint64_t size() const { return codes_.size(); }
    // The code and family of the instance at index 0 .. size() - 1.
    InstanceCode code(std::uint64_t index) const { return codes_[index]; }
    const FamilyParameters& family(std::uint64_t index) const {
        return families_[codes_.ItemOf(index)];
    }
    // Every family of the items, once per item, in their order.
    const std::vector<FamilyParameters>& families() const { return families_; }

private:
    CodeList codes_;
    std::vector<FamilyParameters> families_;  // by item number
};

}  // namespace uflgen
