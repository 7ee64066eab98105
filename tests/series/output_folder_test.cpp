/*
 * Checks that OutputFolder::WriteFile replaces a file whole or leaves it as it was, keeps its
 * permission bits and adds nothing else to the folder. The parameterised tests run for both ways
 * of making the temporary file, and each compares the folder's entries at the end, where a
 * leftover temporary would show. The last test needs no such parameter: it only constructs an
 * OutputFolder on paths that are not folders.
 */
#include <uflgen/series/output_folder.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>

#include <uflgen/series/series_error.h>

#include "series/both_temporaries.h"
#include "support/child_process.h"
#include "support/drop_root.h"
#include "support/folder_entries.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;

// Both ways of making the temporary file: the unnamed one this file system has, and the named
// one that file systems without unnamed files get.
class OutputFolderTest : public testing::TestWithParam<Temporaries> {};

TEST_P(OutputFolderTest, CreatesAndReplacesWholeFiles) {
    TemporaryFolder folder;
    // Far longer than its replacement, so a write over the old bytes without truncation would
    // leave a tail of x.
    std::ofstream(folder.path() / "old.txt") << std::string(40000, 'x');
    const OutputFolder output(folder.path(), GetParam());
    // The carriage return must come back as given: the bytes are written without newline
    // translation.
    output.WriteFile("new.txt", "new\r\n");
    output.WriteFile("old.txt", "replaced");
    output.WriteFile("empty.txt", "");
    EXPECT_EQ(ReadFile(folder.path() / "new.txt"), "new\r\n");
    EXPECT_EQ(ReadFile(folder.path() / "old.txt"), "replaced");
    EXPECT_EQ(ReadFile(folder.path() / "empty.txt"), "");
    EXPECT_EQ(FolderEntries(folder.path()),
              (std::vector<std::string>{"empty.txt", "new.txt", "old.txt"}));
}

TEST_P(OutputFolderTest, AFailedFileLeavesNoTemporaryBehind) {
    TemporaryFolder folder;
    // A folder that already has the file's name makes the write fail.
    fs::create_directory(folder.path() / "5.txt");
    const OutputFolder output(folder.path(), GetParam());
    try {
        output.WriteFile("5.txt", "data");
        ADD_FAILURE() << "a folder was replaced by a file";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::is_a_directory);
        EXPECT_EQ(std::string(error.what()),
                  "cannot write '" + (folder.path() / "5.txt").string() + "': Is a directory");
    }
    // Only the folder that stood there remains, with no temporary beside it.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"5.txt"});
    EXPECT_TRUE(fs::is_directory(folder.path() / "5.txt"));
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. A failed stat
// also gives 0, the same value as a file of no permission.
mode_t ModeOf(const fs::path& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// As nobody, so that the permission bits count whoever runs the tests, and under the umask 022.
TEST_P(OutputFolderTest, AReplacedFileKeepsItsPermissionBitsAndAReadOnlyOneStays) {
    struct Case {
        std::string name;
        std::optional<mode_t> existing;  // none: there is no file of that name yet
        mode_t after;
        bool replaced;
    };
    // A new file gets 0666 & ~022 = 0644. The existing modes all differ from that, so a
    // replacement that merely followed the umask would show. Replacing by rename needs no write
    // permission on the old file, so the refusal of 0444 and 0000 is a rule of its own.
    const Case cases[] = {
        {"a new file follows the umask", std::nullopt, 0644, true},
        {"a private file stays private", 0600, 0600, true},
        {"a group file", 0640, 0640, true},
        {"an executable file", 0750, 0750, true},
        {"a read-only file is refused", 0444, 0444, false},
        {"a file of no permission is refused", 0000, 0000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        GiveToNobody(folder.path());
        const fs::path file = folder.path() / "332.txt";
        if (c.existing) {
            std::ofstream(file) << "old";
            GiveToNobody(file);
            // Set explicitly after the file is created, because the mode at creation depends on
            // the umask of the test process.
            fs::permissions(file, static_cast<fs::perms>(*c.existing));
        }
        // The umask belongs to the whole process, so it is changed in a child and the parent keeps
        // its own. An empty string means the write succeeded; otherwise the text is compared with
        // the expected error.
        const std::string failure = RunInChild(
            [&] {
                ::umask(022);
                OutputFolder(folder.path(), GetParam()).WriteFile("332.txt", "new");
                return std::string();
            },
            true);
        EXPECT_EQ(failure,
                  c.replaced ? "" : "cannot write '" + file.string() + "': Permission denied");
        EXPECT_EQ(ReadFile(file), c.replaced ? "new" : "old");
        EXPECT_EQ(ModeOf(file), c.after);
        EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"332.txt"});
    }
}

// Runs each TEST_P above once for each kind of temporary file.
INSTANTIATE_TEST_SUITE_P(Temporaries, OutputFolderTest, BothTemporaries(), TemporariesName);

TEST(OutputFolder, RefusesWhatIsNoFolder) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "file") << "x";
    struct Case {
        fs::path path;
        std::string message;
    };
    // The path file/sub leads through a regular file, which the system reports as "not a
    // directory" rather than as missing; the message must still say that it does not exist.
    const Case cases[] = {
        {folder.path() / "missing",
         "output folder '" + (folder.path() / "missing").string() + "' does not exist"},
        {folder.path() / "file" / "sub",
         "output folder '" + (folder.path() / "file" / "sub").string() + "' does not exist"},
        {folder.path() / "file",
         "output folder '" + (folder.path() / "file").string() + "' is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            // The constructor itself must refuse, before a file is written.
            OutputFolder output(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const SeriesError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace uflgen
