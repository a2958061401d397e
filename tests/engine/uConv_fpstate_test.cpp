// SPDX-License-Identifier: MIT
// The engine, the level calculator and the number text give the same bits, the same flags and the
// same texts whatever floating-point state the caller runs in (x87 precision control of 53 or 24
// bits, any rounding mode of the x87 or of SSE, subnormals flushed to zero), and give the caller
// its state back.
#include "engine/numtext.h"
#include "engine/uConv.h"
#include "engine/uLevelCalc.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define VOLTARIS_TEST_X87 1
#if defined(__SSE__)
#define VOLTARIS_TEST_SSE 1
#endif
#endif

namespace {

using uConv::UnitCount;
using uConv::UnitIndex;

// The state a caller can be in, read and set directly: the x87 control word and MXCSR where the
// processor has them, and the C library's rounding mode.
struct FpState {
    std::uint16_t X87 = 0;
    std::uint32_t Mxcsr = 0;
    int Rounding = 0;
};

FpState ReadState() {
    FpState state;
#if defined(VOLTARIS_TEST_X87)
    asm volatile("fnstcw %0" : "=m"(state.X87));
#endif
#if defined(VOLTARIS_TEST_SSE)
    asm volatile("stmxcsr %0" : "=m"(state.Mxcsr));
#endif
    state.Rounding = std::fegetround();
    return state;
}

void WriteState(const FpState& state) {
    std::fesetround(state.Rounding);
#if defined(VOLTARIS_TEST_X87)
    asm volatile("fldcw %0" : : "m"(state.X87) : "memory");
#endif
#if defined(VOLTARIS_TEST_SSE)
    asm volatile("ldmxcsr %0" : : "m"(state.Mxcsr) : "memory");
#endif
}

// The control bits that the cases change; the exception flags come and go with the arithmetic.
constexpr std::uint16_t X87Control = 0x0F3F;
constexpr std::uint32_t SseControl = 0xFFC0;

bool SameControl(const FpState& a, const FpState& b) {
    return (a.X87 & X87Control) == (b.X87 & X87Control) &&
           (a.Mxcsr & SseControl) == (b.Mxcsr & SseControl) && a.Rounding == b.Rounding;
}

// A foreign state: how a caller gets into it from the normal one.
struct ForeignState {
    const char* Name;
    void (*Enter)();
};

#if defined(VOLTARIS_TEST_X87)
void SetX87Bits(std::uint16_t mask, std::uint16_t bits) {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    word = static_cast<std::uint16_t>((word & ~mask) | bits);
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}
#endif
#if defined(VOLTARIS_TEST_SSE)
void SetMxcsrBits(std::uint32_t mask, std::uint32_t bits) {
    std::uint32_t word = 0;
    asm volatile("stmxcsr %0" : "=m"(word));
    word = (word & ~mask) | bits;
    asm volatile("ldmxcsr %0" : : "m"(word) : "memory");
}
#endif

const ForeignState ForeignStates[] = {
#if defined(FE_UPWARD)
    {"fesetround_upward", [] { std::fesetround(FE_UPWARD); }},
#endif
#if defined(FE_DOWNWARD)
    {"fesetround_downward", [] { std::fesetround(FE_DOWNWARD); }},
#endif
#if defined(FE_TOWARDZERO)
    {"fesetround_toward_zero", [] { std::fesetround(FE_TOWARDZERO); }},
#endif
#if defined(VOLTARIS_TEST_X87)
    // What Windows gives a thread it starts itself, and what some libraries set.
    {"x87_53_bits", [] { SetX87Bits(0x0300, 0x0200); }},
    {"x87_24_bits", [] { SetX87Bits(0x0300, 0x0000); }},
    {"x87_53_bits_upward", [] { SetX87Bits(0x0F00, 0x0A00); }},
    {"x87_64_bits_downward", [] { SetX87Bits(0x0C00, 0x0400); }},
    {"x87_24_bits_toward_zero", [] { SetX87Bits(0x0F00, 0x0C00); }},
#endif
#if defined(VOLTARIS_TEST_SSE)
    {"mxcsr_upward", [] { SetMxcsrBits(0x6000, 0x4000); }},
    {"mxcsr_downward", [] { SetMxcsrBits(0x6000, 0x2000); }},
    {"mxcsr_toward_zero", [] { SetMxcsrBits(0x6000, 0x6000); }},
    // A fast-math program: subnormals flushed to zero and read as zero.
    {"mxcsr_flush_to_zero", [] { SetMxcsrBits(0x8040, 0x8040); }},
#endif
};

// Sources over the whole range of every unit: a geometric sweep of both signs, levels in dB,
// and the edges (subnormals, overflow of the exponentials, the logarithm's floor).
std::vector<double> Sources() {
    std::vector<double> values = {0,       -0.0,     5e-324,   1e-323, 2.2250738585072014e-308,
                                  1e-161,  2e-161,   1,        0.1,    0.7745966692414834,
                                  20,      120,      12,       30,     75,
                                  80,      6167,     6168,     3112.5, 3113,
                                  -6470,   -6460,    1e154,    1e155,  8.98846567431158e307,
                                  1.7e308, -1.7e308, 0.999999, 1.00001};
    for (int i = -300; i <= 300; i += 3) {
        const double magnitude = std::pow(10.0, i / 10.0) * 1.2345;
        values.push_back(magnitude);
        values.push_back(-magnitude);
    }
    for (double level = -200; level <= 200; level += 0.7) {
        values.push_back(level);
    }
    return values;
}

struct Result {
    std::uint64_t Bits = 0;
    bool Done = false;
    bool Error = false;
    bool operator==(const Result&) const = default;
};

// Every pair on every source, the flags with each result.
std::vector<Result> ConvertAll(const std::vector<double>& sources) {
    std::vector<Result> results;
    results.reserve(sources.size() * UnitCount * UnitCount);
    for (UnitIndex from = 0; from < UnitCount; ++from) {
        for (UnitIndex to = 0; to < UnitCount; ++to) {
            for (const double x : sources) {
                const double y = uConv::ConvertValue(from, to, x);
                results.push_back(
                    {std::bit_cast<std::uint64_t>(y), uConv::ConvDone, uConv::ConvError});
            }
        }
    }
    return results;
}

// The steps called directly, each an entry of the engine too.
std::vector<std::uint64_t> CallSteps(const std::vector<double>& sources) {
    std::vector<std::uint64_t> bits;
    for (const double x : sources) {
        for (const double y : {uConv::DbvToVrms(x), uConv::DbuToVrms(x), uConv::VrmsToDbm(x, 50),
                               uConv::VrmsToDbu(x), uConv::DbmToWatts(x), uConv::WattsToVpp(x, 8),
                               uConv::VppToWatts(x, 4), uConv::DbmToDeviation(x, 50, 75, 12),
                               uConv::DbPowerToGain(x), uConv::GainToDbPower(x)}) {
            bits.push_back(std::bit_cast<std::uint64_t>(y));
        }
    }
    return bits;
}

// The level calculator's entries: units read, pairs prepared (crossing impedances, a waveform, a
// gain), values converted and summed.
std::vector<std::uint64_t> Calculate(const std::vector<double>& sources) {
    struct Case {
        const char* From;
        const char* To;
        uLevelCalc::Settings Settings;
    };
    uLevelCalc::Settings triangle;
    triangle.Shape = uLevelCalc::Waveform::Triangle;
    triangle.GainDb = 3.5;
    uLevelCalc::Settings load;
    load.Impedance = 75;
    const Case cases[] = {
        {"dbm@75", "vrms", {}}, {"dbu", "dbuv@75", {}},    {"vpp", "dbm", load},
        {"w@8", "dbfs@18", {}}, {"khz@75/12", "dbmv", {}}, {"vp", "dbw@600", triangle},
    };
    std::vector<std::uint64_t> bits;
    for (const auto& c : cases) {
        const auto from = uLevelCalc::ReadUnit(c.From, {});
        const auto to = uLevelCalc::ReadUnit(c.To, {});
        bits.push_back(static_cast<std::uint64_t>(from.Problem) * 16 +
                       static_cast<std::uint64_t>(to.Problem));
        const auto pair = uLevelCalc::Prepare(from.Value, to.Value, c.Settings);
        for (const double x : sources) {
            const auto result = uLevelCalc::Convert(pair, x);
            bits.push_back(std::bit_cast<std::uint64_t>(result.Value) ^ (result.Failed ? 1 : 0));
        }
        for (const bool coherent : {false, true}) {
            const auto sum = uLevelCalc::Sum(pair, sources, coherent);
            bits.push_back(std::bit_cast<std::uint64_t>(sum.Value) ^ (sum.Failed ? 1 : 0));
        }
    }
    return bits;
}

// The number text of results, and those texts read back.
std::vector<std::string> Texts(const std::vector<double>& sources) {
    numtext::NumberFormat comma;
    comma.DecimalSeparator = U',';
    std::vector<std::string> texts;
    for (const double x : sources) {
        for (const double y : {x, uConv::ConvertValue(uConv::UnitDbu, uConv::UnitVrms, x)}) {
            texts.push_back(numtext::FormatGeneral(y, comma));
            texts.push_back(numtext::FormatFixed(y, 7, comma));
            const auto back = numtext::ParseReal(texts.back(), comma);
            texts.push_back(back ? numtext::FormatGeneral(*back, {}) : "(none)");
        }
    }
    for (const char* text :
         {"0.1", "0.3", "1e-300", "7e22", "123456.789", "2.2250738585072011e-308",
          "4.9406564584124654e-324", "1.7976931348623157e308", "0.7745966692"}) {
        const auto value = numtext::ParseReal(text, {});
        texts.push_back(value ? std::to_string(std::bit_cast<std::uint64_t>(*value)) : "(none)");
    }
    return texts;
}

// What the engine computes in the state a C program starts in, once.
struct Reference {
    std::vector<double> Sources_ = Sources();
    std::vector<Result> Results = ConvertAll(Sources_);
    std::vector<std::uint64_t> Steps = CallSteps(Sources_);
    std::vector<std::uint64_t> Calculator = Calculate(Sources_);
    std::vector<std::string> Texts_ = Texts(Sources_);
};

const Reference& NormalState() {
    static const Reference reference;
    return reference;
}

class EngineInForeignState : public ::testing::TestWithParam<ForeignState> {};

TEST_P(EngineInForeignState, SameBitsFlagsAndTextsAsInTheNormalState) {
    const Reference& normal = NormalState();
    const FpState saved = ReadState();

    // Nothing but the engine runs in the foreign state: the checks come after.
    GetParam().Enter();
    const FpState foreign = ReadState();
    const auto results = ConvertAll(normal.Sources_);
    const auto steps = CallSteps(normal.Sources_);
    const auto calculator = Calculate(normal.Sources_);
    const auto texts = Texts(normal.Sources_);
    const FpState after = ReadState();
    const double watts = uConv::ConvertValue(uConv::UnitDbv, uConv::UnitW8, 20);
    const double volts = uConv::ConvertValue(uConv::UnitDbu, uConv::UnitVrms, 120);
    WriteState(saved);

    ASSERT_FALSE(SameControl(foreign, saved)) << "the case changed nothing";
    EXPECT_TRUE(SameControl(after, foreign)) << "the caller's state was not given back";

    // The reproductions: 20 dBV into 8 ohms, 120 dBu in volts.
    EXPECT_EQ(watts, 12.5);
    EXPECT_NEAR(volts, 774596.6692, 1e-4);

    std::size_t differing = 0;
    std::ostringstream first;
    first.precision(17);
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i] == normal.Results[i]) {
            continue;
        }
        if (++differing <= 5) {
            const std::size_t n = normal.Sources_.size();
            const std::size_t pair = i / n;
            first << "\n  ConvertValue(" << pair / UnitCount << ", " << pair % UnitCount << ", "
                  << normal.Sources_[i % n] << ") = " << std::bit_cast<double>(results[i].Bits)
                  << " instead of " << std::bit_cast<double>(normal.Results[i].Bits);
        }
    }
    EXPECT_EQ(differing, 0u) << "of " << results.size() << " conversions" << first.str();
    EXPECT_EQ(steps, normal.Steps);
    EXPECT_EQ(calculator, normal.Calculator);
    EXPECT_EQ(texts, normal.Texts_);
}

INSTANTIATE_TEST_SUITE_P(States, EngineInForeignState, ::testing::ValuesIn(ForeignStates),
                         [](const auto& info) { return std::string(info.param.Name); });

// In the normal state the guard changes nothing either: the results are those of a run without
// any foreign state before it (a guard that left something behind would show here).
TEST(EngineInNormalState, LeavesTheStateAsItFoundIt) {
    const FpState before = ReadState();
    const Reference& normal = NormalState();
    EXPECT_EQ(ConvertAll(normal.Sources_), normal.Results);
    EXPECT_TRUE(SameControl(ReadState(), before));
    EXPECT_EQ(uConv::ConvertValue(uConv::UnitDbv, uConv::UnitW8, 20), 12.5);
}

} // namespace
