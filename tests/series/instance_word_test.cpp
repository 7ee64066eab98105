/*
 * Checks how ClassifyInstanceWord sorts one word into a code, a range of codes or a file, and
 * which family it attaches. Both tests run inside InFolder, which makes a temporary folder the
 * current one, since bare words are looked up relative to it. They first write decoy files named
 * like codes, ranges and family names, then compare the result with what the word should mean.
 * Words that fit nothing must throw, SeriesError for bad codes and EFamilyError for an unknown
 * family.
 */
#include <uflgen/series/instance_word.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <uflgen/generation/family_error.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/series_error.h>

#include "support/temporary_folder.h"

namespace uflgen {
namespace {

// The words are paths relative to a folder that holds files named like codes and ranges.
class InFolder {
public:
    // The former folder is read before the body moves the process away; read any later, it would
    // be the temporary folder itself.
    InFolder() : former_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
    }
    // A destructor's body runs before the members are destroyed, so the process has already left
    // the temporary folder when folder_ goes.
    ~InFolder() { std::filesystem::current_path(former_); }

private:
    TemporaryFolder folder_;
    std::filesystem::path former_;
};

TEST(InstanceWord, ACodeFirstThenAnExistingFileElseBothAreSaid) {
    const InFolder here;
    // 331 and 1..3 exist as files too, so their cases show that a code or a range wins over a file
    // of the same name.
    for (const char* name : {"331", "1..3", "1..x", "cap71.txt"}) {
        std::ofstream(name) << "a file\n";
    }
    const std::string noFile = ", and no instance file has that name";
    struct Case {
        std::string word;
        std::optional<WordKind> kind;  // nothing: refused with the message
        // Left empty for a file and for a refused word, where it is not compared.
        CodeRange codes;               // of a code or a range
        std::string message;
    };
    // A slash makes a word a path even where no file exists, as ./missing.txt and no-folder/331
    // show, while missing.txt without one is refused. $14B is 1*256 + 4*16 + 11 = 331, and
    // 4294967296 is one more than $FFFFFFFF.
    const Case cases[] = {
        {"331", WordKind::Code, {331, 331}, ""},
        {"$14B", WordKind::Code, {331, 331}, ""},
        {"1..3", WordKind::Range, {1, 3}, ""},
        {"5..5", WordKind::Range, {5, 5}, ""},
        {"./331", WordKind::File, {}, ""},
        {"1..x", WordKind::File, {}, ""},
        {"cap71.txt", WordKind::File, {}, ""},
        {"./missing.txt", WordKind::File, {}, ""},
        {"no-folder/331", WordKind::File, {}, ""},
        {"missing.txt", std::nullopt, {}, "'missing.txt' is not a valid integer value" + noFile},
        {"3..1", std::nullopt, {}, "range '3..1' is reversed: 3 is above 1" + noFile},
        {"1..y", std::nullopt, {}, "range '1..y': 'y' is not a valid integer value" + noFile},
        {"4294967296",
         std::nullopt,
         {},
         "'4294967296' is outside the signed 32-bit range of codes -2147483648 .. 2147483647 "
         "($0 .. $FFFFFFFF in hexadecimal)" +
             noFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        try {
            const InstanceWord word = ClassifyInstanceWord(c.word);
            // An empty kind equals no WordKind, so a word that should be refused but is classified
            // fails here.
            ASSERT_EQ(word.kind, c.kind);
            if (word.kind != WordKind::File) {
                EXPECT_EQ(word.codes.first, c.codes.first);
                EXPECT_EQ(word.codes.last, c.codes.last);
            }
        } catch (const SeriesError& error) {
            // A throw is right only for a case without a kind.
            EXPECT_FALSE(c.kind);
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// A word shaped like a name is a name, a file of its name beside it or not; the file is ./name.
TEST(InstanceWord, AWordShapedLikeANameNamesCodesOfItsFamily) {
    const InFolder here;
    // The misspelt unifrom:1 has a file as well, so its refusal below shows that the file is no
    // fallback for an unknown family.
    for (const char* name : {"uniform:1", "unifrom:1", "uniform,n=5:1..3"}) {
        std::ofstream(name) << "a file\n";
    }
    const InstanceWord one = ClassifyInstanceWord("uniform:1");
    EXPECT_EQ(one.kind, WordKind::Code);
    EXPECT_EQ(one.family, DefaultFamilyParameters(Family::Uniform));
    EXPECT_EQ(one.codes.first, 1);
    const InstanceWord range = ClassifyInstanceWord("uniform,n=5:1..3");
    EXPECT_EQ(range.kind, WordKind::Range);
    EXPECT_EQ(range.family, ParseFamilyParameters("uniform,n=5"));
    EXPECT_EQ(range.codes.last, 3);
    // A range in the family's part makes no range of codes.
    EXPECT_EQ(ClassifyInstanceWord("uniform,fixed=1..2:5").kind, WordKind::Code);
    // A bare code carries the standard family with its default parameters.
    EXPECT_EQ(ClassifyInstanceWord("331").family, DefaultFamilyParameters(Family::Standard));
    EXPECT_EQ(ClassifyInstanceWord("./uniform:1").kind, WordKind::File);
    EXPECT_THROW(ClassifyInstanceWord("unifrom:1"), EFamilyError);
    EXPECT_THROW(ClassifyInstanceWord("uniform:x"), SeriesError);
}

}  // namespace
}  // namespace uflgen
