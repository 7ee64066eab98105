/*
 * Checks how a list of words becomes a sequence of instances, each with its own family and code,
 * and how a bad word is reported. Names flattens a NameList into canonical names, so one
 * comparison covers order, family and code together. The remaining tests cover the text after a
 * name's colon and the file name made from a family and a code.
 */
#include <uflgen/series/name_list.h>

#include <gtest/gtest.h>

#include <uflgen/generation/family_error.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/series_error.h>
#include <uflgen/series/series_file.h>

namespace uflgen {
namespace {

// Each instance of a list as its canonical name, the bare codes' as "standard:CODE".
std::vector<std::string> Names(const NameList& list) {
    std::vector<std::string> names;
    for (std::uint64_t index = 0; index < list.size(); ++index) {
        names.push_back(CanonicalName(list.family(index), list.code(index)));
    }
    return names;
}

// The five items hold 1 + 3 + 1 + 2 + 1 = 8 instances. The canonical name puts n before fixed
// although the item gives them the other way round, and 0x10..17 mixes bases: 16 to 17.
TEST(NameList, NamesAndBareCodesInTheOrderGiven) {
    const NameList list(
        {"7", "uniform,fixed=5,n=3:-1..1", "$14B", "standard,k=2:0x10..17", "euclidean:2"});
    EXPECT_EQ(Names(list), (std::vector<std::string>{
                               "standard:7", "uniform,n=3,fixed=5:-1", "uniform,n=3,fixed=5:0",
                               "uniform,n=3,fixed=5:1", "standard:331", "standard,k=2:16",
                               "standard,k=2:17", "euclidean:2"}));
    // A part keeps the families of its instances.
    EXPECT_EQ(
        Names(list.Slice(3, 6)),
        (std::vector<std::string>{"uniform,n=3,fixed=5:1", "standard:331", "standard,k=2:16"}));
    // One family for each item: 7 and $14B are both standard yet count separately, with another
    // family between them.
    EXPECT_EQ(list.families().size(), 5u);
}

// The dots in cost=1..2 stand before the colon and do not count as codes. A name without a colon
// gives an empty text, and a word not shaped like a name, such as ./uniform:1, comes back whole in
// spite of its colon.
TEST(NameList, CodesTextIsWhatFollowsTheColonOfAName) {
    EXPECT_EQ(CodesText("uniform,cost=1..2:3..4"), "3..4");
    EXPECT_EQ(CodesText("uniform,n=5"), "");
    EXPECT_EQ(CodesText("1..3"), "1..3");
    EXPECT_EQ(CodesText("./uniform:1"), "./uniform:1");
}

TEST(NameList, BadItemsNameTheirBadPart) {
    struct Case {
        std::string item;
        std::string message;
    };
    const Case familyErrors[] = {
        {"unifrom:1", "unknown family 'unifrom': the families are standard, uniform and euclidean"},
        {"uniform,n=5",
         "'uniform,n=5' has no codes: a name is FAMILY[,KEY=VALUE...]:CODES, as in "
         "'uniform,n=50:1..5'"},
        // The family is read before the codes.
        {"uniform,n=0:x", "n=0 is out of range: n is a whole number from 1 to 100000000"},
    };
    for (const Case& c : familyErrors) {
        SCOPED_TRACE(c.item);
        try {
            NameList({"1", c.item});
            ADD_FAILURE() << "accepted";
        } catch (const EFamilyError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // A colon with nothing after it is an error of the codes, while a name with no colon at all is
    // one of the family. A newline in the item appears in the message as a backslash and an n.
    const Case codeErrors[] = {
        {"uniform:x", "'uniform:x': 'x' is not a valid integer value"},
        {"uniform:", "'uniform:': '' is not a valid integer value"},
        {"uniform:5..3", "'uniform:5..3': range '5..3' is reversed: 5 is above 3"},
        {"uniform:1\n", "'uniform:1\\n': '1\\n' is not a valid integer value"},
    };
    for (const Case& c : codeErrors) {
        SCOPED_TRACE(c.item);
        // The inner handler compares the message and throws again, because EXPECT_THROW has to see
        // the exception too.
        EXPECT_THROW(
            {
                try {
                    NameList({c.item});
                } catch (const SeriesError& error) {
                    EXPECT_EQ(error.what(), c.message);
                    throw;
                }
            },
            SeriesError);
    }
}

// In the stem the equals sign and the range dots become hyphens and the parts are joined by
// underscores, so code -7 keeps its own minus after the last one. The default standard family adds
// no prefix.
TEST(SeriesFile, NamesAFamilysFileByItsStem) {
    const FamilyParameters uniform = ParseFamilyParameters("uniform,n=250,fixed=100..200");
    EXPECT_EQ(SeriesFileName(uniform, -7, InstanceFormat::Lp), "uniform_n-250_fixed-100-200_-7.lp");
    EXPECT_EQ(SeriesFileName(ParseFamilyParameters("standard"), 331, InstanceFormat::Native),
              "331.txt");
    EXPECT_EQ(SeriesFileName(331, InstanceFormat::Orlib), "331.orlib");
}

}  // namespace
}  // namespace uflgen
