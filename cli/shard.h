#pragma once

// --shard K/N: the K-th of N equal, disjoint parts of a command's list of instances, so that the
// N jobs of a job array can share one command line and split the work without a word between
// them. The parts are contiguous, in list order, and numbered from 1 like the tasks of a job
// array; their sizes differ by at most one, and every instance of the list is in exactly one
// part.

#include <CLI/CLI.hpp>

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

// The indexes [begin, end) of the shard's part of a list of `size` instances. Raises UsageError
// when the list has fewer instances than there are shards, since some part would then be empty.
std::pair<std::uint64_t, std::uint64_t> ShardBounds(std::uint64_t size, const Shard& shard);

// The shard's part of a list that has size() and Slice(begin, end), a CodeList or InstanceItems.
template <typename List>
List ShardOf(const List& list, const Shard& shard) {
    const auto [begin, end] = ShardBounds(list.size(), shard);
    return list.Slice(begin, end);
}

class ShardOption {
public:
    void AddTo(CLI::App& command);

    // The shard's part of the list, or the whole list when the option is not given. Taken by
    // value, so that the whole list, which may hold instances read from large files, is moved
    // on rather than copied.
    template <typename List>
    List Apply(List list) const {
        if (text_.empty()) {
            return list;
        }
        return ShardOf(list, *ParseShard(text_));
    }

private:
    std::string text_;
};

}  // namespace uflgen
