// SPDX-License-Identifier: MIT
// The batch loop of voltaris-cli on an in-memory buffer: lines read, numbers parsed, converted,
// written as text and gathered for the output, which is counted and dropped.
#include "Batch.h"
#include "engine/numtext.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>

namespace {

// An output that keeps nothing, so that only the tool's own work is timed.
class CountingBuffer final : public std::streambuf {
public:
    std::size_t Bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        Bytes += static_cast<std::size_t>(count);
        return count;
    }
    int_type overflow(int_type c) override {
        ++Bytes;
        return c;
    }
};

// Random levels written as a logger would write them, with up to six decimals.
std::string Levels(std::size_t count, const std::string& separator = "") {
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> level(-60, 40);
    std::uniform_int_distribution<int> decimals(0, 6);
    numtext::NumberFormat point;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (!separator.empty()) {
            text += std::to_string(i) + separator;
        }
        text += numtext::FormatFixed(level(random), decimals(random), point);
        text += '\n';
    }
    return text;
}

void Run(benchmark::State& state, const cli::BatchOptions& options, const std::string& input,
         std::size_t lines) {
    CountingBuffer buffer;
    std::ostream out(&buffer);
    std::ostream err(&buffer);
    for (auto _ : state) {
        cli::BatchRun run(options, out, err);
        cli::MemorySource source(input);
        run.Convert(source, "bench");
        benchmark::DoNotOptimize(run.Finish());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

constexpr std::size_t Lines = 100'000;

// dBu to RMS volts, one number a line, the general text: the case the goal is set on.
void BM_BatchDbuToVrms(benchmark::State& state) {
    cli::BatchOptions options;
    options.From = 5;
    options.To = 0;
    Run(state, options, Levels(Lines), Lines);
}
BENCHMARK(BM_BatchDbuToVrms)->Unit(benchmark::kMillisecond);

// The same with four decimals.
void BM_BatchDbuToVrmsDecimals(benchmark::State& state) {
    cli::BatchOptions options;
    options.From = 5;
    options.To = 0;
    options.Style.Decimals = 4;
    Run(state, options, Levels(Lines), Lines);
}
BENCHMARK(BM_BatchDbuToVrmsDecimals)->Unit(benchmark::kMillisecond);

// The second field of a CSV line, the line written back with the result appended.
void BM_BatchCsvAppend(benchmark::State& state) {
    cli::BatchOptions options;
    options.From = 5;
    options.To = 0;
    options.Fields = true;
    options.Column = 2;
    options.Separator = ',';
    options.Append = true;
    Run(state, options, Levels(Lines, ","), Lines);
}
BENCHMARK(BM_BatchCsvAppend)->Unit(benchmark::kMillisecond);

// One object per line.
void BM_BatchJson(benchmark::State& state) {
    cli::BatchOptions options;
    options.From = 5;
    options.To = 0;
    options.Json = true;
    Run(state, options, Levels(Lines), Lines);
}
BENCHMARK(BM_BatchJson)->Unit(benchmark::kMillisecond);

// The number text alone, for the share of the loop it takes.
void BM_FormatGeneral(benchmark::State& state) {
    numtext::NumberFormat point;
    double x = 0.0726089698508575;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numtext::FormatGeneral(x, point));
        x += 1e-9;
    }
}
BENCHMARK(BM_FormatGeneral);

void BM_ParseReal(benchmark::State& state) {
    numtext::NumberFormat point;
    const std::string text = "-12.345678";
    for (auto _ : state) {
        benchmark::DoNotOptimize(numtext::ParseReal(text, point));
    }
}
BENCHMARK(BM_ParseReal);

} // namespace

BENCHMARK_MAIN();
