#include <uflgen/series/instance_word.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <uflgen/series/series_error.h>

namespace uflgen {

InstanceWord ClassifyInstanceWord(std::string_view word) {
    try {
        const CodeRange codes = ParseCodeRange(word);
        return {word.find(RangeMark) == std::string_view::npos ? WordKind::Code : WordKind::Range,
                codes};
    } catch (const std::runtime_error& notCodes) {
        std::error_code unknown;
        if (std::filesystem::exists(std::filesystem::path(word), unknown)) {
            return {WordKind::File, {}};
        }
        throw SeriesError(std::string(notCodes.what()) + ", and no instance file has that name");
    }
}

}  // namespace uflgen
