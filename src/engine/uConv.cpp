// SPDX-License-Identifier: MIT
// The conversion engine: each step computes in extended precision inside a guarded frame that turns
// any failing operation into ConvError and the step's fixed fallback; the pair table composes them.
#include "engine/uConv.h"

#include "engine/uConvFpGuard.h"
#include "engine/uConvReal.h"

#include <cmath>
#include <cstddef>

namespace uConv {

// Converts a value between audio and radio level units (volts, dBm, dBu, dBV, watts, FM deviation,
// gain) and holds the display names of those units. ConvertValue looks up a chain of steps in
// PairTable by source and target unit and runs it; a public step function runs one step directly,
// under the same kind of floating-point guard. Each step does its arithmetic through a Frame,
// whose Finish rounds to double and reports through the globals ConvDone and ConvError. Steps in a
// chain hand each other plain doubles, so an inner failure reaches the caller through ConvError,
// not through the number.
const std::array<std::string_view, UnitCount> UnitLongNames = {
    "Tension efficace (Veff / Vrms)",
    "Tension crête à crête (Vcac / Vpp)",
    "Tension crête (Vc / Vp)",
    "Puissance (dBm, réf. 1 mW dans 50 ohms)",
    "Puissance (dBm, réf. 1 mW dans 600 ohms)",
    "Décibels (dBu, réf. 775 mV)",
    "Décibels (dBV, réf. 1 V)",
    "Puissance (Watts, dans 4 ohms)",
    "Puissance (Watts, dans 8 ohms)",
    "Puissance (Watts, dans 50 ohms)",
    "Puissance (Watts, dans 600 ohms)",
    "Déviation (KHz, réf. 75 KHz /12 dBu)",
    "Déviation (KHz, réf. 80 KHz /12 dBu)",
    "Niveau (dBuV, 50 ohms)",
    "Niveau (dBuV, 75 ohms)",
    "Rapport (dB, en tension)",
    "Rapport (dB, en puissance)",
    "Gain (rapport)",
};

// Kept in the same unit order as UnitLongNames, because one index has to name the same unit in
// both. An entry left out would still compile and shift the names after it, leaving an empty one
// at the end.
const std::array<std::string_view, UnitCount> UnitShortNames = {
    "Veff (Vrms)",           "Vcac (Vpp)",        "Vc (Vp)",          "dBm (1 mW / 50 ohms)",
    "dBm (1 mW / 600 ohms)", "dBu (réf. 775 mV)", "dBV (réf. 1 V)",   "Watts (4 ohms)",
    "Watts (8 ohms)",        "Watts (50 ohms)",   "Watts (600 ohms)", "KHz (75 KHz / 12 dBu)",
    "KHz (80 KHz / 12 dBu)", "dBuV (50 ohms)",    "dBuV (75 ohms)",   "dB (tension)",
    "dB (puissance)",        "Gain (rapport)",
};

// Finish raises this flag and never lowers it, so a failure in an inner step survives a later step
// that succeeds. UnguardedConvertValue clears it before it runs a chain. It is a plain global
// shared by all conversions, without any lock.
bool ConvError = false;
// Tells that a result was produced, not that it is good: Finish sets it after a failure too. It
// stays false after ConvertValue when the pair has no chain, which separates "cannot convert" from
// "failed while converting".
bool ConvDone = false;

namespace {

using real::OneMilliwatt;
using real::Real;
using real::Sqrt06;
using real::Sqrt2;

// 0 dBm is an ordinary level, so a failed dBm step returns a number far below usual levels instead
// of the default 0.
constexpr double VrmsToDbmFallback = -999.0;

// One evaluation of a step. The operations that can fail record it here and hand back a harmless
// value; Finish turns the record, or a result beyond the double range, into the flags and the
// fallback. Nothing is thrown: the flag is the whole report.
class Frame {
public:
    // Refuses a zero divisor of either sign before dividing. The 0 handed back may feed further
    // operations of the same step, even another Div that fails as well; that does no harm, since
    // the record already condemns the result. A NaN divisor passes here and is caught by Finish.
    Real Div(Real a, Real b) {
        if (b == 0) {
            failed_ = true;
            return 0;
        }
        return a / b;
    }

    // Fails for a negative product or resistance, for example -1 W in 4 ohms, which asks for the
    // root of -4. Zero is accepted and gives 0.
    Real Sqrt(Real a) {
        if (a < 0) {
            failed_ = true;
            return 0;
        }
        return real::SquareRoot(a);
    }

    // Base-10 logarithm refusing anything below 5.0E-324 (zero, negatives and the smallest
    // subnormal double); near 1 it goes through log1p so that the small difference u − 1, exact in
    // extended precision, keeps its digits.
    Real StrictLog10(Real u) {
        if (RefusedByLog(u)) {
            failed_ = true;
            return 0;
        }
        // With u exactly 1 the difference is 0, so the reference level itself comes out as 0 dB.
        const Real y = u - 1;
        if (real::Magnitude(y) < real::NearOne) {
            return real::Log10Of1p(y);
        }
        return real::Log10(u);
    }

    // e^(ln 10 × x ÷ n), failing when it leaves the range of the working format.
    Real PowerOfTen(double x, int n) {
        const Real e = real::TenToThe(x, n);
        // An infinity counts as a failure at this point when x was finite. One that comes from an
        // infinite x is passed on, and Finish rejects it if the result is still not finite.
        if (real::IsInfinite(e) && !std::isinf(x)) {
            failed_ = true;
            return 0;
        }
        return e;
    }

    // 10^(l ÷ 10): by squaring and multiplying when y = l ÷ 10 is an integer of 32-bit magnitude
    // (exact for small y, so that 30 dBm is exactly 1 W), as a reciprocal for a negative one, else
    // e^(y × ln 10), that is e^(ln 10 × l ÷ 10). An integer power beyond the extended range fails
    // even when its reciprocal is wanted.
    Real PowerLevel(double l) {
        // y is an integer exactly when l is a multiple of 10 (fmod is exact), and then l ÷ 10 is
        // exact in a double too.
        constexpr double MaxIntegerPower = 2147483647;
        // The size test comes first and is false for NaN and infinities, which therefore take the
        // exponential path. It also bounds the exponent to 2147483647, which fits an unsigned long
        // even where that type has 32 bits.
        if (std::fabs(l) <= 10 * MaxIntegerPower && std::fmod(l, 10) == 0) {
            const double y = l / 10;
            // The loop works on the magnitude; the sign of y is applied at the end by the
            // reciprocal.
            auto n = static_cast<unsigned long>(std::fabs(y));
            Real power = 1;
            Real base = 10;
            // Reads the exponent bit by bit while base runs through 10, 100, 10000 and so on. For
            // l = 30, n is 3: the low bit makes power 10 and base 100, the next bit makes power
            // 1000, and the loop ends.
            while (n != 0) {
                if ((n & 1U) != 0) {
                    power *= base;
                }
                n >>= 1U;
                // Skips the squaring after the last bit, whose result nothing would use and which
                // could overflow for no purpose.
                if (n != 0) {
                    base *= base;
                }
            }
            // Tested before the reciprocal is taken: 1 divided by infinity would be 0 and would
            // hide the overflow of a very negative level.
            if (real::IsInfinite(power)) {
                failed_ = true;
                return 0;
            }
            return y < 0 ? 1 / power : power;
        }
        return PowerOfTen(l, 10);
    }

    // Rounds an intermediate to a double, as q of VrmsToDbm is; beyond the double range it fails.
    double ToDouble(Real a) {
        // Rounding here narrows the range as well as the precision. A value too large for a double
        // fails although the extended format holds it, while one too small becomes 0 and passes as
        // finite.
        const double d = real::ToDouble(a);
        if (!std::isfinite(d)) {
            failed_ = true;
            return 0;
        }
        return d;
    }

    // The end of every step: the result rounded to a double, or the fallback on any failure.
    double Finish(Real result, double fallback = 0) {
        // Rounds before testing, so that a result which is finite in extended precision but too
        // large for a double is caught. The test also catches a NaN or infinity that came in with
        // the arguments, which the single operations let through.
        double d = real::ToDouble(result);
        if (failed_ || !std::isfinite(d)) {
            // Raised without an else branch that clears it, so that the last step of a chain
            // cannot erase the failure of an earlier one.
            ConvError = true;
            d = fallback;
        }
        // Set on both paths, since a fallback is also a finished step.
        ConvDone = true;
        return d;
    }

private:
    // The comparison is false for NaN, so a NaN is not refused here; it travels through the
    // logarithm to Finish.
    static bool RefusedByLog(Real u) { return u < real::LogFloor; }

    // Goes from false to true and never back within a Frame. A step creates its own Frame for its
    // own arithmetic, so one failure spoils one step's result and is not carried over to the next
    // step's record.
    bool failed_ = false;
};

// e^(ln 10 × l ÷ 20): a voltage ratio from a level in dB.
Real VoltageRatio(Frame& f, double l) {
    // Takes the caller's Frame so that an overflow is recorded there and makes that step's Finish
    // choose the fallback. 20 dB gives a ratio of 10, -20 dB gives 0.1.
    return f.PowerOfTen(l, 20);
}

} // namespace

// The steps themselves, called by the public steps below and by the pair table; inside them
// the floating-point state is the engine's.

namespace {
namespace step {

// Voltage forms of a sine.

double VrmsToVpp(double v) {
    // Peak-to-peak is 2√2 times the RMS value of a sine, so 1 V RMS gives about 2.828 V. Widening
    // v before doubling it keeps the product from overflowing early; Finish decides whether it
    // fits a double.
    Frame f;
    return f.Finish(Sqrt2 * (Real(v) * 2));
}

double VrmsToVp(double v) {
    Frame f;
    return f.Finish(Sqrt2 * Real(v));
}

// The inverse factor: about 2.828 V peak-to-peak gives 1 V RMS. Many chains pass through here
// because the level steps expect an RMS voltage.
double VppToVrms(double v) {
    Frame f;
    return f.Finish(f.Div(v, Sqrt2 * 2));
}

double VppToVp(double v) {
    Frame f;
    return f.Finish(Real(v) / 2);
}

double VpToVrms(double v) {
    Frame f;
    return f.Finish(f.Div(v, Sqrt2));
}

// Doubling a peak above half the largest double leaves the double range, so the step returns 0 and
// raises ConvError. Chains from UnitVp to levels and watts pass through this step and inherit that
// limit.
double VpToVpp(double v) {
    Frame f;
    return f.Finish(Real(v) * 2);
}

// Levels from an RMS voltage.

double VrmsToDbm(double v, double r) {
    Frame f;
    // Widened before squaring: the square of 1E200 is beyond a double but not beyond the extended
    // format.
    const Real vv = Real(v);
    // The power v² ÷ r is rounded to a double on purpose, and this sets the limits of the step. In
    // 50 ohms, 1E200 V gives about 2E398 W and fails here; 1E-200 V rounds to 0 W and fails in the
    // logarithm. Squaring drops the sign, so -1 V gives the same level as 1 V.
    const double q = f.ToDouble(f.Div(vv * vv, r));
    // A zero voltage or a zero resistance makes q 0, which StrictLog10 refuses, so both end as
    // -999 with ConvError raised.
    return f.Finish(10 * f.StrictLog10(f.Div(q, OneMilliwatt)), VrmsToDbmFallback);
}

// 0.775 V is the reference and gives about 0 dBu. Zero and negative voltages are refused by the
// logarithm and return 0, the same number as a valid 0 dBu, so a caller has to look at ConvError
// to tell them apart.
double VrmsToDbu(double v) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(f.Div(v, Sqrt06)));
}

// The reference is 1 V, so no division is needed: 10 V gives 20 dBV and 1 V gives 0.
double VrmsToDbv(double v) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(v));
}

// Voltages from a level.

double DbuToVrms(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * Sqrt06);
}

// Multiplies by the peak-to-peak factor in extended precision within one step, so the result is
// rounded to a double once, unlike a chain of DbuToVrms and VrmsToVpp.
double DbuToVpp(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * (Sqrt06 * (Sqrt2 * 2)));
}

double DbuToVp(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * (Sqrt06 * Sqrt2));
}

// 0 dBV gives 1 V. A very low level, such as -8000 dBV, rounds to 0 V without an error, but a
// following logarithmic step will refuse that zero.
double DbvToVrms(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l));
}

// From V = √(P × r) with P = 10^(l ÷ 10) ÷ 1000 watts, the voltage is 10^(l ÷ 20) × √(r ÷ 1000).
// For 30 dBm in 50 ohms that is 31.62 × 0.2236, about 7.07 V. A negative r fails in the root.
double DbmToVrms(double l, double r) {
    Frame f;
    const Real ratio = VoltageRatio(f, l);
    return f.Finish(ratio * f.Sqrt(Real(r) / 1000));
}

double DbmToVpp(double l, double r) {
    Frame f;
    const Real ratio = VoltageRatio(f, l);
    return f.Finish(ratio * (f.Sqrt(Real(r) / 1000) * (Sqrt2 * 2)));
}

double DbmToVp(double l, double r) {
    Frame f;
    const Real ratio = VoltageRatio(f, l);
    return f.Finish(ratio * (f.Sqrt(Real(r) / 1000) * Sqrt2));
}

// Power.

double VrmsToWatts(double v, double r) {
    Frame f;
    // Power is v² ÷ r: 10 V in 4 ohms gives 25 W, and a resistance of 0 fails in Div.
    const Real vv = Real(v);
    return f.Finish(f.Div(vv * vv, r));
}

double VppToWatts(double v, double r) {
    Frame f;
    // The RMS voltage is computed here instead of by VppToVrms, which would round it to a double
    // before the squaring.
    const Real t = f.Div(v, Sqrt2 * 2);
    return f.Finish(f.Div(t * t, r));
}

// Inverse of VrmsToWatts: 100 W in 4 ohms gives √400 = 20 V. The product p × r is formed in
// extended precision, so a power near the top of the double range still converts, its root being
// far smaller.
double WattsToVrms(double p, double r) {
    Frame f;
    return f.Finish(f.Sqrt(Real(p) * r));
}

double WattsToVpp(double p, double r) {
    Frame f;
    return f.Finish(Sqrt2 * (f.Sqrt(Real(p) * r) * 2));
}

double WattsToVp(double p, double r) {
    Frame f;
    return f.Finish(Sqrt2 * f.Sqrt(Real(p) * r));
}

// The level is relative to 1 mW, hence the division by 1000: 30 dBm gives 1000 ÷ 1000 = 1 W. No
// resistance enters, which is why the dBm rows of the pair table use this step for each watt unit,
// whatever its load.
double DbmToWatts(double l) {
    Frame f;
    return f.Finish(f.PowerLevel(l) / 1000);
}

// FM deviation. Each step asks DbuToVrms for its reference before anything else, so that the
// reference's flags come first.

double VrmsToDeviation(double v, double fRef, double lRef) {
    // No voltage means no deviation, a valid answer. The formula would divide by v and report an
    // error for zero, so this case returns 0 through a Frame of its own, which still sets
    // ConvDone.
    if (v == 0 || v < 0) {
        Frame f;
        return f.Finish(0);
    }
    // Inside this namespace the name means the unguarded step, not the public function of the same
    // name, so the guard is not entered again. With lRef = 12 the reference is about 3.084 V.
    const double ref = DbuToVrms(lRef);
    Frame f;
    // Deviation is proportional to voltage: fRef ÷ (ref ÷ v) equals fRef × v ÷ ref. At the
    // reference voltage the inner ratio is 1 and the result is fRef; at half of it the ratio is 2
    // and 75 kHz becomes 37.5 kHz.
    return f.Finish(f.Div(fRef, f.Div(ref, v)));
}

double VppToDeviation(double v, double fRef, double lRef) {
    // As for an RMS voltage, a zero input is answered before the formula could divide by it.
    if (v == 0) {
        Frame f;
        return f.Finish(0);
    }
    const double ref = DbuToVrms(lRef);
    // Converted to RMS because the reference voltage is an RMS value, and their ratio is
    // meaningful only in the same form.
    const double vrms = VppToVrms(v);
    Frame f;
    return f.Finish(f.Div(fRef, f.Div(ref, vrms)));
}

// 0 dBu is 0.775 V like any other level, so it takes the formula as well: a shortcut to 0 kHz,
// as for 0 V, would turn the most common level into no deviation at all.
double DbuToDeviation(double l, double fRef, double lRef) {
    const double ref = DbuToVrms(lRef);
    const double vrms = DbuToVrms(l);
    Frame f;
    // For 0 dBu against 75 kHz at 12 dBu, ref ÷ vrms is about 3.981 and the result about 18.84
    // kHz; 12 dBu gives 75 kHz.
    return f.Finish(f.Div(fRef, f.Div(ref, vrms)));
}

// Goes through the RMS voltage that the level produces in r ohms, so the same dBm figure gives
// different deviations in 50 and 600 ohms. For 30 dBm in 50 ohms, 75 kHz at 12 dBu, 7.07 V against
// 3.084 V gives about 172 kHz.
double DbmToDeviation(double l, double r, double fRef, double lRef) {
    const double ref = DbuToVrms(lRef);
    const double vrms = DbmToVrms(l, r);
    Frame f;
    return f.Finish(f.Div(fRef, f.Div(ref, vrms)));
}

double DeviationToVrms(double f, double fRef, double lRef) {
    const double ref = DbuToVrms(lRef);
    Frame frame;
    // Inverse of the deviation formula: 37.5 kHz against 75 kHz gives a ratio of 2, so half of the
    // reference voltage. A deviation of 0 has no shortcut here: the inner division fails, and the
    // step returns 0 with ConvError raised.
    return frame.Finish(frame.Div(ref, frame.Div(fRef, f)));
}

// Ratios.

double DbVoltageToGain(double x) {
    // Voltage ratios use a divisor of 20 and power ratios one of 10, so 20 dB is a gain of 10 here
    // but of 100 in DbPowerToGain.
    Frame f;
    return f.Finish(f.PowerOfTen(x, 20));
}

double DbPowerToGain(double x) {
    Frame f;
    return f.Finish(f.PowerOfTen(x, 10));
}

// A gain of 2 gives about 6.02 dB here and about 3.01 dB in GainToDbPower. A gain of 0 or below
// has no logarithm and returns 0 with ConvError raised, whereas a gain of 1 returns 0 as a valid
// level.
double GainToDbVoltage(double x) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(x));
}

double GainToDbPower(double x) {
    Frame f;
    return f.Finish(10 * f.StrictLog10(x));
}

} // namespace step
} // namespace

// The pair table.

namespace {

using Chain = double (*)(double);

// One row of the list from which PairTable is filled. The order of the rows does not matter unless
// a pair is listed twice, in which case the later row replaces the earlier one.
struct PairChain {
    UnitIndex From;
    UnitIndex To;
    // A plain function pointer taking one value: the lambdas capture nothing and write resistances
    // and reference levels into their bodies, which lets them convert to this type and be stored
    // in a constexpr table.
    Chain Convert;
};

// Every pair that converts, innermost step first as written: among units 0 to 12 through the RMS
// voltage (or inside one step), dBm to watts through the power itself, and the three ratio units
// among themselves only.
constexpr PairChain Chains[] = {
    {UnitVrms, UnitVpp, [](double x) { return step::VrmsToVpp(x); }},
    {UnitVrms, UnitVp, [](double x) { return step::VrmsToVp(x); }},
    {UnitVrms, UnitDbm50, [](double x) { return step::VrmsToDbm(x, 50); }},
    {UnitVrms, UnitDbm600, [](double x) { return step::VrmsToDbm(x, 600); }},
    {UnitVrms, UnitDbu, [](double x) { return step::VrmsToDbu(x); }},
    {UnitVrms, UnitDbv, [](double x) { return step::VrmsToDbv(x); }},
    {UnitVrms, UnitW4, [](double x) { return step::VrmsToWatts(x, 4); }},
    {UnitVrms, UnitW8, [](double x) { return step::VrmsToWatts(x, 8); }},
    {UnitVrms, UnitW50, [](double x) { return step::VrmsToWatts(x, 50); }},
    {UnitVrms, UnitW600, [](double x) { return step::VrmsToWatts(x, 600); }},
    {UnitVrms, UnitKhz75, [](double x) { return step::VrmsToDeviation(x, 75, 12); }},
    {UnitVrms, UnitKhz80, [](double x) { return step::VrmsToDeviation(x, 80, 12); }},

    {UnitVpp, UnitVrms, [](double x) { return step::VppToVrms(x); }},
    {UnitVpp, UnitVp, [](double x) { return step::VppToVp(x); }},
    {UnitVpp, UnitDbm50, [](double x) { return step::VrmsToDbm(step::VppToVrms(x), 50); }},
    {UnitVpp, UnitDbm600, [](double x) { return step::VrmsToDbm(step::VppToVrms(x), 600); }},
    {UnitVpp, UnitDbu, [](double x) { return step::VrmsToDbu(step::VppToVrms(x)); }},
    {UnitVpp, UnitDbv, [](double x) { return step::VrmsToDbv(step::VppToVrms(x)); }},
    {UnitVpp, UnitW4, [](double x) { return step::VppToWatts(x, 4); }},
    {UnitVpp, UnitW8, [](double x) { return step::VppToWatts(x, 8); }},
    {UnitVpp, UnitW50, [](double x) { return step::VppToWatts(x, 50); }},
    {UnitVpp, UnitW600, [](double x) { return step::VppToWatts(x, 600); }},
    {UnitVpp, UnitKhz75, [](double x) { return step::VppToDeviation(x, 75, 12); }},
    {UnitVpp, UnitKhz80, [](double x) { return step::VppToDeviation(x, 80, 12); }},

    {UnitVp, UnitVrms, [](double x) { return step::VpToVrms(x); }},
    {UnitVp, UnitVpp, [](double x) { return step::VpToVpp(x); }},
    {UnitVp, UnitDbm50,
     [](double x) { return step::VrmsToDbm(step::VppToVrms(step::VpToVpp(x)), 50); }},
    {UnitVp, UnitDbm600,
     [](double x) { return step::VrmsToDbm(step::VppToVrms(step::VpToVpp(x)), 600); }},
    {UnitVp, UnitDbu, [](double x) { return step::VrmsToDbu(step::VppToVrms(step::VpToVpp(x))); }},
    {UnitVp, UnitDbv, [](double x) { return step::VrmsToDbv(step::VppToVrms(step::VpToVpp(x))); }},
    {UnitVp, UnitW4, [](double x) { return step::VppToWatts(step::VpToVpp(x), 4); }},
    {UnitVp, UnitW8, [](double x) { return step::VppToWatts(step::VpToVpp(x), 8); }},
    {UnitVp, UnitW50, [](double x) { return step::VppToWatts(step::VpToVpp(x), 50); }},
    {UnitVp, UnitW600, [](double x) { return step::VppToWatts(step::VpToVpp(x), 600); }},
    {UnitVp, UnitKhz75, [](double x) { return step::VppToDeviation(step::VpToVpp(x), 75, 12); }},
    {UnitVp, UnitKhz80, [](double x) { return step::VppToDeviation(step::VpToVpp(x), 80, 12); }},

    {UnitDbm50, UnitVrms, [](double x) { return step::DbmToVrms(x, 50); }},
    {UnitDbm50, UnitVpp, [](double x) { return step::DbmToVpp(x, 50); }},
    {UnitDbm50, UnitVp, [](double x) { return step::DbmToVp(x, 50); }},
    {UnitDbm50, UnitDbm600, [](double x) { return step::VrmsToDbm(step::DbmToVrms(x, 50), 600); }},
    {UnitDbm50, UnitDbu, [](double x) { return step::VrmsToDbu(step::DbmToVrms(x, 50)); }},
    {UnitDbm50, UnitDbv, [](double x) { return step::VrmsToDbv(step::DbmToVrms(x, 50)); }},
    {UnitDbm50, UnitW4, [](double x) { return step::DbmToWatts(x); }},
    {UnitDbm50, UnitW8, [](double x) { return step::DbmToWatts(x); }},
    {UnitDbm50, UnitW50, [](double x) { return step::DbmToWatts(x); }},
    {UnitDbm50, UnitW600, [](double x) { return step::DbmToWatts(x); }},
    {UnitDbm50, UnitKhz75, [](double x) { return step::DbmToDeviation(x, 50, 75, 12); }},
    {UnitDbm50, UnitKhz80, [](double x) { return step::DbmToDeviation(x, 50, 80, 12); }},

    {UnitDbm600, UnitVrms, [](double x) { return step::DbmToVrms(x, 600); }},
    {UnitDbm600, UnitVpp, [](double x) { return step::DbmToVpp(x, 600); }},
    {UnitDbm600, UnitVp, [](double x) { return step::DbmToVp(x, 600); }},
    {UnitDbm600, UnitDbm50, [](double x) { return step::VrmsToDbm(step::DbmToVrms(x, 600), 50); }},
    {UnitDbm600, UnitDbu, [](double x) { return step::VrmsToDbu(step::DbmToVrms(x, 600)); }},
    {UnitDbm600, UnitDbv, [](double x) { return step::VrmsToDbv(step::DbmToVrms(x, 600)); }},
    {UnitDbm600, UnitW4, [](double x) { return step::DbmToWatts(x); }},
    {UnitDbm600, UnitW8, [](double x) { return step::DbmToWatts(x); }},
    {UnitDbm600, UnitW50, [](double x) { return step::DbmToWatts(x); }},
    {UnitDbm600, UnitW600, [](double x) { return step::DbmToWatts(x); }},
    {UnitDbm600, UnitKhz75, [](double x) { return step::DbmToDeviation(x, 600, 75, 12); }},
    {UnitDbm600, UnitKhz80, [](double x) { return step::DbmToDeviation(x, 600, 80, 12); }},

    {UnitDbu, UnitVrms, [](double x) { return step::DbuToVrms(x); }},
    {UnitDbu, UnitVpp, [](double x) { return step::DbuToVpp(x); }},
    {UnitDbu, UnitVp, [](double x) { return step::DbuToVp(x); }},
    {UnitDbu, UnitDbm50, [](double x) { return step::VrmsToDbm(step::DbuToVrms(x), 50); }},
    {UnitDbu, UnitDbm600, [](double x) { return step::VrmsToDbm(step::DbuToVrms(x), 600); }},
    {UnitDbu, UnitDbv, [](double x) { return step::VrmsToDbv(step::DbuToVrms(x)); }},
    {UnitDbu, UnitW4, [](double x) { return step::VrmsToWatts(step::DbuToVrms(x), 4); }},
    {UnitDbu, UnitW8, [](double x) { return step::VrmsToWatts(step::DbuToVrms(x), 8); }},
    {UnitDbu, UnitW50, [](double x) { return step::VrmsToWatts(step::DbuToVrms(x), 50); }},
    {UnitDbu, UnitW600, [](double x) { return step::VrmsToWatts(step::DbuToVrms(x), 600); }},
    {UnitDbu, UnitKhz75, [](double x) { return step::DbuToDeviation(x, 75, 12); }},
    {UnitDbu, UnitKhz80, [](double x) { return step::DbuToDeviation(x, 80, 12); }},

    {UnitDbv, UnitVrms, [](double x) { return step::DbvToVrms(x); }},
    {UnitDbv, UnitVpp, [](double x) { return step::VrmsToVpp(step::DbvToVrms(x)); }},
    {UnitDbv, UnitVp, [](double x) { return step::VppToVp(step::VrmsToVpp(step::DbvToVrms(x))); }},
    {UnitDbv, UnitDbm50, [](double x) { return step::VrmsToDbm(step::DbvToVrms(x), 50); }},
    {UnitDbv, UnitDbm600, [](double x) { return step::VrmsToDbm(step::DbvToVrms(x), 600); }},
    {UnitDbv, UnitDbu, [](double x) { return step::VrmsToDbu(step::DbvToVrms(x)); }},
    {UnitDbv, UnitW4, [](double x) { return step::VrmsToWatts(step::DbvToVrms(x), 4); }},
    {UnitDbv, UnitW8, [](double x) { return step::VrmsToWatts(step::DbvToVrms(x), 8); }},
    {UnitDbv, UnitW50, [](double x) { return step::VrmsToWatts(step::DbvToVrms(x), 50); }},
    {UnitDbv, UnitW600, [](double x) { return step::VrmsToWatts(step::DbvToVrms(x), 600); }},
    {UnitDbv, UnitKhz75,
     [](double x) { return step::VrmsToDeviation(step::DbvToVrms(x), 75, 12); }},
    {UnitDbv, UnitKhz80,
     [](double x) { return step::VrmsToDeviation(step::DbvToVrms(x), 80, 12); }},

    {UnitW4, UnitVrms, [](double x) { return step::WattsToVrms(x, 4); }},
    {UnitW4, UnitVpp, [](double x) { return step::WattsToVpp(x, 4); }},
    {UnitW4, UnitVp, [](double x) { return step::WattsToVp(x, 4); }},
    {UnitW4, UnitDbm50, [](double x) { return step::VrmsToDbm(step::WattsToVrms(x, 4), 50); }},
    {UnitW4, UnitDbm600, [](double x) { return step::VrmsToDbm(step::WattsToVrms(x, 4), 600); }},
    {UnitW4, UnitDbu, [](double x) { return step::VrmsToDbu(step::WattsToVrms(x, 4)); }},
    {UnitW4, UnitDbv, [](double x) { return step::VrmsToDbv(step::WattsToVrms(x, 4)); }},
    {UnitW4, UnitW8, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 4), 8); }},
    {UnitW4, UnitW50, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 4), 50); }},
    {UnitW4, UnitW600, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 4), 600); }},
    {UnitW4, UnitKhz75,
     [](double x) { return step::VrmsToDeviation(step::WattsToVrms(x, 4), 75, 12); }},
    {UnitW4, UnitKhz80,
     [](double x) { return step::VrmsToDeviation(step::WattsToVrms(x, 4), 80, 12); }},

    {UnitW8, UnitVrms, [](double x) { return step::WattsToVrms(x, 8); }},
    {UnitW8, UnitVpp, [](double x) { return step::WattsToVpp(x, 8); }},
    {UnitW8, UnitVp, [](double x) { return step::WattsToVp(x, 8); }},
    {UnitW8, UnitDbm50, [](double x) { return step::VrmsToDbm(step::WattsToVrms(x, 8), 50); }},
    {UnitW8, UnitDbm600, [](double x) { return step::VrmsToDbm(step::WattsToVrms(x, 8), 600); }},
    {UnitW8, UnitDbu, [](double x) { return step::VrmsToDbu(step::WattsToVrms(x, 8)); }},
    {UnitW8, UnitDbv, [](double x) { return step::VrmsToDbv(step::WattsToVrms(x, 8)); }},
    {UnitW8, UnitW4, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 8), 4); }},
    {UnitW8, UnitW50, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 8), 50); }},
    {UnitW8, UnitW600, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 8), 600); }},
    {UnitW8, UnitKhz75,
     [](double x) { return step::VrmsToDeviation(step::WattsToVrms(x, 8), 75, 12); }},
    {UnitW8, UnitKhz80,
     [](double x) { return step::VrmsToDeviation(step::WattsToVrms(x, 8), 80, 12); }},

    {UnitW50, UnitVrms, [](double x) { return step::WattsToVrms(x, 50); }},
    {UnitW50, UnitVpp, [](double x) { return step::WattsToVpp(x, 50); }},
    {UnitW50, UnitVp, [](double x) { return step::WattsToVp(x, 50); }},
    {UnitW50, UnitDbm50, [](double x) { return step::VrmsToDbm(step::WattsToVrms(x, 50), 50); }},
    {UnitW50, UnitDbm600, [](double x) { return step::VrmsToDbm(step::WattsToVrms(x, 50), 600); }},
    {UnitW50, UnitDbu, [](double x) { return step::VrmsToDbu(step::WattsToVrms(x, 50)); }},
    {UnitW50, UnitDbv, [](double x) { return step::VrmsToDbv(step::WattsToVrms(x, 50)); }},
    {UnitW50, UnitW4, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 50), 4); }},
    {UnitW50, UnitW8, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 50), 8); }},
    {UnitW50, UnitW600, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 50), 600); }},
    {UnitW50, UnitKhz75,
     [](double x) { return step::VrmsToDeviation(step::WattsToVrms(x, 50), 75, 12); }},
    {UnitW50, UnitKhz80,
     [](double x) { return step::VrmsToDeviation(step::WattsToVrms(x, 50), 80, 12); }},

    {UnitW600, UnitVrms, [](double x) { return step::WattsToVrms(x, 600); }},
    {UnitW600, UnitVpp, [](double x) { return step::WattsToVpp(x, 600); }},
    {UnitW600, UnitVp, [](double x) { return step::WattsToVp(x, 600); }},
    {UnitW600, UnitDbm50, [](double x) { return step::VrmsToDbm(step::WattsToVrms(x, 600), 50); }},
    {UnitW600, UnitDbm600,
     [](double x) { return step::VrmsToDbm(step::WattsToVrms(x, 600), 600); }},
    {UnitW600, UnitDbu, [](double x) { return step::VrmsToDbu(step::WattsToVrms(x, 600)); }},
    {UnitW600, UnitDbv, [](double x) { return step::VrmsToDbv(step::WattsToVrms(x, 600)); }},
    {UnitW600, UnitW4, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 600), 4); }},
    {UnitW600, UnitW8, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 600), 8); }},
    {UnitW600, UnitW50, [](double x) { return step::VrmsToWatts(step::WattsToVrms(x, 600), 50); }},
    {UnitW600, UnitKhz75,
     [](double x) { return step::VrmsToDeviation(step::WattsToVrms(x, 600), 75, 12); }},
    {UnitW600, UnitKhz80,
     [](double x) { return step::VrmsToDeviation(step::WattsToVrms(x, 600), 80, 12); }},

    {UnitKhz75, UnitVrms, [](double x) { return step::DeviationToVrms(x, 75, 12); }},
    {UnitKhz75, UnitVpp,
     [](double x) { return step::VrmsToVpp(step::DeviationToVrms(x, 75, 12)); }},
    {UnitKhz75, UnitVp, [](double x) { return step::VrmsToVp(step::DeviationToVrms(x, 75, 12)); }},
    {UnitKhz75, UnitDbm50,
     [](double x) { return step::VrmsToDbm(step::DeviationToVrms(x, 75, 12), 50); }},
    {UnitKhz75, UnitDbm600,
     [](double x) { return step::VrmsToDbm(step::DeviationToVrms(x, 75, 12), 600); }},
    {UnitKhz75, UnitDbu,
     [](double x) { return step::VrmsToDbu(step::DeviationToVrms(x, 75, 12)); }},
    {UnitKhz75, UnitDbv,
     [](double x) { return step::VrmsToDbv(step::DeviationToVrms(x, 75, 12)); }},
    {UnitKhz75, UnitW4,
     [](double x) { return step::VrmsToWatts(step::DeviationToVrms(x, 75, 12), 4); }},
    {UnitKhz75, UnitW8,
     [](double x) { return step::VrmsToWatts(step::DeviationToVrms(x, 75, 12), 8); }},
    {UnitKhz75, UnitW50,
     [](double x) { return step::VrmsToWatts(step::DeviationToVrms(x, 75, 12), 50); }},
    {UnitKhz75, UnitW600,
     [](double x) { return step::VrmsToWatts(step::DeviationToVrms(x, 75, 12), 600); }},
    {UnitKhz75, UnitKhz80,
     [](double x) { return step::VrmsToDeviation(step::DeviationToVrms(x, 75, 12), 80, 12); }},

    {UnitKhz80, UnitVrms, [](double x) { return step::DeviationToVrms(x, 80, 12); }},
    {UnitKhz80, UnitVpp,
     [](double x) { return step::VrmsToVpp(step::DeviationToVrms(x, 80, 12)); }},
    {UnitKhz80, UnitVp, [](double x) { return step::VrmsToVp(step::DeviationToVrms(x, 80, 12)); }},
    {UnitKhz80, UnitDbm50,
     [](double x) { return step::VrmsToDbm(step::DeviationToVrms(x, 80, 12), 50); }},
    {UnitKhz80, UnitDbm600,
     [](double x) { return step::VrmsToDbm(step::DeviationToVrms(x, 80, 12), 600); }},
    {UnitKhz80, UnitDbu,
     [](double x) { return step::VrmsToDbu(step::DeviationToVrms(x, 80, 12)); }},
    {UnitKhz80, UnitDbv,
     [](double x) { return step::VrmsToDbv(step::DeviationToVrms(x, 80, 12)); }},
    {UnitKhz80, UnitW4,
     [](double x) { return step::VrmsToWatts(step::DeviationToVrms(x, 80, 12), 4); }},
    {UnitKhz80, UnitW8,
     [](double x) { return step::VrmsToWatts(step::DeviationToVrms(x, 80, 12), 8); }},
    {UnitKhz80, UnitW50,
     [](double x) { return step::VrmsToWatts(step::DeviationToVrms(x, 80, 12), 50); }},
    {UnitKhz80, UnitW600,
     [](double x) { return step::VrmsToWatts(step::DeviationToVrms(x, 80, 12), 600); }},
    {UnitKhz80, UnitKhz75,
     [](double x) { return step::VrmsToDeviation(step::DeviationToVrms(x, 80, 12), 75, 12); }},

    {UnitDbVoltage, UnitGain, [](double x) { return step::DbVoltageToGain(x); }},
    {UnitDbPower, UnitGain, [](double x) { return step::DbPowerToGain(x); }},
    {UnitGain, UnitDbVoltage, [](double x) { return step::GainToDbVoltage(x); }},
    {UnitGain, UnitDbPower, [](double x) { return step::GainToDbPower(x); }},
};

// The chains by (from, to); an empty entry converts nothing.
constexpr auto PairTable = [] {
    // The empty braces set each entry to null. UnguardedConvertValue relies on that to recognise a
    // pair without a chain, so the initialiser must stay.
    std::array<std::array<Chain, UnitCount>, UnitCount> table{};
    for (const PairChain& pair : Chains) {
        // Runs while compiling, where an index outside the table is a compile error and not a
        // stray write. The diagonal stays empty because no row converts a unit to itself.
        table[static_cast<std::size_t>(pair.From)][static_cast<std::size_t>(pair.To)] =
            pair.Convert;
    }
    return table;
}();

} // namespace

// The public steps: each one an entry of the engine, under the guard of its floating-point state.

double VrmsToVpp(double v) {
    // The qualified name matters here: unqualified, it would name this public function and not the
    // step to run under the guard.
    return Guarded<step::VrmsToVpp>(v);
}

double VrmsToVp(double v) {
    return Guarded<step::VrmsToVp>(v);
}

double VppToVrms(double v) {
    return Guarded<step::VppToVrms>(v);
}

double VppToVp(double v) {
    return Guarded<step::VppToVp>(v);
}

double VpToVrms(double v) {
    return Guarded<step::VpToVrms>(v);
}

double VpToVpp(double v) {
    return Guarded<step::VpToVpp>(v);
}

// A caller of this step alone has to expect -999, not 0, as the failed result.
double VrmsToDbm(double v, double r) {
    return Guarded<step::VrmsToDbm>(v, r);
}

double VrmsToDbu(double v) {
    return Guarded<step::VrmsToDbu>(v);
}

double VrmsToDbv(double v) {
    return Guarded<step::VrmsToDbv>(v);
}

// The guard belongs to this public entry; the deviation steps that need the same conversion call
// the inner step, being under a guard already.
double DbuToVrms(double l) {
    return Guarded<step::DbuToVrms>(l);
}

double DbuToVpp(double l) {
    return Guarded<step::DbuToVpp>(l);
}

double DbuToVp(double l) {
    return Guarded<step::DbuToVp>(l);
}

double DbvToVrms(double l) {
    return Guarded<step::DbvToVrms>(l);
}

double DbmToVrms(double l, double r) {
    return Guarded<step::DbmToVrms>(l, r);
}

double DbmToVpp(double l, double r) {
    return Guarded<step::DbmToVpp>(l, r);
}

double DbmToVp(double l, double r) {
    return Guarded<step::DbmToVp>(l, r);
}

double VrmsToWatts(double v, double r) {
    return Guarded<step::VrmsToWatts>(v, r);
}

double VppToWatts(double v, double r) {
    return Guarded<step::VppToWatts>(v, r);
}

double WattsToVrms(double p, double r) {
    return Guarded<step::WattsToVrms>(p, r);
}

double WattsToVpp(double p, double r) {
    return Guarded<step::WattsToVpp>(p, r);
}

double WattsToVp(double p, double r) {
    return Guarded<step::WattsToVp>(p, r);
}

double DbmToWatts(double l) {
    return Guarded<step::DbmToWatts>(l);
}

// The arguments after the voltage are the deviation in kHz at the reference and the level in dBu
// where it is reached, 75 and 12 in one of the pair table's uses.
double VrmsToDeviation(double v, double fRef, double lRef) {
    return Guarded<step::VrmsToDeviation>(v, fRef, lRef);
}

double VppToDeviation(double v, double fRef, double lRef) {
    return Guarded<step::VppToDeviation>(v, fRef, lRef);
}

double DbuToDeviation(double l, double fRef, double lRef) {
    return Guarded<step::DbuToDeviation>(l, fRef, lRef);
}

double DbmToDeviation(double l, double r, double fRef, double lRef) {
    return Guarded<step::DbmToDeviation>(l, r, fRef, lRef);
}

// Takes the reference pair in the same order as the opposite direction; a round trip needs the
// same two values in both calls.
double DeviationToVrms(double f, double fRef, double lRef) {
    return Guarded<step::DeviationToVrms>(f, fRef, lRef);
}

double DbVoltageToGain(double x) {
    return Guarded<step::DbVoltageToGain>(x);
}

double DbPowerToGain(double x) {
    return Guarded<step::DbPowerToGain>(x);
}

double GainToDbVoltage(double x) {
    return Guarded<step::GainToDbVoltage>(x);
}

double GainToDbPower(double x) {
    return Guarded<step::GainToDbPower>(x);
}

namespace {

// Three outcomes are told apart by the flags: no conversion (both false, result 0), success
// (ConvDone alone) and failure (both true, with the last step's result, often a fallback).
// Clearing both flags first keeps an earlier call from being mistaken for this one.
VOLTARIS_ENGINE_BODY double UnguardedConvertValue(UnitIndex from, UnitIndex to, double x) {
    ConvDone = false;
    ConvError = false;
    // Comes before the unit check and the table, whose diagonal is empty. The value is returned
    // untouched, without rounding or a test for NaN.
    if (from == to) {
        ConvDone = true;
        return x;
    }
    // Has to precede the lookup, since the table is indexed without a bounds check at run time.
    if (!IsValidUnit(from) || !IsValidUnit(to)) {
        return 0;
    }
    const Chain chain = PairTable[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
    // Valid units of different kinds, such as UnitVrms and UnitGain, have no chain. This is not an
    // error, so ConvError stays false and ConvDone stays false as well.
    if (chain == nullptr) {
        return 0;
    }
    return chain(x);
}

} // namespace

double ConvertValue(UnitIndex from, UnitIndex to, double x) {
    // Constructed before the work and destroyed after the return value is computed, so the guard
    // covers the whole chain at once. That is why the chains call the inner steps and not the
    // public ones.
    const FpGuard guard;
    return UnguardedConvertValue(from, to, x);
}

} // namespace uConv
