// SPDX-License-Identifier: MIT
// The level calculator. Every unit is a level in dB of its quantity (the square of the RMS voltage,
// or the power) away from the source's; the pair's constants are summed once, exact numbers apart
// from logarithms so that a level that cancels exactly comes out as 0, and each value then costs
// one logarithm, one power of ten or one product in the engine's 106-bit arithmetic, and one
// rounding to a double.
#include "engine/uLevelCalc.h"

#include "engine/uConvFpGuard.h"
#include "engine/uConvReal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace uLevelCalc {

namespace {

using uConv::real::Wide;

// A level that cancels to less than this comes from constants whose logarithms cancel exactly
// (0 dBm in 600 Ω is 0 dBu): the last bits of the logarithms are all that is left of it.
const Wide CancelledLevel = {1.0, 0, -60};

struct KeyName {
    std::string_view Name;
    Key Kind;
};

constexpr std::array<KeyName, 13> CalculatorKeys = {{
    {"vrms", Key::Vrms},
    {"vp", Key::Vp},
    {"vpp", Key::Vpp},
    {"dbv", Key::Dbv},
    {"dbu", Key::Dbu},
    {"dbmv", Key::Dbmv},
    {"dbuv", Key::Dbuv},
    {"dbfs", Key::Dbfs},
    {"khz", Key::Khz},
    {"w", Key::W},
    {"mw", Key::Mw},
    {"dbm", Key::Dbm},
    {"dbw", Key::Dbw},
}};

// The window's units 0 to 14 as calculator units; a parameter in the key (the impedance of
// "w8", the reference of "khz75") leaves no room for an "@".
struct WindowKey {
    std::string_view Name;
    Key Kind;
    double Impedance; // 0: none in the key
    double Deviation; // 0: not a deviation
};

constexpr std::array<WindowKey, 15> WindowKeys = {{
    {"vrms", Key::Vrms, 0, 0},
    {"vpp", Key::Vpp, 0, 0},
    {"vp", Key::Vp, 0, 0},
    {"dbm50", Key::Dbm, 50, 0},
    {"dbm600", Key::Dbm, 600, 0},
    {"dbu", Key::Dbu, 0, 0},
    {"dbv", Key::Dbv, 0, 0},
    {"w4", Key::W, 4, 0},
    {"w8", Key::W, 8, 0},
    {"w50", Key::W, 50, 0},
    {"w600", Key::W, 600, 0},
    {"khz75", Key::Khz, 0, 75},
    {"khz80", Key::Khz, 0, 80},
    {"dbuv50", Key::Dbuv, 50, 0},
    {"dbuv75", Key::Dbuv, 75, 0},
}};

constexpr std::array<std::string_view, 3> RatioKeys = {"dbvoltage", "dbpower", "gain"};

// The window's FM units refer to 12 dBu.
constexpr double WindowDeviationLevel = 12;

bool SameKey(std::string_view text, std::string_view key) {
    return std::ranges::equal(text, key, [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// A window unit's number, 0 to 17, in decimal digits.
std::optional<int> WindowIndex(std::string_view text) {
    int index = -1;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, index);
    if (text.empty() || text[0] == '-' || ec != std::errc() || ptr != end || index < 0 ||
        index > 17) {
        return std::nullopt;
    }
    return index;
}

std::optional<double> Number(std::string_view text, const numtext::NumberFormat& format) {
    return numtext::ParseReal(text, format);
}

VOLTARIS_ENGINE_BODY UnitReading UnguardedReadUnit(std::string_view text,
                                                   const numtext::NumberFormat& format) {
    UnitReading reading;
    const auto at = text.find('@');
    const std::string_view key = text.substr(0, at);
    const bool hasParameter = at != std::string_view::npos;
    const std::string_view parameter = hasParameter ? text.substr(at + 1) : std::string_view();
    if (hasParameter && parameter.find('@') != std::string_view::npos) {
        reading.Problem = UnitProblem::TwoParameters;
        return reading;
    }

    std::optional<WindowKey> window;
    std::optional<Key> kind;
    for (const auto& candidate : CalculatorKeys) {
        if (SameKey(key, candidate.Name)) {
            kind = candidate.Kind;
        }
    }
    if (!kind) {
        const auto index = WindowIndex(key);
        for (std::size_t i = 0; i < WindowKeys.size(); ++i) {
            if (SameKey(key, WindowKeys[i].Name) || index == static_cast<int>(i)) {
                window = WindowKeys[i];
            }
        }
        const bool ratio =
            (index && *index >= 15) ||
            std::ranges::any_of(RatioKeys, [&](auto name) { return SameKey(key, name); });
        if (ratio) {
            reading.Problem = UnitProblem::Ratio;
            return reading;
        }
        if (!window) {
            reading.Problem = UnitProblem::Unknown;
            return reading;
        }
        kind = window->Kind;
    }
    Unit& unit = reading.Value;
    unit.Kind = *kind;
    if (window && (window->Impedance != 0 || window->Deviation != 0)) {
        if (hasParameter) {
            reading.Problem = UnitProblem::ImpedanceInKey;
            return reading;
        }
        if (window->Impedance != 0) {
            unit.Impedance = window->Impedance;
        } else {
            unit.Deviation = window->Deviation;
            unit.Level = WindowDeviationLevel;
        }
        return reading;
    }

    if (unit.Kind == Key::Dbfs) {
        if (!hasParameter) {
            reading.Problem = UnitProblem::MissingLevel;
            return reading;
        }
        const auto level = Number(parameter, format);
        if (!level) {
            reading.Problem = UnitProblem::BadLevel;
            return reading;
        }
        unit.Level = *level;
        return reading;
    }
    if (unit.Kind == Key::Khz) {
        const auto slash = parameter.find('/');
        if (!hasParameter || slash == std::string_view::npos) {
            reading.Problem = UnitProblem::MissingReference;
            return reading;
        }
        const auto deviation = Number(parameter.substr(0, slash), format);
        if (!deviation || !(*deviation > 0)) {
            reading.Problem = UnitProblem::BadDeviation;
            return reading;
        }
        const auto level = Number(parameter.substr(slash + 1), format);
        if (!level) {
            reading.Problem = UnitProblem::BadLevel;
            return reading;
        }
        unit.Deviation = *deviation;
        unit.Level = *level;
        return reading;
    }
    if (hasParameter) {
        const auto impedance = Number(parameter, format);
        if (!impedance || !(*impedance > 0)) {
            reading.Problem = UnitProblem::BadImpedance;
            return reading;
        }
        unit.Impedance = *impedance;
    }
    return reading;
}

// The constants of a pair as they are gathered: exact numbers to add, and bases whose logarithms
// are added with a whole multiplier.
class Terms {
public:
    void Add(double x) { exact_.push_back(x); }
    void Decades(int n) { decades_ += n; }
    void Logarithm(Wide base, int multiplier) {
        for (auto& [b, m] : logarithms_) {
            if (b == base) {
                m += multiplier;
                return;
            }
        }
        logarithms_.emplace_back(base, multiplier);
    }

    Wide Exact() const {
        // Whole decades first, so that 30 dBm in dBW is 30 − 30 and nothing else.
        Wide sum = 10.0 * decades_;
        for (const double x : exact_) {
            sum = sum + x;
        }
        return sum;
    }

    // 10·Σ multiplier·log10(base); nothing when every multiplier comes to 0.
    std::optional<Wide> Logarithmic() const {
        std::optional<Wide> sum;
        for (const auto& [base, multiplier] : logarithms_) {
            if (multiplier != 0) {
                const Wide term = uConv::real::Log10(base) * static_cast<double>(10 * multiplier);
                sum = sum ? *sum + term : term;
            }
        }
        return sum;
    }

private:
    std::vector<double> exact_;
    int decades_ = 0;
    std::vector<std::pair<Wide, int>> logarithms_;
};

const Wide SixTenths = Wide(3.0) / Wide(5.0);

// The square of the peak factor, exact for the three waveforms and for a crest given as a double.
std::pair<Wide, int> CrestSquare(const Settings& settings) {
    if (settings.Crest) {
        return {*settings.Crest, 2};
    }
    switch (settings.Shape) {
    case Waveform::Square:
        return {1.0, 0};
    case Waveform::Triangle:
        return {3.0, 1};
    case Waveform::Sine:
        break;
    }
    return {2.0, 1};
}

// The source's level in dB of its quantity, in terms of the value: its constants.
void SourceTerms(const Unit& unit, const Settings& settings, Terms& terms) {
    const auto [crest, power] = CrestSquare(settings);
    switch (unit.Kind) {
    case Key::Vp:
        terms.Logarithm(crest, -power);
        break;
    case Key::Vpp:
        terms.Logarithm(crest, -power);
        terms.Logarithm(2.0, -2);
        break;
    case Key::Khz:
        terms.Logarithm(SixTenths, 1);
        terms.Add(unit.Level);
        terms.Logarithm(unit.Deviation, -2);
        break;
    case Key::Dbu:
        terms.Logarithm(SixTenths, 1);
        break;
    case Key::Dbmv:
        terms.Decades(-6);
        break;
    case Key::Dbuv:
        terms.Decades(-12);
        break;
    case Key::Dbfs:
        terms.Add(unit.Level);
        terms.Logarithm(SixTenths, 1);
        break;
    case Key::Mw:
    case Key::Dbm:
        terms.Decades(-3);
        break;
    case Key::Vrms:
    case Key::Dbv:
    case Key::W:
    case Key::Dbw:
        break;
    }
}

// The target's value from its level in dB of its quantity: the inverse of SourceTerms.
void TargetTerms(const Unit& unit, const Settings& settings, Terms& terms) {
    const auto [crest, power] = CrestSquare(settings);
    switch (unit.Kind) {
    case Key::Vp:
        terms.Logarithm(crest, power);
        break;
    case Key::Vpp:
        terms.Logarithm(crest, power);
        terms.Logarithm(2.0, 2);
        break;
    case Key::Khz:
        terms.Logarithm(SixTenths, -1);
        terms.Add(-unit.Level);
        terms.Logarithm(unit.Deviation, 2);
        break;
    case Key::Dbu:
        terms.Logarithm(SixTenths, -1);
        break;
    case Key::Dbmv:
        terms.Decades(6);
        break;
    case Key::Dbuv:
        terms.Decades(12);
        break;
    case Key::Dbfs:
        terms.Add(-unit.Level);
        terms.Logarithm(SixTenths, -1);
        break;
    case Key::Mw:
    case Key::Dbm:
        terms.Decades(3);
        break;
    case Key::Vrms:
    case Key::Dbv:
    case Key::W:
    case Key::Dbw:
        break;
    }
}

int PowerOfValue(Key key) {
    if (IsLevel(key)) {
        return 0;
    }
    return QuantityOf(key) == Quantity::Voltage ? 2 : 1;
}

WideNumber Parts(const Wide& w) {
    return {w.Hi, w.Lo, w.Exp};
}

Wide FromParts(const WideNumber& n) {
    return {n.Hi, n.Lo, n.Exp};
}

VOLTARIS_ENGINE_BODY Pair UnguardedPrepare(const Unit& from, const Unit& to,
                                           const Settings& settings) {
    Pair pair;
    pair.From = from.Kind;
    pair.To = to.Kind;
    pair.SourcePower = PowerOfValue(from.Kind);
    pair.TargetRoot = PowerOfValue(to.Kind);

    const auto& z = settings.Impedance;
    if (z && ((from.Impedance && *from.Impedance != *z) || (to.Impedance && *to.Impedance != *z))) {
        pair.Problem = PairProblem::SettingsImpedance;
        return pair;
    }
    const auto fromZ = from.Impedance ? from.Impedance : z;
    const auto toZ = to.Impedance ? to.Impedance : z;

    Terms terms;
    SourceTerms(from, settings, terms);
    // Between a voltage and a power, P = Vrms² / Z with the one impedance given; between two
    // voltages or two powers the quantity itself is kept, whatever the impedances.
    pair.Crossing = QuantityOf(from.Kind) != QuantityOf(to.Kind);
    if (pair.Crossing) {
        if (fromZ && toZ && *fromZ != *toZ) {
            pair.Problem = PairProblem::ImpedancesDiffer;
            return pair;
        }
        if (!fromZ && !toZ) {
            pair.Problem = PairProblem::NeedsImpedance;
            return pair;
        }
        const double impedance = fromZ ? *fromZ : *toZ;
        terms.Logarithm(impedance, QuantityOf(from.Kind) == Quantity::Voltage ? -1 : 1);
    }
    if (settings.GainDb != 0) {
        terms.Add(settings.GainDb);
    }
    TargetTerms(to, settings, terms);

    const Wide exact = terms.Exact();
    const auto logarithmic = terms.Logarithmic();
    pair.Exact = Parts(exact);
    pair.HasLogarithm = logarithmic.has_value();
    const Wide constants = logarithmic ? exact + *logarithmic : exact;
    pair.Logarithmic = Parts(logarithmic.value_or(0.0));
    pair.ConstantHi = uConv::real::ToDouble(constants);
    pair.ConstantLo =
        std::isfinite(pair.ConstantHi) ? uConv::real::ToDouble(constants - pair.ConstantHi) : 0;
    if (pair.SourcePower != 0 && pair.TargetRoot != 0) {
        pair.Factor = Parts(uConv::real::PowerOfTen(constants / Wide(10.0 * pair.TargetRoot)));
    }
    return pair;
}

Result Failure() {
    return {0, true};
}

// A level, rounded; one whose logarithms cancelled to their last bits is 0.
Result LevelResult(const Wide& level, bool throughLogarithms) {
    if (throughLogarithms && uConv::real::Magnitude(level) < CancelledLevel) {
        return {0, false};
    }
    const double value = uConv::real::ToDouble(level);
    if (!std::isfinite(value)) {
        return Failure();
    }
    return {value, false};
}

Result DoubleLevelResult(uConv::real::Double2 level, bool throughLogarithms) {
    if (throughLogarithms && std::fabs(level.Hi) < 0x1p-60) {
        return {0, false};
    }
    const double value = level.Hi + level.Lo;
    if (!std::isfinite(value)) {
        return Failure();
    }
    return {value, false};
}

Result LinearResult(double value, bool negative) {
    if (!std::isfinite(value)) {
        return Failure();
    }
    return {negative ? -value : value, false};
}

// A linear value has a level when it is positive, or a negative voltage whose level is a power's.
bool SourceHasLevel(const Pair& pair, double x) {
    if (x > 0) {
        return true;
    }
    return x < 0 && pair.SourcePower == 2 && QuantityOf(pair.To) == Quantity::Power;
}

Result LinearResult(const Wide& magnitude, bool negative) {
    const double value = uConv::real::ToDouble(magnitude);
    if (!std::isfinite(value)) {
        return Failure();
    }
    return {negative ? -value : value, false};
}

// log10 of a positive value, the small difference from 1 kept near 1.
Wide Log10OfValue(const Wide& x) {
    const Wide y = x - 1.0;
    if (uConv::real::Magnitude(y) < Wide(0.1)) {
        return uConv::real::Log10Of1p(y);
    }
    return uConv::real::Log10(x);
}

// One value of the source unit, given in the wide arithmetic (a sum is one); `exact` when a level
// source holds no logarithm of its own.
Result ConvertWide(const Pair& pair, const Wide& x, bool exact) {
    if (pair.Problem != PairProblem::None) {
        return Failure();
    }
    const bool levelSource = pair.SourcePower == 0;
    const bool levelTarget = pair.TargetRoot == 0;
    const Wide constants = FromParts(pair.Exact) + FromParts(pair.Logarithmic);
    if (levelSource) {
        const Wide level = x + constants;
        if (levelTarget) {
            return LevelResult(level, pair.HasLogarithm || !exact);
        }
        return LinearResult(uConv::real::PowerOfTen(level / Wide(10.0 * pair.TargetRoot)), false);
    }

    // A linear source: its sign decides what it can become.
    const bool voltageSource = pair.SourcePower == 2;
    const bool voltageTarget = QuantityOf(pair.To) == Quantity::Voltage;
    if (x.Hi == 0) {
        return levelTarget ? Failure() : Result{0, false};
    }
    bool negative = false;
    if (x.Hi < 0) {
        if (voltageSource) {
            // A voltage's level fails; its power is the square's.
            if (levelTarget && voltageTarget) {
                return Failure();
            }
            negative = !levelTarget && voltageTarget;
        } else {
            // A negative power has no level and no voltage; as a power it keeps its sign.
            if (levelTarget || voltageTarget) {
                return Failure();
            }
            negative = true;
        }
    }
    const Wide magnitude = uConv::real::Magnitude(x);
    if (levelTarget) {
        const Wide level = Log10OfValue(magnitude) * Wide(10.0 * pair.SourcePower) + constants;
        return LevelResult(level, true);
    }
    const Wide factor = FromParts(pair.Factor);
    if (pair.SourcePower == pair.TargetRoot) {
        return LinearResult(magnitude * factor, negative);
    }
    if (pair.SourcePower == 2) {
        return LinearResult(magnitude * magnitude * factor, negative);
    }
    return LinearResult(uConv::real::SquareRoot(magnitude) * factor, negative);
}

// One value: the same as ConvertWide, in double-double arithmetic where a logarithm or a power of
// ten is taken (the double range holds every level and every such result).
VOLTARIS_ENGINE_BODY Result UnguardedConvert(const Pair& pair, double x) {
    using uConv::real::Double2;
    if (pair.Problem != PairProblem::None) {
        return Failure();
    }
    const bool levelSource = pair.SourcePower == 0;
    const bool levelTarget = pair.TargetRoot == 0;
    if (!levelSource && !levelTarget) {
        return ConvertWide(pair, x, true);
    }
    const Double2 constants = {pair.ConstantHi, pair.ConstantLo};
    if (levelSource) {
        const Double2 level = uConv::real::Add({x, 0}, constants);
        if (levelTarget) {
            return DoubleLevelResult(level, pair.HasLogarithm);
        }
        return LinearResult(uConv::real::PowerOfTenOf(level, 10 * pair.TargetRoot), false);
    }
    if (!SourceHasLevel(pair, x)) {
        return Failure();
    }
    const Double2 level = uConv::real::Add(
        uConv::real::Scale(uConv::real::Log10Of(std::fabs(x)), 10.0 * pair.SourcePower), constants);
    return DoubleLevelResult(level, true);
}

VOLTARIS_ENGINE_BODY Result UnguardedSum(const Pair& pair, std::span<const double> values,
                                         bool coherent) {
    if (pair.Problem != PairProblem::None || values.empty()) {
        return Failure();
    }
    if (pair.SourcePower == 0) {
        // Levels: q·log10 Σ 10^(x / q), the largest level taken out so that nothing overflows.
        const double q = coherent ? 20 : 10;
        const double largest = *std::ranges::max_element(values);
        Wide sum = 0.0;
        for (const double x : values) {
            sum = sum + uConv::real::PowerOfTen((Wide(x) - largest) / Wide(q));
        }
        return ConvertWide(pair, Wide(largest) + uConv::real::Log10(sum) * Wide(q), false);
    }
    Wide total = 0.0;
    if (pair.SourcePower == 2 && !coherent) {
        // Uncorrelated voltages: their powers, the squares, add.
        for (const double x : values) {
            total = total + Wide(x) * Wide(x);
        }
        total = uConv::real::SquareRoot(total);
    } else if (pair.SourcePower == 1 && coherent) {
        // In-phase powers: their voltages, the square roots, add.
        for (const double x : values) {
            if (x < 0) {
                return Failure();
            }
            total = total + uConv::real::SquareRoot(Wide(x));
        }
        total = total * total;
    } else {
        for (const double x : values) {
            total = total + x;
        }
    }
    return ConvertWide(pair, total, false);
}

} // namespace

// The entries of the calculator, each under the guard of the engine's floating-point state.

UnitReading ReadUnit(std::string_view text, const numtext::NumberFormat& format) {
    const uConv::FpGuard guard;
    return UnguardedReadUnit(text, format);
}

Pair Prepare(const Unit& from, const Unit& to, const Settings& settings) {
    const uConv::FpGuard guard;
    return UnguardedPrepare(from, to, settings);
}

Result Convert(const Pair& pair, double x) {
    const uConv::FpGuard guard;
    return UnguardedConvert(pair, x);
}

Result Sum(const Pair& pair, std::span<const double> values, bool coherent) {
    const uConv::FpGuard guard;
    return UnguardedSum(pair, values, coherent);
}

} // namespace uLevelCalc
