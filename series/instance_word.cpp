#include <uflgen/series/instance_word.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <uflgen/generation/family_name.h>
#include <uflgen/series/name_list.h>
#include <uflgen/series/series_error.h>

namespace uflgen {

InstanceWord ClassifyInstanceWord(std::string_view word) {
    const auto codes = [word](const SeriesItem& item) {
        const bool range = CodesText(word).find(RangeMark) != std::string_view::npos;
        return InstanceWord{range ? WordKind::Range : WordKind::Code, item.codes, item.family};
    };
    if (IsShapedLikeName(word)) {
        return codes(ParseSeriesItem(word));
    }
    try {
        return codes(ParseSeriesItem(word));
    } catch (const std::runtime_error& notCodes) {
        // No code holds a slash, so such a word can only be meant as a path: the reader says
        // why it cannot be read, where the code's half of the message would only mislead.
        std::error_code unknown;
        if (word.find('/') != std::string_view::npos ||
            std::filesystem::exists(std::filesystem::path(word), unknown)) {
            return {WordKind::File, {}};
        }
        throw SeriesError(std::string(notCodes.what()) + ", and no instance file has that name");
    }
}

}  // namespace uflgen
