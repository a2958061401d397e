// SPDX-License-Identifier: MIT
// Time of one ConvertValue for every pair that converts, of a sweep over all 324 pairs, and the
// slowest pair, which is expected to stay below 100 ns per conversion; the guard of the
// floating-point state alone, and a conversion from a caller in a foreign state.
#include "engine/uConv.h"
#include "engine/uConvFpGuard.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cfenv>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Whether the report goes to a terminal, which gets colours; a file or a pipe gets plain columns.
bool OutputIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

constexpr std::array<const char*, uConv::UnitCount> UnitKeys = {
    "vrms", "vpp",  "vp",    "dbm50", "dbm600", "dbu",    "dbv",       "w4",      "w8",
    "w50",  "w600", "khz75", "khz80", "dbuv50", "dbuv75", "dbvoltage", "dbpower", "gain",
};

constexpr const char* AllPairsName = "all_324_pairs";

// Source values that every unit converts without failing, from small to large.
constexpr std::array<double, 8> Values = {0.001, 0.1, 0.7, 1, 2.5, 12, 30, 75};

void ConvertPair(benchmark::State& state, uConv::UnitIndex from, uConv::UnitIndex to) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uConv::ConvertValue(from, to, Values[i]));
        i = (i + 1) % Values.size();
    }
}

// Every ordered pair once per iteration, the identities and the pairs without a chain included.
void ConvertAllPairs(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        for (uConv::UnitIndex from = 0; from < uConv::UnitCount; ++from) {
            for (uConv::UnitIndex to = 0; to < uConv::UnitCount; ++to) {
                benchmark::DoNotOptimize(uConv::ConvertValue(from, to, Values[i]));
            }
        }
        i = (i + 1) % Values.size();
    }
    state.SetItemsProcessed(state.iterations() * uConv::UnitCount * uConv::UnitCount);
}

// The guard of the floating-point state alone, around nothing: in the state a program starts in
// (it only reads the state), and in a caller's foreign one (it sets the engine's and gives the
// caller's back).
void GuardInNormalState(benchmark::State& state) {
    for (auto _ : state) {
        const uConv::FpGuard guard;
        benchmark::ClobberMemory();
    }
}

void GuardInForeignState(benchmark::State& state) {
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    for (auto _ : state) {
        const uConv::FpGuard guard;
        benchmark::ClobberMemory();
    }
    std::fesetround(saved);
}

// The slowest kind of pair, called from a caller whose rounding mode is upward.
void ConvertInForeignState(benchmark::State& state) {
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            uConv::ConvertValue(uConv::UnitDbm50, uConv::UnitKhz75, Values[i]));
        i = (i + 1) % Values.size();
    }
    std::fesetround(saved);
}

// The console report, followed by the slowest of the single pairs.
class SlowestPairReporter : public benchmark::ConsoleReporter {
public:
    SlowestPairReporter() : ConsoleReporter(OutputIsTerminal() ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (run.iterations == 0) {
                continue;
            }
            // CPU time: on a shared machine the wall time also counts other processes' turns.
            const double toNs = benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double ns = run.GetAdjustedCPUTime() * toNs;
            if (name == AllPairsName) {
                allPairsNs_ = ns / (uConv::UnitCount * uConv::UnitCount);
            } else if (name.rfind("pair/", 0) == 0) {
                if (ns > slowestNs_) {
                    slowestNs_ = ns;
                    slowestWallNs_ = run.GetAdjustedRealTime() * toNs;
                    slowestName_ = name;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (allPairsNs_ > 0) {
            std::printf("All 324 pairs: %.1f ns CPU per conversion on average\n", allPairsNs_);
        }
        if (!slowestName_.empty()) {
            std::printf("Slowest pair: %s, %.1f ns CPU per conversion (goal: below 100 ns), "
                        "%.1f ns wall\n",
                        slowestName_.c_str() + 5, slowestNs_, slowestWallNs_);
        }
    }

private:
    std::string slowestName_;
    double slowestNs_ = 0;
    double slowestWallNs_ = 0;
    double allPairsNs_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    for (uConv::UnitIndex from = 0; from < uConv::UnitCount; ++from) {
        for (uConv::UnitIndex to = 0; to < uConv::UnitCount; ++to) {
            // Only pairs with a chain: a pair that converts sets ConvDone.
            uConv::ConvertValue(from, to, 1);
            if (from == to || !uConv::ConvDone) {
                continue;
            }
            const std::string name = std::string("pair/") +
                                     UnitKeys[static_cast<std::size_t>(from)] + "->" +
                                     UnitKeys[static_cast<std::size_t>(to)];
            benchmark::RegisterBenchmark(name.c_str(), ConvertPair, from, to);
        }
    }
    benchmark::RegisterBenchmark(AllPairsName, ConvertAllPairs);
    benchmark::RegisterBenchmark("guard/normal_state", GuardInNormalState);
    benchmark::RegisterBenchmark("guard/foreign_state", GuardInForeignState);
    benchmark::RegisterBenchmark("foreign_state/dbm50->khz75", ConvertInForeignState);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SlowestPairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
