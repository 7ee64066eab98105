// The parts of writing a family's instance, uniform,n=1000: making it, counting its clients'
// service for the infeasibility warning, and writing its text in each format through a sink that
// drops the bytes, against copying as many bytes as its orlib text (the floor of any writer).

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>

namespace {

const uflgen::FamilyInstance& Uniform1000() {
    static const uflgen::FamilyInstance instance =
        uflgen::GenerateFamilyInstance(uflgen::ParseFamilyParameters("uniform,n=1000"), 1);
    return instance;
}

// Counts the bytes and drops them.
class CountingSink final : public uflgen::TextSink {
public:
    std::size_t bytes = 0;

private:
    void Take(std::string_view text) override {
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
};

void BM_Generate(benchmark::State& state) {
    const uflgen::FamilyParameters parameters = uflgen::ParseFamilyParameters("uniform,n=1000");
    for (auto _ : state) {
        benchmark::DoNotOptimize(uflgen::GenerateFamilyInstance(parameters, 1));
    }
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMicrosecond);

void BM_UnservedClients(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(uflgen::UnservedClients(Uniform1000()));
    }
}
BENCHMARK(BM_UnservedClients)->Unit(benchmark::kMicrosecond);

// Each format by its index in AllInstanceFormats.
void BM_Write(benchmark::State& state) {
    const uflgen::InstanceFormat format = uflgen::AllInstanceFormats()[state.range(0)];
    state.SetLabel(std::string(uflgen::FormatName(format)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        uflgen::WriteInstanceText(format, Uniform1000(), sink);
        sink.Drain();
        bytes = sink.bytes;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Write)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Copying the orlib text's bytes through a buffer of the sink's size.
void BM_CopyFloor(benchmark::State& state) {
    const std::string text = uflgen::InstanceText(uflgen::InstanceFormat::Orlib, Uniform1000());
    std::vector<char> buffer(uflgen::TextSink::BufferSize);
    for (auto _ : state) {
        for (std::size_t at = 0; at < text.size(); at += buffer.size()) {
            std::memcpy(buffer.data(), text.data() + at, std::min(buffer.size(), text.size() - at));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
