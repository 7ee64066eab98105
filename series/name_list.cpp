/*
 * Turns the items that name a series into ranges of codes, each tied to a family. An item shaped
 * like a name brings its own family; any other is read as bare codes of the standard family's
 * defaults.
 */
#include <uflgen/series/name_list.h>

#include <uflgen/generation/escaped_text.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/series_error.h>

namespace uflgen {

std::string_view CodesText(std::string_view item) {
    return IsShapedLikeName(item) ? CodesOfName(item) : item;
}

SeriesItem ParseSeriesItem(std::string_view item) {
    if (!IsShapedLikeName(item)) {
        return {DefaultFamilyParameters(Family::Standard), ParseCodeRange(item)};
    }
    // Outside the try, so an error of ParseName passes unchanged; only one about the codes gets
    // the whole item put before it.
    const NameParts parts = ParseName(item);
    try {
        return {parts.family, ParseCodeRange(parts.codes)};
    } catch (const std::exception& error) {
        throw SeriesError("'" + EscapedText(item) + "': " + error.what());
    }
}

NameList::NameList(const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        Append(ParseSeriesItem(item));
    }
}

void NameList::Append(const SeriesItem& item) {
    // The size before the push is the index that this item's family is about to get.
    codes_.Append(item.codes, families_.size());
    families_.push_back(item.family);
}

NameList NameList::Slice(std::uint64_t begin, std::uint64_t end) const {
    NameList slice;
    slice.codes_ = codes_.Slice(begin, end);
    // Copied whole, so that indexes given by Append still fit.
    slice.families_ = families_;
    return slice;
}

}  // namespace uflgen
