#pragma once

// One facility's row of the standard family, the one algorithm behind GenerateCostMatrix and the
// standard family of any size.

#include <algorithm>
#include <cstdint>

#include <uflgen/generation/random_source.h>

namespace uflgen {

// Sets every entry of the row to unavailable, then draws `entries` distinct clients, each
// followed by its cost: a client by NextIndex over the row's length, one already taken drawn
// again (that draw consumes one step and nothing else), then the cost as lowest plus NextIndex
// over highest - lowest + 1. Every cost must differ from unavailable. The stream is consumed
// strictly as client, (redrawn client, ...), cost: any other order names other instances.
template <typename Row>
void DrawStandardRow(RandomSource& source, Row row, int entries, std::int32_t lowest,
                     std::int32_t highest, std::int32_t unavailable) {
    std::fill(row.begin(), row.end(), unavailable);
    const int clients = static_cast<int>(row.size());
    for (int picked = 0; picked < entries; ++picked) {
        int client;
        do {
            client = source.NextIndex(clients);
        } while (row[client] != unavailable);
        row[client] = lowest + source.NextIndex(highest - lowest + 1);
    }
}

}  // namespace uflgen
