#pragma once

// --shard K/N: the K-th of N equal, disjoint parts of a command's list of instances, as the series
// core cuts a list (uflgen/series/shard.h).

#include <CLI/CLI.hpp>

#include <string>

#include <uflgen/series/shard.h>

namespace uflgen {

// The shard's part of a list that has size() and Slice(begin, end), a CodeList or InstanceItems.
// Raises what ShardBounds raises.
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
