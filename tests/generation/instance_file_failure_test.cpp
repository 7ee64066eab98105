// Failures of the instance file writer, each run in a child process so that a test can drop root
// privileges or lower the file-size limit without touching the test runner itself.

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <uflgen/generation/instance_file.h>

#include "support/child_process.h"
#include "support/drop_root.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int errorCode = 0;  // 0 when the write succeeded
    std::string message;
};

void DropRootIfRoot() {
    if (!DropRoot()) {
        ::_exit(99);
    }
}

void LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::_exit(98);
    }
}

Outcome WriteInChild(const fs::path& path, const CostMatrix& matrix,
                     const std::function<void()>& prepare) {
    const std::string report = RunInChild([&] {
        prepare();
        try {
            WriteInstanceFile(path, matrix);
        } catch (const EInOutError& error) {
            return std::to_string(error.errorCode()) + " " + error.what();
        }
        return std::string("0 ");
    });
    std::size_t space = report.find(' ');
    return {std::stoi(report.substr(0, space)), report.substr(space + 1)};
}

struct FailureCase {
    std::string name;
    // Prepares the folder and returns the path to write.
    std::function<fs::path(const fs::path& folder)> target;
    std::function<void()> inChild;
    int errorCode;
    std::string message;
};

const std::string oldContent = "keep me\r\n";

fs::path ExistingFile(const fs::path& folder, fs::perms mode) {
    fs::path file = folder / "existing.txt";
    std::ofstream(file) << oldContent;
    GiveToNobody(file);
    fs::permissions(file, mode);
    return file;
}

fs::path OwnSubfolder(const fs::path& folder, fs::perms mode) {
    fs::path sub = folder / "sub";
    fs::create_directory(sub);
    GiveToNobody(sub);
    fs::permissions(sub, mode);
    return sub / "new.txt";
}

const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const auto noWrite = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
const auto ownerAll = fs::perms::owner_all;

const FailureCase failureCases[] = {
    {"missing folder", [](const fs::path& f) { return f / "missing" / "x.txt"; }, [] {}, 3,
     "Invalid filename"},
    {"path through a file",
     [](const fs::path& f) {
         std::ofstream(f / "plain") << "x";
         return f / "plain" / "x.txt";
     },
     [] {}, 3, "Invalid filename"},
    {"read-only file", [](const fs::path& f) { return ExistingFile(f, readOnly); }, DropRootIfRoot,
     5, "File access denied"},
    {"unwritable folder", [](const fs::path& f) { return OwnSubfolder(f, noWrite); },
     DropRootIfRoot, 5, "File access denied"},
    {"writable folder of the dropped user",
     [](const fs::path& f) { return OwnSubfolder(f, ownerAll); }, DropRootIfRoot, 0, ""},
    {"a folder as the file", [](const fs::path& f) { return f; }, [] {}, 21, "I/O error 21"},
    {"full disk", [](const fs::path&) { return fs::path("/dev/full"); }, [] {}, 28, "I/O error 28"},
    {"file size limit", [](const fs::path& f) { return f / "limited.txt"; },
     [] { LimitFileSize(1000); }, 27, "I/O error 27"},
};

TEST(WriteInstanceFile, FailuresReportTheirKindAndMessage) {
    CostMatrix matrix;
    GenerateCostMatrix(331, matrix);
    for (const FailureCase& c : failureCases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        GiveToNobody(folder.path());
        fs::path target = c.target(folder.path());
        Outcome outcome = WriteInChild(target, matrix, c.inChild);
        EXPECT_EQ(outcome.errorCode, c.errorCode);
        EXPECT_EQ(outcome.message, c.message);
    }
}

TEST(WriteInstanceFile, RefusedFileKeepsItsContent) {
    TemporaryFolder folder;
    GiveToNobody(folder.path());
    fs::path file = ExistingFile(folder.path(), readOnly);
    WriteInChild(file, CostMatrix{}, DropRootIfRoot);
    EXPECT_EQ(ReadFile(file), oldContent);
}

// The limit cuts a write short: the system takes part of the bytes offered. The rest must still
// be offered, so the write fails instead of quietly leaving a truncated file; the cut inside the
// last, partly filled buffer is the one a writer that ignores short writes would miss.
TEST(WriteInstanceFile, WriteCutShortFailsAndLeavesAnExactPrefix) {
    CostMatrix matrix;
    GenerateCostMatrix(331, matrix);
    const std::string complete = InstanceFileText(matrix);
    for (rlim_t limit : {rlim_t{1000}, rlim_t{16030}}) {
        SCOPED_TRACE(limit);
        TemporaryFolder folder;
        fs::path file = folder.path() / "limited.txt";
        Outcome outcome = WriteInChild(file, matrix, [limit] { LimitFileSize(limit); });
        EXPECT_EQ(outcome.errorCode, 27);
        EXPECT_EQ(ReadFile(file), complete.substr(0, limit));
    }
}

}  // namespace
}  // namespace uflgen
