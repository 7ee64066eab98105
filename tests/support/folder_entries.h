#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace uflgen {

// Every entry below the folder as a path relative to it, hidden ones included, so that a
// temporary file left behind shows; sorted. A link is named as itself, not by its target.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace uflgen
