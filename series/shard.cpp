/*
 * Reads a K/N text and computes which stretch of a list the K-th part covers. ParseShard lets
 * through only 1 <= K <= N, and ShardBounds relies on that: a count of 0 would divide by zero.
 */
#include <uflgen/series/shard.h>

#include <algorithm>
#include <charconv>

#include <uflgen/series/message_names.h>
#include <uflgen/series/series_error.h>

namespace uflgen {

namespace {

std::optional<std::uint64_t> ParseCount(std::string_view text) {
    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars takes no plus sign or leading space, reports a number past 64 bits as an error,
    // and stops early at trailing characters, as in "3x".
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<Shard> ParseShard(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto index = ParseCount(text.substr(0, slash));
    // Everything after the first slash must be one number, so "1/2/3" is refused.
    const auto count = ParseCount(text.substr(slash + 1));
    if (!index || !count || *index < 1 || *index > *count) {
        return std::nullopt;
    }
    return Shard{*index, *count};
}

std::string NotShardText(std::string_view text) {
    return "'" + std::string(text) + "' is not K/N with 1 <= K <= N";
}

// The first `rest` parts take one instance more than the others; the bounds are computed without
// a product of two sizes, which could pass 64 bits for a list of all 2^32 codes.
std::pair<std::uint64_t, std::uint64_t> ShardBounds(std::uint64_t size, const Shard& shard) {
    if (size < shard.count) {
        throw SeriesError("--shard " + std::to_string(shard.index) + "/" +
                          std::to_string(shard.count) + ": the list names only " +
                          CountText(size, "instance", "instances") + " for " +
                          CountText(shard.count, "shard", "shards"));
    }
    const std::uint64_t part = size / shard.count;
    const std::uint64_t rest = size % shard.count;
    // The number of instances before a part. For 10 instances in 3 shards, part is 3 and rest is
    // 1, so the parts begin at 0, 4 and 7; begin(4) gives 10, the end of the last one.
    const auto begin = [&](std::uint64_t index) {
        return (index - 1) * part + std::min(index - 1, rest);
    };
    return {begin(shard.index), begin(shard.index + 1)};
}

}  // namespace uflgen
