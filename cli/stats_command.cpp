/*
 * Computes a line of statistics for each selected instance and writes it as text or JSON. Stats
 * builds the list of items, cuts it to the shard and walks it: generated instances go through
 * RunInOrder, whose workers turn an index into a finished line with NamedStatsLine, while
 * instances from files are handled directly in the callback. Both ways end in the same
 * RecordOutput, which is finished after the last item.
 */
#include "stats_command.h"

#include <memory>
#include <string>
#include <vector>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>

#include "codes_argument.h"
#include "instance_items.h"
#include "jobs_option.h"
#include "ordered_series.h"
#include "read_options.h"
#include "record_output.h"
#include "report_text.h"
#include "shard.h"
#include "stats_json.h"

namespace uflgen {

namespace {

struct StatsOptions {
    CodesArgument items{"CODES", std::string(InstanceItemsHelp)};
    ShardOption shard;
    ReadOptions read;
    bool json = false;
    int jobs = 1;  // set by the option, whose default is the CPUs available
};

std::string ServiceText(const ClientService& service) {
    return "client " + std::to_string(service.client) + " (" +
           CountText(service.facilities, "facility", "facilities") + ")";
}

// ", unserved clients none, least served client 25 (2 facilities), most served client 8 (19
// facilities)", and ", infeasible" after it for an instance with unserved clients.
std::string ServiceStatsText(const ServiceStats& stats) {
    // The numbers bring their own leading spaces, and an empty list adds nothing, so a feasible
    // instance gets "none" in their place.
    std::string text = ", unserved clients" + SpacedNumbers(stats.unservedClients);
    text += stats.feasible() ? " none" : "";
    text += ", least served " + ServiceText(stats.leastServed) + ", most served " +
            ServiceText(stats.mostServed);
    return text + (stats.feasible() ? "" : ", infeasible");
}

// code 331: finite 1000, costs 0:231 1:198 2:165 3:199 4:207, unserved clients none,
// least served client 25 (2 facilities), most served client 8 (19 facilities)
std::string StatsText(InstanceCode code, const InstanceStats& stats) {
    std::string text =
        CodeName(code) + ": finite " + std::to_string(stats.finiteEntries) + ", costs";
    for (std::size_t bin = 0; bin < stats.costHistogram.size(); ++bin) {
        // Bins are numbered from 0 and costs from LowestCost, so the label is the sum of the two.
        // In the example above the first bin prints as 0:231, meaning 231 entries of cost 0.
        text += " " + std::to_string(LowestCost + static_cast<int>(bin)) + ":" +
                std::to_string(stats.costHistogram[bin]);
    }
    return text + ServiceStatsText(stats);
}

// Both ends are integers scaled by the same number of decimals: with 4 decimals, 103550500 reads
// 10355.0500.
std::string RangeText(const CostRange& range, int decimals) {
    return DecimalText(range.lowest, decimals) + " to " + DecimalText(range.highest, decimals);
}

// cap71.txt: 16 facilities, 50 clients, finite 800, costs 0.0000 to 10355.0500, fixed costs
// 0.0000 to 7500.0000, unserved clients none, least served client 1 (16 facilities), ...
// and the same for a family's instance, named by its canonical name.
std::string FileStatsText(const InstanceName& name, const InstanceSizes& sizes,
                          const FileInstanceStats& stats) {
    return NameText(name) + ": " + CountText(sizes.facilities, "facility", "facilities") + ", " +
           CountText(sizes.clients, "client", "clients") + ", finite " +
           std::to_string(stats.finiteEntries) + ", costs " +
           RangeText(stats.costs, sizes.decimals) + ", fixed costs " +
           RangeText(stats.fixedCosts, sizes.decimals) + ServiceStatsText(stats);
}

// Neither form ends its own line, so the newline is added here for both.
std::string FileStatsLine(const StatsOptions& options, const InstanceName& name,
                          const InstanceSizes& sizes, const FileInstanceStats& stats) {
    return (options.json ? FileStatsJson(name, sizes, stats) : FileStatsText(name, sizes, stats)) +
           "\n";
}

// The line of the instance of a code in a family: a bare code's with its cost histogram, any
// other's as a file's.
std::string NamedStatsLine(const StatsOptions& options, const FamilyParameters& family,
                           InstanceCode code, CostMatrix& matrix, RandomSource& source) {
    if (IsStandardDefaults(family)) {
        // Overwrites the caller's matrix and draws from the caller's source, so that one pair
        // serves many codes in turn. Two threads must therefore never pass the same pair.
        GenerateCostMatrix(code, matrix, source);
        const InstanceStats stats = ComputeInstanceStats(matrix);
        return (options.json ? StatsJson(code, stats) : StatsText(code, stats)) + "\n";
    }
    const FamilyInstance instance = GenerateFamilyInstance(family, code);
    return FileStatsLine(options, NameOfInstance(family, code),
                         {instance.facilityCount(), instance.clientCount, 0},
                         ComputeInstanceStats(instance));
}

void Stats(const StatsOptions& options) {
    RecordOutput output;
    // The cut comes before anything is generated, so a task of a job array does the work of its
    // own part only.
    const InstanceItems items =
        options.shard.Apply(InstanceItems(options.items.CheckedTexts(), options.read));
    items.forEachItem(
        [&](const NameList& names) {
            // Each call makes a work function that owns its random source and matrix, which is why
            // the inner lambda is mutable. The options and names are captured by reference and
            // must outlive the run, as they do because RunInOrder is called within this callback.
            const auto newWork = [&] {
                return [&, source = RandomSource(),
                        matrix = CostMatrix()](std::uint64_t index) mutable {
                    return NamedStatsLine(options, names.family(index), names.code(index), matrix,
                                          source);
                };
            };
            // The work functions only return text; writing is left to the callback given here, so
            // they never touch the output themselves.
            RunInOrder<std::string>(names.size(), options.jobs, newWork,
                                    [&output](std::string& line) { output.Write(line); },
                                    {.stop = &output.stop()});
        },
        [&](const std::string& file, const Instance& instance) {
            // Computed here and not by a work function, so --jobs does not speed up the statistics
            // of files.
            output.Write(FileStatsLine(
                options, file, {instance.facilityCount(), instance.clientCount, instance.decimals},
                ComputeInstanceStats(instance)));
        });
    // Reached only when each item has gone through; an exception from the walk skips it.
    output.Finish();
}

}  // namespace

void AddStatsCommand(CLI::App& app) {
    // The parser writes into these options and runs the callback after this function has returned.
    // The callback's copy of the shared pointer keeps them alive, at the address the options were
    // bound to.
    auto options = std::make_shared<StatsOptions>();
    CLI::App* command = app.add_subcommand(
        "stats", "Print per instance its finite entries, cost histogram and client service");
    options->items.AddTo(*command);
    options->shard.AddTo(*command);
    AddReadOptions(*command, options->read);
    command->add_flag("--json", options->json, "One JSON object per line instead of text");
    AddJobsOption(*command, options->jobs, "Threads that generate and count");
    command->callback([options] { Stats(*options); });
}

}  // namespace uflgen
