#pragma once

// The uncapacitated facility location model of an instance as a mixed-integer program, in the
// shape that the lp and mps writers both write:
//
//     minimise   sum f[i] * open_i + sum g[ij] * assign_i_j   over available pairs
//     serve_j:   sum_i assign_i_j = 1                   for every client j
//     link_i_j:  assign_i_j - open_i <= 0               for every available pair (the strong form)
//     open_i binary, assign_i_j >= 0
//
// Columns: open_1 .. open_n, then assign_i_j for every available pair in storage order (facility
// by facility, client after client). Rows: serve_1 .. serve_m, then link_i_j in the order of the
// assign columns. A client that no facility serves keeps its serve row with no terms, which no
// solution meets, said in a note above the row: the file stays one that solvers read, and they
// report the instance infeasible. The writers read the instance in place and write the model as
// they go: it is never held whole.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/formats/instance_stats.h>

#include "counted_words.h"
#include "instance_writers.h"

namespace uflgen {

// "open_7".
inline void AppendOpen(TextSink& out, int facility) {
    out.Append("open_");
    out.AppendWhole(facility);
}

// "assign_7_39", "link_7_39".
inline void AppendPair(TextSink& out, std::string_view row, int facility, int client) {
    out.Append(row);
    out.AppendWhole(facility);
    out.Append('_');
    out.AppendWhole(client);
}

// "serve_39".
inline void AppendServe(TextSink& out, int client) {
    out.Append("serve_");
    out.AppendWhole(client);
}

// "Uncapacitated facility location: 100 facilities, 100 clients, opening cost 3000", or
// "... opening costs 0.5 to 7500.0" where they differ.
template <typename AnyInstance>
std::string ModelTitle(const AnyInstance& instance) {
    const int decimals = DecimalsOf(instance);
    std::string opening = "no opening costs";
    if (!instance.fixedCosts.empty()) {
        const auto [least, most] = std::ranges::minmax(instance.fixedCosts);
        opening = least == most ? "opening cost " + DecimalText(least, decimals)
                                : "opening costs " + DecimalText(least, decimals) + " to " +
                                      DecimalText(most, decimals);
    }
    return "Uncapacitated facility location: " +
           Counted(instance.facilityCount(), "facility", "facilities") + ", " +
           Counted(instance.clientCount, "client", "clients") + ", " + opening;
}

// Calls pair(facility, client, cost) for every available pair of the facility, client after
// client: the facility's assign columns and link rows, in their order.
template <typename AnyInstance, typename Pair>
void ForEachPairOf(const AnyInstance& instance, int facility, Pair pair) {
    for (int client = 1; client <= instance.clientCount; ++client) {
        if (const auto cost = instance.cost(facility, client); IsAvailable(instance, cost)) {
            pair(facility, client, cost);
        }
    }
}

// The same for every facility in turn: all the assign columns and link rows, in their order.
template <typename AnyInstance, typename Pair>
void ForEachPair(const AnyInstance& instance, Pair pair) {
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        ForEachPairOf(instance, facility, pair);
    }
}

// How many facilities serve each client (index client - 1).
template <typename AnyInstance>
std::vector<int> ServingCounts(const AnyInstance& instance) {
    std::vector<int> counts(instance.clientCount, 0);
    ForEachPair(instance, [&counts](int, int client, auto) { ++counts[client - 1]; });
    return counts;
}

// The note above the serve row of a client that no facility serves.
inline std::string UnservedNote(int client) {
    return ServedByNoFacilityText({client}) + ", so no solution meets serve_" +
           std::to_string(client);
}

}  // namespace uflgen
