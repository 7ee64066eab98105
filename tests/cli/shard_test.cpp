// --shard K/N: the parts of a code list, and the commands that take only their part.

#include "cli/shard.h"

#include <uflgen/series/code_list.h>
#include <uflgen/series/series_error.h>

#include <gtest/gtest.h>

#include "cli_process.h"
#include "series/spelled_codes.h"
#include "support/folder_entries.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

// Checks ShardOf in two stages: first on CodeList values in memory, then through the program's
// --shard option. The in-memory tests list the codes of a part with Spelled and compare them with
// the expected slice, or compare just size and ends when the list is too long to spell out. The
// program tests run stats, solve and generate and look for the same slices in standard output or
// in a folder. Shards are numbered from 1, a part is a contiguous run of the list, and codes left
// over go to the first parts: 10 codes in 3 parts give 4, 3 and 3.
TEST(Shard, TenCodesInThreeParts) {
    const CodeList codes({"0..9"});
    EXPECT_EQ(Spelled(ShardOf(codes, {1, 3})), (std::vector<InstanceCode>{0, 1, 2, 3}));
    EXPECT_EQ(Spelled(ShardOf(codes, {2, 3})), (std::vector<InstanceCode>{4, 5, 6}));
    EXPECT_EQ(Spelled(ShardOf(codes, {3, 3})), (std::vector<InstanceCode>{7, 8, 9}));
}

// Every code in exactly one part, in list order, for every number of parts up to the list's
// length; the parts differ in size by one at most.
TEST(Shard, PartsOfSeveralCountsPartitionTheList) {
    // The third list names 5 at both ends and is not sorted, so a split by value instead of
    // position would show. The last one joins the two ends of the 32-bit range, where arithmetic
    // on the codes could overflow.
    const std::vector<std::vector<std::string>> lists = {
        {"7"},
        {"0..9"},
        {"5", "-3..3", "$14B", "100..106", "5"},
        {"2147483640..$7FFFFFFF", "-2147483648..-2147483641"},
    };
    for (const auto& items : lists) {
        const CodeList codes(items);
        const std::vector<InstanceCode> whole = Spelled(codes);
        // Stops at the list's length because ShardOf throws for more shards than codes.
        for (std::uint64_t count = 1; count <= codes.size(); ++count) {
            SCOPED_TRACE(items.front() + "... in " + std::to_string(count));
            std::vector<InstanceCode> joined;
            // Opposite extremes, so that the first part sets both.
            std::uint64_t smallest = codes.size();
            std::uint64_t largest = 0;
            for (std::uint64_t index = 1; index <= count; ++index) {
                const std::vector<InstanceCode> part = Spelled(ShardOf(codes, {index, count}));
                // The explicit type lets min and max accept a size() whose type is not exactly
                // uint64_t.
                smallest = std::min<std::uint64_t>(smallest, part.size());
                largest = std::max<std::uint64_t>(largest, part.size());
                joined.insert(joined.end(), part.begin(), part.end());
            }
            // One comparison catches a lost, repeated or misplaced code, since the parts were
            // appended in shard order.
            EXPECT_EQ(joined, whole);
            // Unsigned, yet it cannot wrap: at least one part was measured, so largest is not
            // below smallest.
            EXPECT_LE(largest - smallest, 1u);
            EXPECT_GE(smallest, 1u);
        }
    }
}

// The list has 2^32 codes, one more than a 32-bit count can hold, hence the 64-bit sizes. A part
// is far too long to spell out, so only its size and its two ends are compared. Part 1 ends at
// -2147483648 + 1431655766 - 1 = -715827883, and part 2 starts one above that.
TEST(Shard, AllCodesInThreeParts) {
    const CodeList codes({"-2147483648..2147483647"});
    struct Case {
        std::uint64_t index;
        std::uint64_t size;
        InstanceCode first;
        InstanceCode last;
    };
    // 2^32 = 3 * 1431655765 + 1: the first part takes the code left over.
    const Case cases[] = {
        {1, 1431655766, INT32_MIN, -715827883},
        {2, 1431655765, -715827882, 715827882},
        {3, 1431655765, 715827883, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CodeList part = ShardOf(codes, {c.index, 3});
        // Asserted, because the index part.size() - 1 below would wrap on an empty part.
        ASSERT_EQ(part.size(), c.size);
        EXPECT_EQ(part[0], c.first);
        EXPECT_EQ(part[part.size() - 1], c.last);
    }
}

TEST(Shard, MoreShardsThanCodesAreRefused) {
    struct Case {
        std::string codes;
        Shard shard;
        std::string message;
    };
    const Case cases[] = {
        {"1..3", {2, 4}, "--shard 2/4: the list names only 3 instances for 4 shards"},
        {"1", {1, 2}, "--shard 1/2: the list names only 1 instance for 2 shards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ShardOf(CodeList({c.codes}), c.shard);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const SeriesError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(ShardOption, EachCommandDoesOnlyItsPart) {
    const ProgramRun stats = RunCli({"stats", "0..9", "--shard", "2/3"});
    ASSERT_EQ(stats.exitCode, 0) << stats.err;
    EXPECT_TRUE(stats.out.starts_with("code 4: ")) << stats.out;
    // The leading line end ties the match to the start of a line.
    EXPECT_NE(stats.out.find("\ncode 5: "), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("\ncode 6: "), std::string::npos) << stats.out;
    // Three line ends leave no room for a code outside the part.
    EXPECT_EQ(std::count(stats.out.begin(), stats.out.end(), '\n'), 3);

    // Infeasible codes are solved at once.
    const ProgramRun solve = RunCli({"solve", "32", "93", "251", "-114", "--shard", "2/2"});
    ASSERT_EQ(solve.exitCode, 0) << solve.err;
    EXPECT_EQ(solve.out,
              "code 251: infeasible, no facility serves client 16\n"
              "code -114: infeasible, no facility serves client 39\n");

    TemporaryFolder folder;
    const ProgramRun generate =
        RunCli({"generate", "0..9", "--shard", "3/3", "-o", folder.path().string()});
    ASSERT_EQ(generate.exitCode, 0) << generate.err;
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"7.txt", "8.txt", "9.txt"}));
}

TEST(ShardOption, RefusesABadShardBeforeDoingAnything) {
    struct Case {
        std::string shard;
        std::string err;  // the first line of standard error
    };
    // The first three fail on the form of K/N alone. 1/11 is well formed and can be refused only
    // once the list is known to name 10 codes.
    const Case cases[] = {
        {"0/3", "uflgen-cli: --shard: '0/3' is not K/N with 1 <= K <= N"},
        {"4/3", "uflgen-cli: --shard: '4/3' is not K/N with 1 <= K <= N"},
        {"3", "uflgen-cli: --shard: '3' is not K/N with 1 <= K <= N"},
        {"1/11", "uflgen-cli: --shard 1/11: the list names only 10 instances for 11 shards"},
    };
    for (const std::string command : {"generate", "stats", "solve"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(command + " --shard " + c.shard);
            TemporaryFolder folder;
            const ProgramRun run =
                RunCli({command, "0..9", "--shard", c.shard}, {.folder = folder.path()});
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
            // Matters most for generate, which writes files: a refusal must come before the first
            // of them.
            EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace uflgen
