/*
 * Registers --shard with a check that refuses unparsable text during command-line parsing, so that
 * Apply can later dereference what ParseShard returns.
 */
#include "shard.h"

namespace uflgen {

void ShardOption::AddTo(CLI::App& command) {
    command
        .add_option(
            "--shard", text_,
            "Do only the K-th of N equal parts of the instances, K from 1 to N, as one task "
            "of a job array")
        ->check(CLI::Validator(
            [](std::string& text) { return ParseShard(text) ? std::string() : NotShardText(text); },
            "K/N"));
}

}  // namespace uflgen
