#include <uflgen/formats/facility_location_model.h>

#include <string>

namespace uflgen {

namespace {

std::string OpenName(int facility) { return "open_" + std::to_string(facility); }

std::string PairSuffix(int facility, int client) {
    return std::to_string(facility) + "_" + std::to_string(client);
}

}  // namespace

LinearModel FacilityLocationModel(const CostMatrix& matrix) {
    LinearModel model;
    model.title = "Uncapacitated facility location: " + std::to_string(FacilityCount) +
                  " facilities, " + std::to_string(ClientCount) + " clients, opening cost " +
                  std::to_string(FixedOpeningCost);
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        model.columns.push_back({OpenName(facility), FixedOpeningCost, true});
    }
    for (int client = 1; client <= ClientCount; ++client) {
        model.rows.push_back({"serve_" + std::to_string(client), RowSense::Equal, 1, {}, {}});
    }
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        const int open = facility - 1;
        for (int client = 1; client <= ClientCount; ++client) {
            const std::int32_t cost = matrix.cost(facility, client);
            if (!IsFinite(cost)) {
                continue;
            }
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
    for (int client = 1; client <= ClientCount; ++client) {
        ModelRow& serve = model.rows[client - 1];
        if (serve.terms.empty()) {
            serve.note = "client " + std::to_string(client) +
                         " is served by no facility, so no solution meets " + serve.name;
        }
    }
    return model;
}

}  // namespace uflgen
