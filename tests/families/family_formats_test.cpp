// The families' instances through the writers, read in place: the same text as their copy as an
// Instance in every format, written through the sink in pieces no larger than its buffer, and
// read back as the same instance from each layout that uflgen reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/instance_reader.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>

namespace uflgen {
namespace {

// Every family, with unavailable pairs (standard), a client no facility serves, opening costs
// alike and unlike, costs wider than the native layout's fields, one of each size 1, and one of
// more orlib lines a client than the sink takes at once.
const char* const Names[] = {
    "standard:331",
    "standard,k=20,cost=5..9:-1",
    "standard,n=1,m=3,k=2:5",
    "standard,n=40,m=7,k=7,cost=0..49999,fixed=0:2",
    "uniform,n=3,m=4:1",
    "uniform,n=120,m=130,fixed=0..1000000000:4",
    "uniform,n=9,symmetric=yes,cost=0..1000000000,fixed=7:-7",
    "euclidean,n=30,same=yes,fixed=7:9",
    "euclidean,n=1,m=1,side=1:0",
    "euclidean,n=25,m=3000,side=1000000:3",
    "uniform,n=24001,m=2,cost=0..99999:5",
};

FamilyInstance Generated(const char* name) {
    const FamilyCode instance = ParseInstanceName(name);
    return GenerateFamilyInstance(instance.family, instance.code);
}

// Keeps the pieces the writer hands on.
class PieceSink final : public TextSink {
public:
    std::vector<std::string> pieces;

private:
    void Take(std::string_view bytes) override { pieces.emplace_back(bytes); }
};

TEST(FamilyFormats, EveryFormatWritesTheInstanceAsItsCopy) {
    for (const char* name : Names) {
        const FamilyInstance family = Generated(name);
        const Instance copy = ToInstance(family);
        for (InstanceFormat format : AllInstanceFormats()) {
            SCOPED_TRACE(std::string(name) + " as " + std::string(FormatName(format)));
            const std::string text = InstanceText(format, family);
            EXPECT_EQ(text, InstanceText(format, copy));
            PieceSink sink;
            WriteInstanceText(format, family, sink);
            sink.Drain();
            std::string joined;
            for (const std::string& piece : sink.pieces) {
                EXPECT_LE(piece.size(), TextSink::BufferSize);
                joined += piece;
            }
            EXPECT_EQ(joined, text);
        }
    }
}

TEST(FamilyFormats, NativeAndOrlibReadBackAsTheSameInstance) {
    for (const char* name : Names) {
        const Instance written = ToInstance(Generated(name));
        for (InstanceFormat format : {InstanceFormat::Native, InstanceFormat::Orlib}) {
            SCOPED_TRACE(std::string(name) + " as " + std::string(FormatName(format)));
            std::vector<std::string> warnings;
            ReadOptions options;
            options.warn = [&](const std::string& message) { warnings.push_back(message); };
            Instance read =
                ReadInstanceText(InstanceText(format, written), std::string(name), options);
            // The OR-Library layout has no mark for an unavailable pair: it writes one at 50000
            // or more, above every cost of the standard family, the one with such pairs.
            if (format == InstanceFormat::Orlib &&
                std::ranges::count(written.costs, UnavailablePair) > 0) {
                for (ScaledCost& cost : read.costs) {
                    cost = cost >= InfiniteCost ? UnavailablePair : cost;
                }
            }
            EXPECT_EQ(read.fixedCosts, written.fixedCosts);
            EXPECT_EQ(read.clientCount, written.clientCount);
            EXPECT_TRUE(read.costs == written.costs);
            EXPECT_EQ(read.decimals, 0);
            EXPECT_EQ(warnings, std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace uflgen
