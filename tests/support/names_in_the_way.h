#pragma once

// The table of what may stand at the name of a series' file, which the Python module's tests read
// as well: whether the series replaces it or fails there, and with which error. A link's target
// ("file", "folder", "pipe" or "nothing") is made beside the name as "target"; an absolute one,
// such as /dev/null, is the system's.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/temporary_folder.h"

namespace uflgen {

struct NameInTheWay {
    std::string name;  // of the case
    std::string atName;
    std::string linkTo;  // for a link
    bool replaced;
    std::optional<std::errc> error;  // for a name not replaced
    std::string reason;
};

inline constexpr const char* OldBytes = "old\n";
inline constexpr const char* TargetBytes = "the link's target\n";

inline std::vector<NameInTheWay> NamesInTheWay() {
    std::ifstream in(UFLGEN_TEST_DATA "/names_in_the_way.json");
    std::vector<NameInTheWay> cases;
    for (const nlohmann::json& c : nlohmann::json::parse(in)) {
        NameInTheWay read{c["name"],     c["at_name"], c.value("link_to", ""),
                          c["replaced"], {},           c.value("reason", "")};
        if (c.contains("error")) {
            read.error =
                c["error"] == "EISDIR" ? std::errc::is_a_directory : std::errc::file_exists;
        }
        cases.push_back(read);
    }
    return cases;
}

// Makes a regular file, a folder or a pipe at the path.
inline void MakeEntry(const std::string& kind, const std::filesystem::path& path) {
    if (kind == "file") {
        std::ofstream(path) << (path.filename() == "target" ? TargetBytes : OldBytes);
    } else if (kind == "folder") {
        std::filesystem::create_directory(path);
    } else if (kind == "pipe") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    }
}

// Puts what the case names at folder/name, and the target of a link beside it.
inline void PlaceInTheWay(const NameInTheWay& c, const std::filesystem::path& folder,
                          const std::string& name) {
    if (c.atName != "link") {
        MakeEntry(c.atName, folder / name);
        return;
    }
    const bool absolute = c.linkTo.starts_with("/");
    if (!absolute) {
        MakeEntry(c.linkTo, folder / "target");
    }
    std::filesystem::create_symlink(absolute ? c.linkTo : "target", folder / name);
}

// After a write of `bytes` to folder/name: a replaced name is a regular file of those bytes, any
// other is what it was; a link's target is untouched either way.
inline void ExpectAfterTheWrite(const NameInTheWay& c, const std::filesystem::path& folder,
                                const std::string& name, const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::file_type type = fs::symlink_status(folder / name).type();
    if (c.replaced) {
        EXPECT_EQ(type, fs::file_type::regular);
        EXPECT_EQ(ReadFile(folder / name), bytes);
    } else {
        const fs::file_type before = c.atName == "file"     ? fs::file_type::regular
                                     : c.atName == "folder" ? fs::file_type::directory
                                     : c.atName == "pipe"   ? fs::file_type::fifo
                                                            : fs::file_type::symlink;
        EXPECT_EQ(type, before);
    }
    if (c.linkTo == "file") {
        EXPECT_EQ(ReadFile(folder / "target"), TargetBytes);
    }
}

}  // namespace uflgen
