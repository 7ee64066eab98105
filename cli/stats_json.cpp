/*
 * Builds the JSON line of an instance, in a short form for a bare code and a longer one for files
 * and other families. Both put their own fields first, then call AddService for the shared ones
 * and JsonLine for the text. The ordered JSON type keeps insertion order, so moving an assignment
 * moves the field in the output.
 */
#include "stats_json.h"

#include <variant>

#include <nlohmann/json.hpp>

#include <uflgen/generation/family_name.h>

namespace uflgen {

namespace {

using Json = nlohmann::ordered_json;

// A file's name need not be UTF-8, which JSON text must be: its bytes that are not become
// U+FFFD, so that the line is still written.
std::string JsonLine(const Json& json) {
    // An indent of -1 keeps the whole object on one line, and the false leaves non-ASCII
    // characters unescaped. With the default error handler, invalid UTF-8 would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ServiceJson(const ClientService& service) {
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    return {{stats_field::Client, service.client}, {stats_field::Facilities, service.facilities}};
}

Json DecimalJson(ScaledCost value, int decimals) {
    // JsonNumber returns a variant of number types; the visit builds the JSON value from whichever
    // it holds, so that type is kept.
    return std::visit([](auto number) { return Json(number); }, JsonNumber(value, decimals));
}

// The fields that codes and files share, after those of their own.
void AddService(Json& json, const ServiceStats& stats) {
    json[stats_field::UnservedClients] = stats.unservedClients;
    json[stats_field::LeastServed] = ServiceJson(stats.leastServed);
    json[stats_field::MostServed] = ServiceJson(stats.mostServed);
    json[stats_field::Feasible] = stats.feasible();
}

}  // namespace

std::string StatsJson(InstanceCode code, const InstanceStats& stats) {
    Json json = {
        {stats_field::Code, code},
        {stats_field::FiniteEntries, stats.finiteEntries},
        {stats_field::CostHistogram, stats.costHistogram},
    };
    AddService(json, stats);
    return JsonLine(json);
}

std::string FileStatsJson(const InstanceName& name, const InstanceSizes& sizes,
                          const FileInstanceStats& stats) {
    const int decimals = sizes.decimals;
    Json json;
    if (const auto* instance = std::get_if<FamilyCode>(&name)) {
        json[stats_field::Name] = CanonicalName(instance->family, instance->code);
        json[stats_field::Code] = instance->code;
    } else {
        // Throws std::bad_variant_access for a name that is neither alternative, so a further kind
        // of name would need its own branch.
        json[stats_field::File] = std::get<std::string>(name);
    }
    json[stats_field::FacilityCount] = sizes.facilities;
    json[stats_field::ClientCount] = sizes.clients;
    json[stats_field::FiniteEntries] = stats.finiteEntries;
    json[stats_field::LowestCost] = DecimalJson(stats.costs.lowest, decimals);
    json[stats_field::HighestCost] = DecimalJson(stats.costs.highest, decimals);
    json[stats_field::LowestFixedCost] = DecimalJson(stats.fixedCosts.lowest, decimals);
    json[stats_field::HighestFixedCost] = DecimalJson(stats.fixedCosts.highest, decimals);
    AddService(json, stats);
    return JsonLine(json);
}

}  // namespace uflgen
