/*
 * Lists the .txt files directly inside a folder in a fixed order and reads one of them into an
 * Instance.
 */
#include "orlib_files.h"

#include <algorithm>
#include <utility>

#include <uflgen/formats/instance_reader.h>

namespace uflgen::bench {

std::vector<std::filesystem::path> OrlibFiles(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // A directory is iterated in no specified order. The pairs (5, "cap71") and (6, "cap101")
    // compare by length first, where plain text order would put cap101 ahead.
    std::ranges::sort(files, [](const auto& a, const auto& b) {
        const std::string x = a.stem().string(), y = b.stem().string();
        return std::pair(x.size(), x) < std::pair(y.size(), y);
    });
    return files;
}

Instance ReadOrlibFile(const std::filesystem::path& file) {
    return ReadInstanceFile(file.string());
}

}  // namespace uflgen::bench
