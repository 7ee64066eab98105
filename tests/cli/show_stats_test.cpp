// show and stats: what they print on standard output, checked against the library.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "../formats/text_lines.h"
#include "../generation/temporary_folder.h"
#include "cli_process.h"
#include "formats/instance_format.h"
#include "formats/instance_stats.h"
#include "generation/instance_file.h"

namespace uflgen {
namespace {

CostMatrix Generated(InstanceCode code) {
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    return matrix;
}

TEST(Show, PrintsTheInstanceInEachFormat) {
    struct Case {
        std::vector<std::string> arguments;
        InstanceCode code;
        InstanceFormat format;
    };
    const Case cases[] = {
        {{"show", "331"}, 331, InstanceFormat::Native},
        {{"show", "$FFFFFFFF", "--format", "native"}, -1, InstanceFormat::Native},
        {{"show", "0x14b", "-f", "orlib"}, 331, InstanceFormat::Orlib},
        {{"show", "-7", "--format", "lp"}, -7, InstanceFormat::Lp},
        {{"show", "32", "--format", "mps"}, 32, InstanceFormat::Mps},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, InstanceText(c.format, Generated(c.code)));
        if (c.format == InstanceFormat::Native) {
            WriteInstanceFile(folder.path() / "window.txt", Generated(c.code));
            EXPECT_EQ(run.out, ReadFile(folder.path() / "window.txt"));
        }
    }
}

TEST(Show, AFullStandardOutputIsAFailure) {
    const CliRun run = RunCli({"show", "331"}, {.outputFile = "/dev/full"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "uflgen-cli: cannot write to standard output: No space left on device\n");
}

const InstanceCode statsCodes[] = {31, 32, 331, -1};

TEST(Stats, TextLinePerInstance) {
    const CliRun run = RunCli({"stats", "31..32", "$14B", "-1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = TextLines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    const std::regex shape(
        R"(code (-?\d+): finite (\d+), costs 0:(\d+) 1:(\d+) 2:(\d+) 3:(\d+) 4:(\d+), )"
        R"(unserved clients ([\d ]+|none), least served client (\d+) \((\d+) facilities\), )"
        R"(most served client (\d+) \((\d+) facilities\)(, infeasible)?)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch field;
        ASSERT_TRUE(std::regex_match(lines[i], field, shape));
        const InstanceStats stats = ComputeInstanceStats(Generated(statsCodes[i]));
        EXPECT_EQ(std::stoi(field[1]), statsCodes[i]);
        EXPECT_EQ(std::stoi(field[2]), stats.finiteEntries);
        for (int cost = 0; cost <= 4; ++cost) {
            EXPECT_EQ(std::stoi(field[3 + cost]), stats.costHistogram[cost]) << "cost " << cost;
        }
        EXPECT_EQ(field[8], statsCodes[i] == 32 ? "90" : "none");
        EXPECT_EQ(std::stoi(field[9]), stats.leastServed.client);
        EXPECT_EQ(std::stoi(field[10]), stats.leastServed.facilities);
        EXPECT_EQ(std::stoi(field[11]), stats.mostServed.client);
        EXPECT_EQ(std::stoi(field[12]), stats.mostServed.facilities);
        EXPECT_EQ(field[13].matched, statsCodes[i] == 32);
    }
}

TEST(Stats, JsonObjectPerLine) {
    const CliRun run = RunCli({"stats", "31..32", "331", "$FFFFFFFF", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = TextLines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const nlohmann::json json = nlohmann::json::parse(lines[i]);
        const InstanceStats stats = ComputeInstanceStats(Generated(statsCodes[i]));
        EXPECT_EQ(json["code"], statsCodes[i]);
        EXPECT_EQ(json["finite_entries"], 1000);
        EXPECT_EQ(json["cost_histogram"], nlohmann::json(stats.costHistogram));
        EXPECT_EQ(json["unserved_clients"],
                  statsCodes[i] == 32 ? nlohmann::json({90}) : nlohmann::json::array());
        EXPECT_EQ(json["least_served"]["client"], stats.leastServed.client);
        EXPECT_EQ(json["least_served"]["facilities"], stats.leastServed.facilities);
        EXPECT_EQ(json["most_served"]["client"], stats.mostServed.client);
        EXPECT_EQ(json["most_served"]["facilities"], stats.mostServed.facilities);
        EXPECT_EQ(json["feasible"], statsCodes[i] != 32);
    }
}

}  // namespace
}  // namespace uflgen
