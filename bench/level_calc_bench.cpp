// SPDX-License-Identifier: MIT
// Time of one level-calculator conversion for each way a pair can go (level to level, a level from
// a voltage or a power, a voltage or a power from a level, between two linear units, across an
// impedance, a sum), against every chain of the window in the same run; goal: the calculator's
// slowest pair within twice the window's slowest chain. Exits 1 when the goal is missed.
#include "engine/uConv.h"
#include "engine/uLevelCalc.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Both the window's chains and the calculator's pairs step through these same eight values, so the
// ratio of their times compares like with like. All are above zero, so each has a logarithm when
// taken as a voltage or a power.
constexpr std::array<double, 8> Values = {0.001, 0.1, 0.7, 1, 2.5, 12, 30, 75};

void WindowChain(benchmark::State& state, uConv::UnitIndex from, uConv::UnitIndex to) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uConv::ConvertValue(from, to, Values[i]));
        i = (i + 1) % Values.size();
    }
}

// Reading the two unit names and preparing the pair happen once, while main registers the
// benchmark, so CalculatorPair and CalculatorSum time only Convert and Sum.
uLevelCalc::Pair Prepared(const char* from, const char* to, const uLevelCalc::Settings& settings) {
    return uLevelCalc::Prepare(uLevelCalc::ReadUnit(from, {}).Value,
                               uLevelCalc::ReadUnit(to, {}).Value, settings);
}

void CalculatorPair(benchmark::State& state, const uLevelCalc::Pair& pair) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uLevelCalc::Convert(pair, Values[i]));
        i = (i + 1) % Values.size();
    }
}

void CalculatorSum(benchmark::State& state, const uLevelCalc::Pair& pair, bool coherent) {
    std::size_t i = 0;
    for (auto _ : state) {
        // The second term sits three places further on, wrapping at the end: i = 6 gives 30 and
        // Values[9 % 8] = 0.1. The two indices never meet, so no sum adds a value to itself.
        const std::array<double, 2> terms = {Values[i], Values[(i + 3) % Values.size()]};
        benchmark::DoNotOptimize(uLevelCalc::Sum(pair, terms, coherent));
        i = (i + 1) % Values.size();
    }
}

class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A run without iterations has no time per iteration to compare.
            if (run.iterations == 0) {
                continue;
            }
            const std::string name = run.benchmark_name();
            // CPU time: on a shared machine the wall time also counts other processes' turns.
            const double ns = run.GetAdjustedCPUTime() *
                              benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The name's prefix picks the record, and the reference makes the writes below land in
            // the member itself. A name with neither prefix counts as a sum, so a new group of
            // benchmarks needs its own branch here.
            auto& [slowest, slowestName] = name.rfind("window/", 0) == 0 ? window_
                                           : name.rfind("calc/", 0) == 0 ? calculator_
                                                                         : sums_;
            if (ns > slowest) {
                slowest = ns;
                slowestName = name;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The library calls this after the last run, when the three records are final; the base class
    // goes first so that the summary ends the report.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("Chaîne la plus lente de la fenêtre : %s, %.1f ns\n", window_.second.c_str(),
                    window_.first);
        std::printf("Paire la plus lente du calculateur : %s, %.1f ns, %.2f fois (objectif : 2 "
                    "au plus)\n",
                    calculator_.second.c_str(), calculator_.first, Ratio());
        std::printf("Somme la plus lente (deux termes) : %s, %.1f ns\n", sums_.second.c_str(),
                    sums_.first);
    }

    // Sums stay out of the goal. Without a timed window chain, as when a filter leaves them out,
    // the ratio is 0 rather than a division by zero.
    double Ratio() const { return window_.first > 0 ? calculator_.first / window_.first : 0; }

private:
    std::pair<double, std::string> window_{0, ""};
    std::pair<double, std::string> calculator_{0, ""};
    std::pair<double, std::string> sums_{0, ""};
};

} // namespace

int main(int argc, char** argv) {
    for (uConv::UnitIndex from = 0; from < uConv::UnitCount; ++from) {
        for (uConv::UnitIndex to = 0; to < uConv::UnitCount; ++to) {
            // Called for its side effect: ConvDone tells whether this pair has a chain, and must
            // be read before another conversion changes it.
            uConv::ConvertValue(from, to, 1);
            if (from == to || !uConv::ConvDone) {
                continue;
            }
            const std::string name = "window/" + std::to_string(from) + "->" + std::to_string(to);
            benchmark::RegisterBenchmark(name.c_str(), WindowChain, from, to);
        }
    }
    uLevelCalc::Settings shaped;
    shaped.Crest = 1.7;
    shaped.GainDb = -20;
    // One pair for each way a conversion can go, with and without a gain.
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"dbu", "dbfs@18"}, {"dbm@75", "dbuv"},  {"vrms", "dbu"},         {"w", "dbm"},
        {"vpp", "dbm@50"},  {"dbu", "vrms"},     {"dbm@50", "vp"},        {"dbm", "mw"},
        {"w@8", "vrms"},    {"vrms@8", "w"},     {"vp", "vpp"},           {"khz@40/6", "dbm@75"},
        {"dbuv@75", "w"},   {"khz@75/12", "vp"}, {"dbfs@24", "khz@40/6"},
    };
    // Each pair is registered twice, first with default settings, then with the shaped ones, whose
    // nonzero gain adds the suffix that keeps the names apart.
    for (const auto& settings : {uLevelCalc::Settings{}, shaped}) {
        for (const auto& [from, to] : pairs) {
            const std::string name =
                std::string("calc/") + from + "->" + to + (settings.GainDb != 0 ? " gain" : "");
            benchmark::RegisterBenchmark(name.c_str(), CalculatorPair,
                                         Prepared(from, to, settings));
        }
    }
    uLevelCalc::Settings z600;
    z600.Impedance = 600;
    for (const bool coherent : {false, true}) {
        // The type std::pair is spelled out because a loop over bare nested braces could not
        // deduce its element type.
        for (const auto& [from, to] : {std::pair{"dbm", "dbm"}, std::pair{"vrms", "dbu"}}) {
            const std::string name =
                std::string("sum/") + from + "->" + to + (coherent ? " coherent" : "");
            benchmark::RegisterBenchmark(name.c_str(), CalculatorSum, Prepared(from, to, z600),
                                         coherent);
        }
    }

    // Initialize takes out the flags it knows, so whatever remains is reported as an error before
    // anything is timed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The bound is inclusive: 80 ns against 40 ns gives 2 and passes, 90 ns gives 2.25 and exits
    // 1. A ratio of 0 passes too.
    return reporter.Ratio() <= 2 ? 0 : 1;
}
