#include "stats_command.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <uflgen/formats/instance_stats.h>

#include "code_list.h"
#include "codes_argument.h"
#include "report_text.h"
#include "standard_output.h"

namespace uflgen {

namespace {

struct StatsOptions {
    CodesArgument codes{"CODES", std::string(CodeItemsHelp)};
    bool json = false;
};

std::string ServiceText(const ClientService& service) {
    return "client " + std::to_string(service.client) + " (" + std::to_string(service.facilities) +
           " facilities)";
}

// code 331: finite 1000, costs 0:231 1:198 2:165 3:199 4:207, unserved clients none,
// least served client 25 (2 facilities), most served client 8 (19 facilities)
std::string StatsText(InstanceCode code, const InstanceStats& stats) {
    std::string text =
        CodeName(code) + ": finite " + std::to_string(stats.finiteEntries) + ", costs";
    for (std::size_t bin = 0; bin < stats.costHistogram.size(); ++bin) {
        text += " " + std::to_string(LowestCost + static_cast<int>(bin)) + ":" +
                std::to_string(stats.costHistogram[bin]);
    }
    text += ", unserved clients" + SpacedNumbers(stats.unservedClients);
    text += stats.feasible() ? " none" : "";
    text += ", least served " + ServiceText(stats.leastServed) + ", most served " +
            ServiceText(stats.mostServed);
    text += stats.feasible() ? "" : ", infeasible";
    return text;
}

nlohmann::ordered_json ServiceJson(const ClientService& service) {
    return {{"client", service.client}, {"facilities", service.facilities}};
}

std::string StatsJson(InstanceCode code, const InstanceStats& stats) {
    const nlohmann::ordered_json json = {
        {"code", code},
        {"finite_entries", stats.finiteEntries},
        {"cost_histogram", stats.costHistogram},
        {"unserved_clients", stats.unservedClients},
        {"least_served", ServiceJson(stats.leastServed)},
        {"most_served", ServiceJson(stats.mostServed)},
        {"feasible", stats.feasible()},
    };
    return json.dump();
}

void Stats(const StatsOptions& options) {
    const CodeList codes(options.codes.CheckedTexts());
    CostMatrix matrix;
    for (std::uint64_t index = 0; index < codes.size(); ++index) {
        const InstanceCode code = codes[index];
        GenerateCostMatrix(code, matrix);
        const InstanceStats stats = ComputeInstanceStats(matrix);
        WriteStandardOutput((options.json ? StatsJson(code, stats) : StatsText(code, stats)) +
                            "\n");
    }
    FlushStandardOutput();
}

}  // namespace

void AddStatsCommand(CLI::App& app) {
    auto options = std::make_shared<StatsOptions>();
    CLI::App* command = app.add_subcommand(
        "stats", "Print per instance its finite entries, cost histogram and client service");
    options->codes.AddTo(*command);
    command->add_flag("--json", options->json, "One JSON object per line instead of text");
    command->callback([options] { Stats(*options); });
}

}  // namespace uflgen
