/*
 * Checks how the text of an instance family becomes parameters and how parameters become text
 * again. Spellings holds accepted texts with their canonical form, and two tests share it: one for
 * the round trip through the parser, one for file stems that must not collide. BadNames holds
 * refused texts with the exact part and message of their EFamilyError. The remaining tests cover
 * splitting a name from its codes, parameters set in code, telling a name from a code by its
 * shape, and the listing of keys and defaults.
 */
#include <uflgen/generation/family_name.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace uflgen {
namespace {

// Several texts may share one canonical form; the canonical form is itself a text that the parser
// accepts.
struct Spelling {
    std::string text;
    std::string canonical;
};

// The canonical form puts the keys in the family's own order, drops those at their default, strips
// leading zeros and writes a range with equal ends as one number. In the uniform family m defaults
// to n, not to 100: n=250,m=250 loses its m, while n=50,m=100 keeps it.
const std::vector<Spelling> Spellings = {
    {"standard", "standard"},
    {"standard,n=100,m=100,k=10,cost=0..4,fixed=3000", "standard"},
    {"standard,fixed=3000..3000", "standard"},
    {"standard,k=20", "standard,k=20"},
    {"standard,cost=0..4,k=020,n=050", "standard,n=50,k=20"},
    {"standard,n=50", "standard,n=50"},
    {"standard,fixed=0,cost=3", "standard,cost=3,fixed=0"},
    {"uniform", "uniform"},
    {"uniform,m=100", "uniform"},
    {"uniform,n=250,m=250", "uniform,n=250"},
    {"uniform,fixed=100..200,n=250", "uniform,n=250,fixed=100..200"},
    {"uniform,symmetric=no,cost=1000..2000", "uniform"},
    {"uniform,symmetric=yes,n=7,fixed=150..150", "uniform,n=7,fixed=150,symmetric=yes"},
    {"uniform,m=100,n=50", "uniform,n=50,m=100"},
    {"uniform,n=100,m=50", "uniform,m=50"},
    {"euclidean,same=yes,side=1000,fixed=10..20,n=30", "euclidean,n=30,fixed=10..20,same=yes"},
    {"euclidean,side=1000000", "euclidean,side=1000000"},
};

TEST(FamilyName, SpellsEveryNameCanonicallyAndReadsTheSpellingBackAsTheSameParameters) {
    for (const Spelling& spelling : Spellings) {
        SCOPED_TRACE(spelling.text);
        const FamilyParameters parameters = ParseFamilyParameters(spelling.text);
        EXPECT_EQ(CanonicalSpelling(parameters), spelling.canonical);
        // Parsing the canonical form must give equal parameters, which shows that the keys it
        // drops carry no information.
        EXPECT_EQ(ParseFamilyParameters(spelling.canonical), parameters);
    }
}

TEST(FamilyName, SplitsANameAtItsFirstColonAndLeavesTheCodesAsTyped) {
    // The codes come back as typed, mixed notations and the range included; ParseName does not
    // interpret them.
    const NameParts parts = ParseName("uniform,n=250,fixed=100..200:$14B..0x200");
    EXPECT_EQ(CanonicalSpelling(parts.family), "uniform,n=250,fixed=100..200");
    EXPECT_EQ(parts.codes, "$14B..0x200");
    // A later colon belongs to the codes.
    EXPECT_EQ(ParseName("standard:1:2").codes, "1:2");
    EXPECT_EQ(CanonicalName(ParseName("uniform,n=250:-7").family, -7), "uniform,n=250:-7");
    EXPECT_EQ(CanonicalName(DefaultFamilyParameters(Family::Standard), 331), "standard:331");
}

// part is the piece of the text at fault, byte for byte, while message is the full wording shown
// to a user.
struct BadName {
    std::string text;
    std::string part;
    std::string message;
};

// Has to be defined before BadNames, which copies it while being initialized: globals of one
// source file are initialized in the order of their definitions.
const std::string OneToAHundredMillion = "a whole number from 1 to 100000000";

// Some rows pin finer rules. A string of digits too long for an integer is out of range, while -5,
// +5 and 1e3 are not values at all. The escape byte stays raw in part but is written as \x1b in
// the message. With standard,m=5 the part is k=10, which was not typed: the default k clashes with
// the given m. The size messages work out the product, as 10001 x 10001 = 100020001 pairs at 4
// bytes each, 400080004 bytes, and name only the size keys that were given.
const std::vector<BadName> BadNames = {
    {"unifrom,n=5", "unifrom",
     "unknown family 'unifrom': the families are standard, uniform and euclidean"},
    {"", "", "unknown family '': the families are standard, uniform and euclidean"},
    {"Uniform", "Uniform",
     "unknown family 'Uniform': the families are standard, uniform and euclidean"},
    {"uniform,k=5", "k=5",
     "uniform takes no key 'k': its keys are n, m, cost, fixed and symmetric"},
    {"euclidean,cost=1..2", "cost=1..2",
     "euclidean takes no key 'cost': its keys are n, m, side, fixed and same"},
    {"standard,symmetric=yes", "symmetric=yes",
     "standard takes no key 'symmetric': its keys are n, m, k, cost and fixed"},
    {"uniform,N=5", "N=5",
     "uniform takes no key 'N': its keys are n, m, cost, fixed and symmetric"},
    {"uniform,n", "n", "'n' is not KEY=VALUE, as in n=250"},
    {"uniform,,n=5", "", "'' is not KEY=VALUE, as in n=250"},
    {"uniform,n=5,", "", "'' is not KEY=VALUE, as in n=250"},
    {"uniform,n=5,n=6", "n=6", "n=6: n is given twice"},
    {"uniform,n=abc", "n=abc", "n=abc is not a value of n: n is " + OneToAHundredMillion},
    {"uniform,n=", "n=", "n= is not a value of n: n is " + OneToAHundredMillion},
    {"uniform,n=-5", "n=-5", "n=-5 is not a value of n: n is " + OneToAHundredMillion},
    {"uniform,n=+5", "n=+5", "n=+5 is not a value of n: n is " + OneToAHundredMillion},
    {"uniform,n=1e3", "n=1e3", "n=1e3 is not a value of n: n is " + OneToAHundredMillion},
    {"uniform,n=0x10", "n=0x10", "n=0x10 is not a value of n: n is " + OneToAHundredMillion},
    {"uniform,n=\x1b[31m", "n=\x1b[31m",
     "n=\\x1b[31m is not a value of n: n is " + OneToAHundredMillion},
    {"uniform,n=0", "n=0", "n=0 is out of range: n is " + OneToAHundredMillion},
    {"uniform,m=100000001", "m=100000001",
     "m=100000001 is out of range: m is " + OneToAHundredMillion},
    {"uniform,n=99999999999999999999999", "n=99999999999999999999999",
     "n=99999999999999999999999 is out of range: n is " + OneToAHundredMillion},
    {"euclidean,side=0", "side=0",
     "side=0 is out of range: side is a whole number from 1 to 1000000"},
    {"euclidean,side=1000001", "side=1000001",
     "side=1000001 is out of range: side is a whole number from 1 to 1000000"},
    {"standard,cost=0..50000", "cost=0..50000",
     "cost=0..50000 is out of range: cost is a whole number or a range LO..HI of whole numbers "
     "from 0 to 49999"},
    {"uniform,cost=1000000001", "cost=1000000001",
     "cost=1000000001 is out of range: cost is a whole number or a range LO..HI of whole numbers "
     "from 0 to 1000000000"},
    {"uniform,fixed=1..2..3", "fixed=1..2..3",
     "fixed=1..2..3 is not a value of fixed: fixed is a whole number or a range LO..HI of whole "
     "numbers from 0 to 1000000000"},
    {"uniform,cost=..5", "cost=..5",
     "cost=..5 is not a value of cost: cost is a whole number or a range LO..HI of whole numbers "
     "from 0 to 1000000000"},
    {"uniform,cost=5..3", "cost=5..3", "cost=5..3: its lowest, 5, is above its highest, 3"},
    {"standard,fixed=1..2", "fixed=1..2",
     "fixed=1..2 is a range, but fixed is one whole number from 0 to 1000000000"},
    {"standard,m=5", "k=10",
     "k=10 is above m=5: a facility has at most m clients to be paired with"},
    {"standard,k=0", "k=0", "k=0 is out of range: k is " + OneToAHundredMillion},
    {"uniform,symmetric=true", "symmetric=true",
     "symmetric=true is not a value of symmetric: symmetric is yes or no"},
    {"uniform,n=5,m=6,symmetric=yes", "symmetric=yes",
     "symmetric=yes needs n = m, not n=5 and m=6"},
    {"euclidean,m=4,same=yes", "same=yes", "same=yes needs n = m, not n=100 and m=4"},
    {"uniform,n=10001", "n=10001",
     "n=10001 makes 100020001 pairs (10001 x 10001), which would need 400080004 bytes at 4 a "
     "pair; the most is 100000000 pairs (400000000 bytes)"},
    {"standard,n=100000000,k=1", "n=100000000",
     "n=100000000 makes 10000000000 pairs (100000000 x 100), which would need 40000000000 bytes "
     "at 4 a pair; the most is 100000000 pairs (400000000 bytes)"},
    {"euclidean,n=20000,m=5001", "n=20000,m=5001",
     "n=20000,m=5001 makes 100020000 pairs (20000 x 5001), which would need 400080000 bytes at 4 "
     "a pair; the most is 100000000 pairs (400000000 bytes)"},
};

TEST(FamilyName, RefusesEveryBadNameNamingItsBadPart) {
    for (const BadName& bad : BadNames) {
        SCOPED_TRACE(bad.text);
        try {
            ParseFamilyParameters(bad.text);
            // Reached only if nothing was thrown. It does not stop the loop, so the remaining
            // names are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const EFamilyError& error) {
            EXPECT_EQ(error.part(), bad.part);
            EXPECT_EQ(std::string(error.what()), bad.message);
        }
    }
}

TEST(FamilyName, RefusesANameWithoutCodesAndOneWithABadFamilyPart) {
    try {
        ParseName("uniform,n=50");
        ADD_FAILURE() << "accepted";
    } catch (const EFamilyError& error) {
        // No single key is to blame for a missing colon, so the part is the whole text.
        EXPECT_EQ(error.part(), "uniform,n=50");
        EXPECT_EQ(std::string(error.what()),
                  "'uniform,n=50' has no codes: a name is FAMILY[,KEY=VALUE...]:CODES, as in "
                  "'uniform,n=50:1..5'");
    }
    // The family part is checked while the name is being split, so n=0 is refused although codes
    // are present.
    EXPECT_THROW(ParseName("uniform,n=0:1"), EFamilyError);
}

// Parameters made in code are held to the same rules, a key its family does not take included, so
// that one instance has one set of parameters and one spelling.
TEST(FamilyName, ChecksParametersMadeInCodeAsItChecksAName) {
    FamilyParameters parameters = DefaultFamilyParameters(Family::Uniform);
    // uniform has no k, so this value could not come from a parsed name.
    parameters.k = 5;
    try {
        CheckFamilyParameters(parameters);
        ADD_FAILURE() << "accepted";
    } catch (const EFamilyError& error) {
        EXPECT_EQ(error.part(), "k=5");
        EXPECT_EQ(std::string(error.what()),
                  "uniform takes no key 'k': its keys are n, m, cost, fixed and symmetric");
    }
    // Spelling checks the parameters too; otherwise the stray k would be lost and two different
    // sets of parameters would be spelled alike.
    EXPECT_THROW(CanonicalSpelling(parameters), EFamilyError);
    // Starts again from the defaults, since the k left over from above would cause the throw by
    // itself.
    parameters = DefaultFamilyParameters(Family::Uniform);
    parameters.n = 7;
    parameters.symmetric = true;
    // n is 7 but m is still 100, so symmetric is refused. The parsed text
    // uniform,symmetric=yes,n=7 is accepted, because there m follows n.
    EXPECT_THROW(CheckFamilyParameters(parameters), EFamilyError) << "m follows n only in a name";
}

TEST(FamilyName, GivesEachInstanceItsOwnFileStemAndBareCodesTheirDecimal) {
    struct Stem {
        std::string parameters;
        InstanceCode code;
        std::string stem;
    };
    // In a stem the commas and the colon become underscores, while the equals sign and the two
    // dots of a range become hyphens. The standard family at its defaults is reduced to the bare
    // code, even when the defaults are typed out; the other families keep their name.
    const std::vector<Stem> stems = {
        {"standard", 331, "331"},
        {"standard,n=100,fixed=3000", -7, "-7"},
        {"standard,k=20", 331, "standard_k-20_331"},
        {"uniform", 1, "uniform_1"},
        {"uniform,n=250,fixed=100..200", -7, "uniform_n-250_fixed-100-200_-7"},
        {"euclidean,n=30,same=yes", 0, "euclidean_n-30_same-yes_0"},
    };
    for (const Stem& expected : stems) {
        SCOPED_TRACE(expected.parameters);
        EXPECT_EQ(FileStem(ParseFamilyParameters(expected.parameters), expected.code),
                  expected.stem);
    }
    // Sets, because several spellings stand for the same instance and should be counted once.
    std::set<std::string> names;
    std::set<std::string> distinct;
    for (const Spelling& spelling : Spellings) {
        // Negative codes matter here: their minus sign is the same character that separates a key
        // from its value.
        for (InstanceCode code : {-1, 0, 1, 331, INT32_MIN}) {
            const FamilyParameters parameters = ParseFamilyParameters(spelling.text);
            const std::string stem = FileStem(parameters, code);
            SCOPED_TRACE(stem);
            // Only lower-case letters, digits, underscores and hyphens may appear, so a stem has
            // no character that a file system or a shell treats specially inside a word.
            EXPECT_EQ(stem.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-"),
                      std::string::npos);
            names.insert(CanonicalName(parameters, code));
            distinct.insert(stem);
        }
    }
    // Equal parameters give one name and one stem, so the number of stems can fall below the
    // number of names only if two names share a stem.
    EXPECT_EQ(distinct.size(), names.size()) << "two names share a file";
}

TEST(FamilyName, TakesAWordAsANameByItsShapeAlone) {
    struct Word {
        std::string text;
        bool name;
    };
    // In these rows a name is a run of lower-case letters followed directly by a colon or a comma.
    // The family need not exist: unifrom:1 counts as a name, so the typing error can be reported
    // as an unknown family and not as a bad code. x:1 is a name while x14B is a code, and the bare
    // word uniform is neither split nor recognized.
    const std::vector<Word> words = {
        {"uniform:1", true},
        {"uniform,n=5:1", true},
        {"unifrom:1", true},
        {"a,b", true},
        {"x:1", true},
        {"331", false},
        {"$14B", false},
        {"0x14b", false},
        {"x14B", false},
        {"1..5", false},
        {"-1", false},
        {"uniform", false},
        {"Uniform:1", false},
        {":1", false},
        {"./uniform:1", false},
        {"uniform1:2", false},
        {"", false},
    };
    for (const Word& word : words) {
        SCOPED_TRACE(word.text);
        EXPECT_EQ(IsShapedLikeName(word.text), word.name);
    }
}

// The listing's defaults are the defaults: every key written at its listed default leaves the
// bare family.
TEST(FamilyName, ListsEachFamilysKeysWithTheirRealDefaults) {
    const std::vector<FamilyDescription> families = DescribeFamilies();
    ASSERT_EQ(families.size(), 3u);
    for (const FamilyDescription& family : families) {
        SCOPED_TRACE(family.name);
        std::string text = family.name;
        for (const KeyDescription& key : family.keys) {
            // A default listed as n means that the key follows n and is no value to type, so it is
            // replaced by 100, the default of n itself.
            text += "," + key.name + "=" + (key.defaultValue == "n" ? "100" : key.defaultValue);
        }
        // The text collapses to the bare family name only if each listed default is the one the
        // parser uses; a wrong one would remain in the spelling.
        EXPECT_EQ(CanonicalSpelling(ParseFamilyParameters(text)), family.name) << text;
        EXPECT_EQ(ParseFamilyParameters(text), DefaultFamilyParameters(family.family));
    }
    // Pins the one default that differs between families: m, the second key, follows n in the
    // second family listed but is a plain 100 in the first.
    EXPECT_EQ(families[1].keys[1].defaultValue, "n");
    EXPECT_EQ(families[0].keys[1].defaultValue, "100");
}

}  // namespace
}  // namespace uflgen
