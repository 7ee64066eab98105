#pragma once

// A folder of its own under TMPDIR (or /tmp) for a benchmark that writes files: emptied between
// rounds, where that is not timed, and removed with everything in it at the end.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace uflgen::bench {

class EmptyFolder {
public:
    EmptyFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "uflgen-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a folder for the benchmark");
        }
        path_ = pattern;
    }
    ~EmptyFolder() { std::filesystem::remove_all(path_); }

    EmptyFolder(const EmptyFolder&) = delete;
    EmptyFolder& operator=(const EmptyFolder&) = delete;

    void Clear() {
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            std::filesystem::remove(entry.path());
        }
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace uflgen::bench
