// Whole-file writes through both ways of making the temporary file: what stands at the name, a
// fresh write, and the errors that name the file.

#include <uflgen/series/whole_file.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include <uflgen/series/output_folder.h>

#include "series/both_temporaries.h"
#include "support/folder_entries.h"
#include "support/names_in_the_way.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public testing::TestWithParam<Temporaries> {};

// Tries each kind of thing that can stand at the name. Whether the write succeeds or throws must
// match the case, and the state of the folder is checked after either outcome.
TEST_P(WholeFileTest, OnlyARegularFileAtTheNameIsReplaced) {
    for (const NameInTheWay& c : NamesInTheWay()) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        PlaceInTheWay(c, folder.path(), "5.txt");
        // Taken before the write: a replacement keeps the same names and a refusal changes
        // nothing, so the list must be equal afterwards.
        const std::vector<std::string> entries = FolderEntries(folder.path());
        const OutputFolder output(folder.path(), GetParam());
        try {
            output.WriteFile("5.txt", "five\r\n");
            EXPECT_TRUE(c.replaced) << "replaced";
        } catch (const FileWriteError& error) {
            EXPECT_FALSE(c.replaced) << error.what();
            // The error carries its code, reason and path separately, and its text is put together
            // from the path and the reason.
            EXPECT_EQ(error.code(), c.error);
            EXPECT_EQ(error.reason(), c.reason);
            EXPECT_EQ(error.path(), folder.path() / "5.txt");
            EXPECT_EQ(std::string(error.what()),
                      "cannot write '" + (folder.path() / "5.txt").string() + "': " + c.reason);
        }
        ExpectAfterTheWrite(c, folder.path(), "5.txt", "five\r\n");
        EXPECT_EQ(FolderEntries(folder.path()), entries);
    }
}

// What a solver may have left in the place of the copy it was given.
TEST_P(WholeFileTest, AFreshWritePutsANewFileInThePlaceOfAnythingButAFolder) {
    // The owner may only read this file, which an ordinary replacement refuses; a fresh write must
    // still succeed. The longer text would show any old bytes left over.
    const auto lockedFile = [](const fs::path& path) {
        std::ofstream(path) << "an older and longer text\r\n";
        fs::permissions(path, fs::perms::owner_read);
    };
    // The link points to the file target beside it, so a write that followed the link would change
    // that file instead.
    const auto link = [](const fs::path& path) { fs::create_symlink("target", path); };
    // Opening a pipe for writing normally waits for a reader, so the name has to be replaced
    // without opening what stands there.
    const auto pipe = [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); };
    // The umask can only be read by setting it, so it is put back at once.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    // The first element spells out its type because the type of the list is deduced from it; the
    // other two convert to it.
    for (const auto& [name, make] :
         {std::pair<std::string, std::function<void(const fs::path&)>>{"a locked file", lockedFile},
          {"a link", link},
          {"a pipe", pipe}}) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        std::ofstream(folder.path() / "target") << TargetBytes;
        const fs::path target = folder.path() / "5.txt";
        make(target);
        WriteWholeFile(target, "five\r\n", Replacement::Fresh, GetParam());
        // symlink_status does not follow links, so a link left in place would be seen as a link
        // and not as the regular file behind it.
        EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular);
        EXPECT_EQ(ReadFile(target), "five\r\n");
        // The bits of a new file, for example 0644 under the umask 022, and not those of the
        // locked file it replaced.
        EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0666 & ~umask));
        EXPECT_EQ(ReadFile(folder.path() / "target"), TargetBytes);
        EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"5.txt", "target"}));
    }
}

// A folder is refused even by a fresh write, and it stays the only entry.
TEST_P(WholeFileTest, AFreshWriteDoesNotReplaceAFolder) {
    TemporaryFolder folder;
    const fs::path target = folder.path() / "5.txt";
    fs::create_directory(target);
    try {
        WriteWholeFile(target, "five\r\n", Replacement::Fresh, GetParam());
        ADD_FAILURE() << "a folder was replaced by a file";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.code(), std::errc::is_a_directory);
        EXPECT_EQ(error.path(), target);
    }
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"5.txt"});
}

INSTANTIATE_TEST_SUITE_P(Temporaries, WholeFileTest, BothTemporaries(), TemporariesName);

// The folder is what is missing, yet the error must name the file the caller asked for. This call
// also relies on the default replacement and temporary kind.
TEST(WholeFile, AFolderThatCannotBeOpenedNamesTheFile) {
    TemporaryFolder folder;
    const fs::path target = folder.path() / "missing" / "5.txt";
    try {
        WriteWholeFile(target, "five\r\n");
        ADD_FAILURE() << "written";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(std::string(error.what()),
                  "cannot write '" + target.string() + "': No such file or directory");
    }
}

// A bare file name has an empty parent path, which must be taken as the current folder.
TEST(WholeFile, AFileInTheWorkingFolderIsWrittenByItsName) {
    TemporaryFolder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    WriteWholeFile("5.txt", "five\r\n");
    // Restored before the temporary folder is removed at the end of the test.
    fs::current_path(before);
    EXPECT_EQ(ReadFile(folder.path() / "5.txt"), "five\r\n");
}

}  // namespace
}  // namespace uflgen
