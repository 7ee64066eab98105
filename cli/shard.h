#pragma once

// --shard K/N: the K-th of N equal, disjoint parts of a command's code list, so that the N jobs
// of a job array can share one command line and split the work without a word between them.
// The parts are contiguous, in list order, and numbered from 1 like the tasks of a job array;
// their sizes differ by at most one, and every code of the list is in exactly one part.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "code_list.h"

namespace uflgen {

struct Shard {
    std::uint64_t index;  // 1 .. count
    std::uint64_t count;
};

// "3/10"; nothing for a text that is not two decimal numbers with 1 <= K <= N.
std::optional<Shard> ParseShard(std::string_view text);

// The shard's part of the list. Raises UsageError when the list has fewer codes than there are
// shards, since some part would then be empty.
CodeList ShardOf(const CodeList& codes, const Shard& shard);

class ShardOption {
public:
    void AddTo(CLI::App& command);

    // The shard's part of the list, or the whole list when the option is not given.
    CodeList Apply(const CodeList& codes) const;

private:
    std::string text_;
};

}  // namespace uflgen
