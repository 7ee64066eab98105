#pragma once

// K/N: the K-th of N equal, disjoint parts of a list of instances, so that the N jobs of a job
// array can share one command line and split the work without a word between them. The parts are
// contiguous, in list order, and numbered from 1 like the tasks of a job array; their sizes
// differ by at most one, and every instance of the list is in exactly one part. uflgen-cli's
// --shard and uflgen-benchmark's take their parts here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace uflgen {

struct Shard {
    std::uint64_t index;  // 1 .. count
    std::uint64_t count;
};

// "3/10"; nothing for a text that is not two decimal numbers with 1 <= K <= N.
std::optional<Shard> ParseShard(std::string_view text);

// "'0/3' is not K/N with 1 <= K <= N": how a text refused by ParseShard is named.
std::string NotShardText(std::string_view text);

// The indexes [begin, end) of the shard's part of a list of `size` instances. Raises SeriesError
// "--shard 2/4: the list names only 3 instances for 4 shards" when the list has fewer instances
// than there are shards, since some part would then be empty.
std::pair<std::uint64_t, std::uint64_t> ShardBounds(std::uint64_t size, const Shard& shard);

}  // namespace uflgen
