#pragma once

// OR-Library's files of a folder, for the benchmarks that read them.

#include <filesystem>
#include <string>
#include <vector>

#include <uflgen/generation/instance.h>

namespace uflgen::bench {

// The folder's .txt files, cap71 before cap101: by the length of the stem first.
std::vector<std::filesystem::path> OrlibFiles(const std::string& folder);

// ReadInstanceFile's instance of the file.
Instance ReadOrlibFile(const std::filesystem::path& file);

}  // namespace uflgen::bench
