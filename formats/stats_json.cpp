/*
 * Writes the statistics of a coded instance or of an instance file as one JSON object on a single
 * line. Each of the two functions puts its own fields first and then calls AddService for the
 * shared ones. The object type keeps insertion order, so the order of the statements is the order
 * of the fields in the text.
 */
#include <uflgen/formats/stats_json.h>

#include <nlohmann/json.hpp>

namespace uflgen {

namespace {

using Json = nlohmann::ordered_json;

Json ServiceJson(const ClientService& service) {
    return {{"client", service.client}, {"facilities", service.facilities}};
}

// Without decimals the value stays a whole number and is written exactly; otherwise it goes
// through a double.
Json DecimalJson(ScaledCost value, int decimals) {
    return decimals == 0 ? Json(value) : Json(NearestDouble(value, decimals));
}

// The fields that codes and files share, after those of their own.
void AddService(Json& json, const ServiceStats& stats) {
    json["unserved_clients"] = stats.unservedClients;
    json["least_served"] = ServiceJson(stats.leastServed);
    json["most_served"] = ServiceJson(stats.mostServed);
    json["feasible"] = stats.feasible();
}

}  // namespace

std::string StatsJson(InstanceCode code, const InstanceStats& stats) {
    Json json = {
        {"code", code},
        {"finite_entries", stats.finiteEntries},
        {"cost_histogram", stats.costHistogram},
    };
    AddService(json, stats);
    return json.dump();
}

// The file name must be valid UTF-8, as dump raises an exception for other strings.
std::string FileStatsJson(const std::string& file, const Instance& instance,
                          const FileInstanceStats& stats) {
    // One scale serves both the costs and the fixed costs.
    const int decimals = instance.decimals;
    Json json = {
        {"file", file},
        {"facilities", instance.facilityCount()},
        {"clients", instance.clientCount},
        {"finite_entries", stats.finiteEntries},
        {"lowest_cost", DecimalJson(stats.costs.lowest, decimals)},
        {"highest_cost", DecimalJson(stats.costs.highest, decimals)},
        {"lowest_fixed_cost", DecimalJson(stats.fixedCosts.lowest, decimals)},
        {"highest_fixed_cost", DecimalJson(stats.fixedCosts.highest, decimals)},
    };
    AddService(json, stats);
    return json.dump();
}

}  // namespace uflgen
