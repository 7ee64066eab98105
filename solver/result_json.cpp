/*
 * Writes a solve result or an evaluation as one line of JSON. Both start from the object that
 * identifies the instance and append their own fields, and the ordered JSON type keeps the keys in
 * the order they are added. What has no value is written as null, not left out, so the result
 * fields are the same for every status.
 */
#include <uflgen/solver/result_json.h>

#include <cmath>
#include <variant>

#include <nlohmann/json.hpp>

#include <uflgen/generation/family_name.h>

namespace uflgen::solver {
namespace {

using Json = nlohmann::ordered_json;

// The keys depend on which alternative the name holds: a code alone, a canonical name with its
// code, or a file, which is null when its name is empty.
Json NameJson(const InstanceName& name) {
    if (const auto* code = std::get_if<InstanceCode>(&name)) {
        return {{"code", *code}};
    }
    if (const auto* instance = std::get_if<FamilyCode>(&name)) {
        return {{"name", CanonicalName(instance->family, instance->code)},
                {"code", instance->code}};
    }
    const std::string& file = std::get<std::string>(name);
    return {{"file", file.empty() ? Json(nullptr) : Json(file)}};
}

Json ValueJson(std::optional<Cost> value, int decimals) {
    if (!value) {
        return nullptr;
    }
    // Visiting hands the number over in its own type, so JSON writes it as that type.
    return std::visit([](auto number) { return Json(number); }, JsonNumber(*value, decimals));
}

// A file's name need not be UTF-8, which JSON text must be: its bytes that are not become
// U+FFFD, so that the line is still written.
std::string JsonLine(const Json& json) {
    // An indent of -1 puts everything on one line, and the false leaves non-ASCII characters
    // unescaped.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string StatusName(SolveStatus status) {
    switch (status) {
        case SolveStatus::Optimal:
            return "optimal";
        case SolveStatus::Infeasible:
            return "infeasible";
        case SolveStatus::TimeLimit:
            return "time_limit";
        case SolveStatus::Interrupted:
            return "interrupted";
    }
    // Reached only by a value outside the enumerators, since the switch returns for each one it
    // names.
    return "";
}

}  // namespace

std::string SolveResultJson(const InstanceName& name, const SolveResult& result, int decimals) {
    Json json = NameJson(name);
    // With no solution to bound, the lower bound and the gap are both null, whatever number the
    // result carries.
    const bool infeasible = result.status == SolveStatus::Infeasible;
    json["status"] = StatusName(result.status);
    json["value"] = ValueJson(result.value, decimals);
    json["lower_bound"] =
        ValueJson(infeasible ? std::nullopt : std::optional(result.lowerBound), decimals);
    std::optional<double> gap =
        infeasible ? std::nullopt : GapPercent(result.value, result.lowerBound);
    // To a ten-thousandth of a percent, so that a gap shows on the largest values.
    json["gap_percent"] = gap ? Json(std::round(*gap * 10000) / 10000) : Json(nullptr);
    json["open_facilities"] = result.openFacilities;
    json["unserved_clients"] = result.unservedClients;
    json["nodes"] = result.nodes;
    // Rounded to milliseconds: 1.23456 becomes 1235 after scaling and rounding, then 1.235.
    json["seconds"] = std::round(result.seconds * 1000) / 1000;
    return JsonLine(json);
}

std::string EvaluationJson(const InstanceName& name, const Evaluation& evaluation, int decimals) {
    Json json = NameJson(name);
    json["value"] = ValueJson(evaluation.value, decimals);
    json["open_facilities"] = evaluation.openFacilities;
    json["unserved_clients"] = evaluation.unservedClients;
    // Made an array explicitly, so that no clients gives [] and not null.
    Json assignment = Json::array();
    for (int facility : evaluation.assignment) {
        // Facility 0 stands for no facility: an assignment of 3, 0, 1 is written as [3,null,1],
        // keeping each client's place.
        assignment.push_back(facility == 0 ? Json(nullptr) : Json(facility));
    }
    json["assignment"] = assignment;
    return JsonLine(json);
}

}  // namespace uflgen::solver
