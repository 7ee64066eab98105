// K/N: the parts of a list of instances that the command-line tool and the Python module cut.

#include <uflgen/series/shard.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace uflgen {
namespace {

TEST(Shard, ParsesKOfN) {
    struct Case {
        std::string text;
        std::optional<std::uint64_t> index;  // none: refused
        std::uint64_t count = 0;
    };
    // K counts from 1 and may equal N. 4294967296 is 2^32, so both numbers need more than 32 bits.
    // Signs, spaces and a third part are refused; those cases leave the count at 0, which is not
    // compared.
    const Case cases[] = {
        {"1/1", 1, 1},     {"3/10", 3, 10},
        {"10/10", 10, 10}, {"4294967296/4294967296", 4294967296, 4294967296},
        {"0/3", {}},       {"4/3", {}},
        {"3", {}},         {"/3", {}},
        {"3/", {}},        {"a/3", {}},
        {"1/3/3", {}},     {" 1/3", {}},
        {"1/3 ", {}},      {"-1/3", {}},
        {"+1/3", {}},      {"1 / 3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        const std::optional<Shard> shard = ParseShard(c.text);
        // An assertion that ends the test, so that the index below is read only when both sides
        // hold a value.
        ASSERT_EQ(shard.has_value(), c.index.has_value());
        if (shard) {
            EXPECT_EQ(shard->index, *c.index);
            EXPECT_EQ(shard->count, c.count);
        }
    }
}

// ParseShard only returns nothing for a bad text; the wording of the refusal comes from here, with
// the text quoted as given.
TEST(Shard, NamesAShardItRefuses) {
    EXPECT_EQ(NotShardText("0/3"), "'0/3' is not K/N with 1 <= K <= N");
}

}  // namespace
}  // namespace uflgen
