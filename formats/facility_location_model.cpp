/*
 * Builds the whole model of an instance in memory as one list of columns and one of rows, with a
 * title that sums up sizes and opening costs. Terms refer to columns by index, so the order of the
 * loops matters: open columns and serve rows go in first, and the pass over the pairs then relies
 * on their positions. A last pass looks for serve rows left without terms.
 */
#include <uflgen/formats/facility_location_model.h>
#include <uflgen/formats/instance_stats.h>

#include <algorithm>
#include <string>

#include "counted_words.h"

namespace uflgen {

namespace {

std::string OpenName(int facility) { return "open_" + std::to_string(facility); }

std::string PairSuffix(int facility, int client) {
    return std::to_string(facility) + "_" + std::to_string(client);
}

// "opening cost 3000", or "opening costs 0.5 to 7500.0" where they differ.
std::string OpeningCostText(const Instance& instance) {
    // minmax needs at least one element, so an instance without facilities has to return here.
    if (instance.fixedCosts.empty()) {
        return "no opening costs";
    }
    const auto [least, most] = std::ranges::minmax(instance.fixedCosts);
    if (least == most) {
        return "opening cost " + DecimalText(least, instance.decimals);
    }
    return "opening costs " + DecimalText(least, instance.decimals) + " to " +
           DecimalText(most, instance.decimals);
}

}  // namespace

LinearModel FacilityLocationModel(const Instance& instance) {
    LinearModel model;
    model.title = "Uncapacitated facility location: " +
                  Counted(instance.facilityCount(), "facility", "facilities") + ", " +
                  Counted(instance.clientCount, "client", "clients") + ", " +
                  OpeningCostText(instance);
    model.decimals = instance.decimals;
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        model.columns.push_back({OpenName(facility), instance.fixedCosts[facility - 1], true});
    }
    for (int client = 1; client <= instance.clientCount; ++client) {
        // Starts without terms; the pair loop fills them in. Client j's row must stay at index j -
        // 1, so no link row may be added before this loop ends.
        model.rows.push_back({"serve_" + std::to_string(client), RowSense::Equal, 1, {}, {}});
    }
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        const int open = facility - 1;
        for (int client = 1; client <= instance.clientCount; ++client) {
            const ScaledCost cost = instance.cost(facility, client);
            // Skipping here keeps the marker value out of the objective.
            if (cost == UnavailablePair) {
                continue;
            }
            // Taken before the push, the size is the new column's index: with 2 facilities, the
            // first available pair gets column 2.
            const int assign = static_cast<int>(model.columns.size());
            model.columns.push_back({"assign_" + PairSuffix(facility, client), cost, false});
            model.rows[client - 1].terms.push_back({assign, 1});
            model.rows.push_back({"link_" + PairSuffix(facility, client),
                                  RowSense::LessOrEqual,
                                  0,
                                  {{assign, 1}, {open, -1}},
                                  {}});
        }
    }
    for (int client = 1; client <= instance.clientCount; ++client) {
        ModelRow& serve = model.rows[client - 1];
        if (serve.terms.empty()) {
            serve.note = ServedByNoFacilityText({client}) + ", so no solution meets " + serve.name;
        }
    }
    return model;
}

}  // namespace uflgen
