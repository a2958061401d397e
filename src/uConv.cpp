// SPDX-License-Identifier: MIT
// The conversion engine: each step computes in extended precision inside a guarded frame that turns
// any failing operation into ConvError and the step's fixed fallback; the pair table composes them.
#include "uConv.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace uConv {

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

const std::array<std::string_view, UnitCount> UnitShortNames = {
    "Veff (Vrms)",           "Vcac (Vpp)",        "Vc (Vp)",          "dBm (1 mW / 50 ohms)",
    "dBm (1 mW / 600 ohms)", "dBu (réf. 775 mV)", "dBV (réf. 1 V)",   "Watts (4 ohms)",
    "Watts (8 ohms)",        "Watts (50 ohms)",   "Watts (600 ohms)", "KHz (75 KHz / 12 dBu)",
    "KHz (80 KHz / 12 dBu)", "dBuV (50 ohms)",    "dBuV (75 ohms)",   "dB (tension)",
    "dB (puissance)",        "Gain (rapport)",
};

bool ConvError = false;
bool ConvDone = false;

namespace {

// The arithmetic type of the steps: the 80-bit extended format where long double is wider than a
// double (x86-64), else double.
constexpr bool HasExtended = LDBL_MANT_DIG > DBL_MANT_DIG;
using Real = std::conditional_t<HasExtended, long double, double>;

const Real Sqrt2 = std::sqrt(Real(2));
// The dBu reference voltage: the root of the extended value nearest to 0.6, not the nearest
// extended value to the root.
const Real Sqrt06 = std::sqrt(Real(0.6L));
const Real Ln10 = std::log(Real(10));
const Real Log10E = Real(1) / Ln10;
constexpr Real OneMilliwatt = Real(0.001L);
constexpr Real NearOne = Real(0.1L);

constexpr double VrmsToDbmFallback = -999.0;

// The 80-bit format laid out as on x86: 64-bit significand with its leading bit, then sign and
// exponent.
constexpr bool X87Layout = HasExtended && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 &&
                           std::endian::native == std::endian::little;

// 2^m for a normal exponent m, written straight into the 80-bit format.
long double X87PowerOfTwo(std::int64_t m) {
    const std::uint64_t significand = std::uint64_t{1} << 63U;
    const auto exponent = static_cast<std::uint16_t>(m + 16383);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &exponent, sizeof exponent);
    long double power = 0;
    std::memcpy(&power, bytes, sizeof power);
    return power;
}

// e^(hi + lo) in the 80-bit format, lo carrying the bits of the argument that hi has no room for,
// within 2.2 units of its last place over the double range (3.7 beyond it): a = (32k + j) ln2/32 +
// r with |r| <= ln2/64, e^a = 2^k × 2^(j/32) × e^r, e^r from its Taylor series to r^7. The
// library's extended exponential goes through the x87's slow f2xm1 and costs four times as much; a
// conversion pays for up to three exponentials.
long double X87Exp(long double hi, long double lo) {
    if (!(std::fabs(hi) < 11400)) {
        return std::exp(hi + lo); // not-a-number, infinities, certain overflow or underflow
    }
    constexpr long double ThirtyTwoOverLn2 = 0xb8aa3b295c17f0bcp-58L;
    // ln2/32 in two parts, the first short enough for k × Ln2Hi to be exact.
    constexpr long double Ln2Hi = 0xb17217f7d2p-45L;
    constexpr long double Ln2Lo = -0xc21950d871319ff0p-111L;
    // 2^(j/32), j = 0..31, rounded to the format.
    static constexpr long double TwoToJOver32[32] = {
        0x8000000000000000p-63L, 0x82cd8698ac2ba1d7p-63L, 0x85aac367cc487b15p-63L,
        0x88980e8092da8527p-63L, 0x8b95c1e3ea8bd6e7p-63L, 0x8ea4398b45cd53c0p-63L,
        0x91c3d373ab11c336p-63L, 0x94f4efa8fef70961p-63L, 0x9837f0518db8a96fp-63L,
        0x9b8d39b9d54e5539p-63L, 0x9ef5326091a111aep-63L, 0xa27043030c496819p-63L,
        0xa5fed6a9b15138eap-63L, 0xa9a15ab4ea7c0ef8p-63L, 0xad583eea42a14ac6p-63L,
        0xb123f581d2ac2590p-63L, 0xb504f333f9de6484p-63L, 0xb8fbaf4762fb9ee9p-63L,
        0xbd08a39f580c36bfp-63L, 0xc12c4cca66709456p-63L, 0xc5672a115506daddp-63L,
        0xc9b9bd866e2f27a3p-63L, 0xce248c151f8480e4p-63L, 0xd2a81d91f12ae45ap-63L,
        0xd744fccad69d6af4p-63L, 0xdbfbb797daf23755p-63L, 0xe0ccdeec2a94e111p-63L,
        0xe5b906e77c8348a8p-63L, 0xeac0c6e7dd24392fp-63L, 0xefe4b99bdcdaf5cbp-63L,
        0xf5257d152486cc2cp-63L, 0xfa83b2db722a033ap-63L,
    };
    // Adding 1.5 × 2^63 rounds to the nearest integer in a 64-bit significand, whose low bits then
    // hold it: the significand is 0xC000000000000000 + (32k + j).
    constexpr long double RoundingShift = 0x3p62L;
    const long double shifted = (hi + lo) * ThirtyTwoOverLn2 + RoundingShift;
    const long double kj = shifted - RoundingShift;
    std::uint64_t significand = 0;
    std::memcpy(&significand, &shifted, sizeof significand);
    const auto index = static_cast<std::int64_t>(significand - 0xC000000000000000ULL);
    // hi − k × Ln2Hi is exact: the two are within a factor of two of each other.
    const long double r = ((hi - kj * Ln2Hi) + lo) - kj * Ln2Lo;
    const long double er =
        1 +
        r * (1 +
             r * (1.0L / 2 +
                  r * (1.0L / 6 +
                       r * (1.0L / 24 + r * (1.0L / 120 + r * (1.0L / 720 + r * (1.0L / 5040)))))));
    const long double mantissa = TwoToJOver32[index & 31] * er;
    const std::int64_t k =
        index >> 5; // floor: the shift of a negative value is arithmetic in C++20
    if (k < -16382 || k > 16383) {
        return std::ldexp(mantissa, static_cast<int>(k)); // a subnormal or overflowing result
    }
    return mantissa * X87PowerOfTwo(k);
}

// e^(ln 10 × x ÷ n), the ratio of a level x in dB of voltage (n = 20) or of power (n = 10). In
// the 80-bit format ln 10 ÷ n is held in two parts, the first of 11 bits, so that x × the first
// part is exact and the argument keeps the 75 bits that an exponential of up to ±709 needs to be
// right to its last bit once rounded to a double.
Real TenToThe(double x, int n) {
    if constexpr (X87Layout) {
        constexpr long double Ln10Over20Hi = 0x75ep-14L;
        constexpr long double Ln10Over20Lo = 0x8e2fc44411357dd5p-79L;
        const long double xl = x;
        if (n == 20) {
            return X87Exp(xl * Ln10Over20Hi, xl * Ln10Over20Lo);
        }
        return X87Exp(xl * (2 * Ln10Over20Hi), xl * (2 * Ln10Over20Lo));
    } else {
        return std::exp(Ln10 * x / n);
    }
}

// Natural logarithm in the 80-bit format for a positive u, within 8 units of its last place (the
// worst just below 0.9, where e ln2 and ln m nearly cancel; about one elsewhere): u = 2^e × m, m in
// [1, 2) taken from the bits, F the middle of m's 64th of the octave, and ln u = e ln2 + ln F + 2
// atanh((m − F) / (m + F)). The library's extended logarithms cost three times as much.
long double X87Log(long double u) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &u, sizeof u);
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
    if (signAndExponent == 0 || signAndExponent >= 0x7fff || (significand >> 63U) == 0) {
        return std::log(u); // zero, negatives, subnormals, infinities, not-a-number
    }
    // ln2 in two parts, the first short enough for e × Ln2Hi to be exact.
    constexpr long double Ln2Hi = 0xb17217f7d2p-40L;
    constexpr long double Ln2Lo = -0xc21950d871319ff0p-106L;
    // ln(1 + (2j + 1)/128), j = 0..63, rounded to the format.
    static constexpr long double LnF[64] = {
        0xff015358833c47e2p-71L, 0xbdc8d83ead88d549p-69L, 0x9cf43dcff5eafd48p-68L,
        0xda16eb88cb8df614p-68L, 0x8b29b7751bd70743p-67L, 0xa8d839f830c1fb49p-67L,
        0xc61a2eb18cd907adp-67L, 0xe2f2a47ade3a18afp-67L, 0xff64898edf55d551p-67L,
        0x8db956a97b3d0148p-66L, 0x9b8fe100f47ba1dep-66L, 0xa9372f1d0da1bd17p-66L,
        0xb6b07f38ce90e46bp-66L, 0xc3fd032906488481p-66L, 0xd11de0ff15ab18cap-66L,
        0xde1433a16c66b150p-66L, 0xeae10b5a7ddc8addp-66L, 0xf7856e5ee2c9b291p-66L,
        0x82012ca5a68206d7p-65L, 0x882c5fcd7256a8c5p-65L, 0x8e44c60b4ccfd7dep-65L,
        0x944ad09ef4351af6p-65L, 0x9a3eecd4c3eaa6b2p-65L, 0xa0218434353f1de8p-65L,
        0xa5f2fcabbbc506dap-65L, 0xabb3b8ba2ad362a5p-65L, 0xb1641795ce3ca97bp-65L,
        0xb70475515d0f1c61p-65L, 0xbc952afeea3d13e1p-65L, 0xc2168ed0f458ba4ap-65L,
        0xc788f439b3163bf1p-65L, 0xccecac08bf04565dp-65L, 0xd24204872dd85160p-65L,
        0xd78949923bc3588ap-65L, 0xdcc2c4b49887daccp-65L, 0xe1eebd3e6d6a6b9ep-65L,
        0xe70d785c2f9f5bdcp-65L, 0xec1f392c5179f283p-65L, 0xf12440d3e36130e6p-65L,
        0xf61cce92346600bbp-65L, 0xfb091fd38145630ap-65L, 0xffe97042bfa4c2adp-65L,
        0x825efced49369330p-64L, 0x84c37a7ab9a905c9p-64L, 0x87224c2e8e645fb7p-64L,
        0x897b8cac9f7de298p-64L, 0x8bcf55dec4cd05fep-64L, 0x8e1dc0fb89e125e5p-64L,
        0x9066e68c955b6c9bp-64L, 0x92aade74c7be59e0p-64L, 0x94e9bff615845643p-64L,
        0x9723a1b720134203p-64L, 0x995899c890eb8990p-64L, 0x9b88bdaa3a3dae2fp-64L,
        0x9db4224fffe1157cp-64L, 0x9fdadc268b7a12dap-64L, 0xa1fcff17ce733bd4p-64L,
        0xa41a9e8f5446fb9fp-64L, 0xa633cd7e6771cd8bp-64L, 0xa8489e600b435a5ep-64L,
        0xaa59233ccca4bd49p-64L, 0xac656dae6bcc4985p-64L, 0xae6d8ee360bb2468p-64L,
        0xb07197a23c46c654p-64L,
    };
    const std::uint16_t unitExponent = 16383;
    std::memcpy(bytes + sizeof significand, &unitExponent, sizeof unitExponent);
    long double m = 0;
    std::memcpy(&m, bytes, sizeof m);
    const auto j = static_cast<unsigned>(significand >> 57U) & 63U;
    const long double f = 1 + static_cast<long double>(2 * j + 1) / 128;
    const long double s = (m - f) / (m + f);
    const long double s2 = s * s;
    const long double atanhTail = s2 * (1.0L / 3 + s2 * (1.0L / 5 + s2 * (1.0L / 7 + s2 / 9)));
    const auto e = static_cast<long double>(static_cast<int>(signAndExponent) - 16383);
    return e * Ln2Hi + (LnF[j] + (e * Ln2Lo + (2 * s + 2 * s * atanhTail)));
}

// ln(1 + y) for |y| < 0.1 as 2 atanh(y / (2 + y)), which keeps the relative accuracy of the
// smallest y.
long double X87Log1p(long double y) {
    const long double s = y / (2 + y);
    const long double s2 = s * s;
    const long double tail =
        s2 * (1.0L / 3 +
              s2 * (1.0L / 5 +
                    s2 * (1.0L / 7 +
                          s2 * (1.0L / 9 + s2 * (1.0L / 11 +
                                                 s2 * (1.0L / 13 + s2 * (1.0L / 15 + s2 / 17)))))));
    return 2 * s + 2 * s * tail;
}

// Base-10 logarithms of a positive u, and of 1 + y for a small y.
Real Log10(Real u) {
    if constexpr (X87Layout) {
        return X87Log(u) * Log10E;
    } else {
        return std::log10(u);
    }
}

Real Log10Of1p(Real y) {
    if constexpr (X87Layout) {
        return X87Log1p(y) * Log10E;
    } else {
        return std::log1p(y) * Log10E;
    }
}

// One evaluation of a step. The operations that can fail record it here and hand back a harmless
// value; Finish turns the record, or a result beyond the double range, into the flags and the
// fallback. Nothing is thrown: the flag is the whole report.
class Frame {
public:
    Real Div(Real a, Real b) {
        if (b == 0) {
            failed_ = true;
            return 0;
        }
        return a / b;
    }

    Real Sqrt(Real a) {
        if (a < 0) {
            failed_ = true;
            return 0;
        }
        return std::sqrt(a);
    }

    // Base-10 logarithm refusing anything below 5.0E-324 (zero, negatives and the smallest
    // subnormal double); near 1 it goes through log1p so that the small difference u − 1, exact in
    // extended precision, keeps its digits.
    Real StrictLog10(Real u) {
        if (RefusedByLog(u)) {
            failed_ = true;
            return 0;
        }
        const Real y = u - 1;
        if (std::fabs(y) < NearOne) {
            return Log10Of1p(y);
        }
        return Log10(u);
    }

    // e^(ln 10 × x ÷ n), failing when it leaves the range of the working format.
    Real PowerOfTen(double x, int n) {
        const Real e = TenToThe(x, n);
        if (std::isinf(e) && !std::isinf(x)) {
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
        const Real y = Real(l) / 10;
        constexpr Real MaxIntegerPower = 2147483647;
        if (std::fabs(y) <= MaxIntegerPower && y == std::trunc(y)) {
            auto n = static_cast<unsigned long>(std::fabs(y));
            Real power = 1;
            Real base = 10;
            while (n != 0) {
                if ((n & 1U) != 0) {
                    power *= base;
                }
                n >>= 1U;
                if (n != 0) {
                    base *= base;
                }
            }
            if (std::isinf(power)) {
                failed_ = true;
                return 0;
            }
            return y < 0 ? 1 / power : power;
        }
        return PowerOfTen(l, 10);
    }

    // Rounds an intermediate to a double, as q of VrmsToDbm is; beyond the double range it fails.
    double ToDouble(Real a) {
        const auto d = static_cast<double>(a);
        if (!std::isfinite(d)) {
            failed_ = true;
            return 0;
        }
        return d;
    }

    // The end of every step: the result rounded to a double, or the fallback on any failure.
    double Finish(Real result, double fallback = 0) {
        auto d = static_cast<double>(result);
        if (failed_ || !std::isfinite(d)) {
            ConvError = true;
            d = fallback;
        }
        ConvDone = true;
        return d;
    }

private:
    static bool RefusedByLog(Real u) {
        if constexpr (HasExtended) {
            return u < 5.0E-324L;
        } else {
            // In double precision the nearest value to 5.0E-324 is the smallest subnormal itself.
            return u <= std::numeric_limits<double>::denorm_min();
        }
    }

    bool failed_ = false;
};

// e^(ln 10 × l ÷ 20): a voltage ratio from a level in dB.
Real VoltageRatio(Frame& f, double l) {
    return f.PowerOfTen(l, 20);
}

} // namespace

// Voltage forms of a sine.

double VrmsToVpp(double v) {
    Frame f;
    return f.Finish(Sqrt2 * (Real(v) * 2));
}

double VrmsToVp(double v) {
    Frame f;
    return f.Finish(Sqrt2 * Real(v));
}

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

double VpToVpp(double v) {
    Frame f;
    return f.Finish(Real(v) * 2);
}

// Levels from an RMS voltage.

double VrmsToDbm(double v, double r) {
    Frame f;
    const Real vv = Real(v);
    const double q = f.ToDouble(f.Div(vv * vv, r));
    return f.Finish(10 * f.StrictLog10(f.Div(q, OneMilliwatt)), VrmsToDbmFallback);
}

double VrmsToDbu(double v) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(f.Div(v, Sqrt06)));
}

double VrmsToDbv(double v) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(v));
}

// Voltages from a level.

double DbuToVrms(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * Sqrt06);
}

double DbuToVpp(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * (Sqrt06 * (Sqrt2 * 2)));
}

double DbuToVp(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * (Sqrt06 * Sqrt2));
}

double DbvToVrms(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l));
}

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
    const Real vv = Real(v);
    return f.Finish(f.Div(vv * vv, r));
}

double VppToWatts(double v, double r) {
    Frame f;
    const Real t = f.Div(v, Sqrt2 * 2);
    return f.Finish(f.Div(t * t, r));
}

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

double DbmToWatts(double l) {
    Frame f;
    return f.Finish(f.PowerLevel(l) / 1000);
}

// FM deviation. Each step asks DbuToVrms for its reference before anything else, so that the
// reference's flags come first.

double VrmsToDeviation(double v, double fRef, double lRef) {
    if (v == 0 || v < 0) {
        Frame f;
        return f.Finish(0);
    }
    const double ref = DbuToVrms(lRef);
    Frame f;
    return f.Finish(f.Div(fRef, f.Div(ref, v)));
}

double VppToDeviation(double v, double fRef, double lRef) {
    if (v == 0) {
        Frame f;
        return f.Finish(0);
    }
    const double ref = DbuToVrms(lRef);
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
    return f.Finish(f.Div(fRef, f.Div(ref, vrms)));
}

double DbmToDeviation(double l, double r, double fRef, double lRef) {
    const double ref = DbuToVrms(lRef);
    const double vrms = DbmToVrms(l, r);
    Frame f;
    return f.Finish(f.Div(fRef, f.Div(ref, vrms)));
}

double DeviationToVrms(double f, double fRef, double lRef) {
    const double ref = DbuToVrms(lRef);
    Frame frame;
    return frame.Finish(frame.Div(ref, frame.Div(fRef, f)));
}

// Ratios.

double DbVoltageToGain(double x) {
    Frame f;
    return f.Finish(f.PowerOfTen(x, 20));
}

double DbPowerToGain(double x) {
    Frame f;
    return f.Finish(f.PowerOfTen(x, 10));
}

double GainToDbVoltage(double x) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(x));
}

double GainToDbPower(double x) {
    Frame f;
    return f.Finish(10 * f.StrictLog10(x));
}

// The pair table.

namespace {

using Chain = double (*)(double);

struct PairChain {
    UnitIndex From;
    UnitIndex To;
    Chain Convert;
};

// Every pair that converts, innermost step first as written: among units 0 to 12 through the RMS
// voltage (or inside one step), dBm to watts through the power itself, and the three ratio units
// among themselves only.
constexpr PairChain Chains[] = {
    {UnitVrms, UnitVpp, [](double x) { return VrmsToVpp(x); }},
    {UnitVrms, UnitVp, [](double x) { return VrmsToVp(x); }},
    {UnitVrms, UnitDbm50, [](double x) { return VrmsToDbm(x, 50); }},
    {UnitVrms, UnitDbm600, [](double x) { return VrmsToDbm(x, 600); }},
    {UnitVrms, UnitDbu, [](double x) { return VrmsToDbu(x); }},
    {UnitVrms, UnitDbv, [](double x) { return VrmsToDbv(x); }},
    {UnitVrms, UnitW4, [](double x) { return VrmsToWatts(x, 4); }},
    {UnitVrms, UnitW8, [](double x) { return VrmsToWatts(x, 8); }},
    {UnitVrms, UnitW50, [](double x) { return VrmsToWatts(x, 50); }},
    {UnitVrms, UnitW600, [](double x) { return VrmsToWatts(x, 600); }},
    {UnitVrms, UnitKhz75, [](double x) { return VrmsToDeviation(x, 75, 12); }},
    {UnitVrms, UnitKhz80, [](double x) { return VrmsToDeviation(x, 80, 12); }},

    {UnitVpp, UnitVrms, [](double x) { return VppToVrms(x); }},
    {UnitVpp, UnitVp, [](double x) { return VppToVp(x); }},
    {UnitVpp, UnitDbm50, [](double x) { return VrmsToDbm(VppToVrms(x), 50); }},
    {UnitVpp, UnitDbm600, [](double x) { return VrmsToDbm(VppToVrms(x), 600); }},
    {UnitVpp, UnitDbu, [](double x) { return VrmsToDbu(VppToVrms(x)); }},
    {UnitVpp, UnitDbv, [](double x) { return VrmsToDbv(VppToVrms(x)); }},
    {UnitVpp, UnitW4, [](double x) { return VppToWatts(x, 4); }},
    {UnitVpp, UnitW8, [](double x) { return VppToWatts(x, 8); }},
    {UnitVpp, UnitW50, [](double x) { return VppToWatts(x, 50); }},
    {UnitVpp, UnitW600, [](double x) { return VppToWatts(x, 600); }},
    {UnitVpp, UnitKhz75, [](double x) { return VppToDeviation(x, 75, 12); }},
    {UnitVpp, UnitKhz80, [](double x) { return VppToDeviation(x, 80, 12); }},

    {UnitVp, UnitVrms, [](double x) { return VpToVrms(x); }},
    {UnitVp, UnitVpp, [](double x) { return VpToVpp(x); }},
    {UnitVp, UnitDbm50, [](double x) { return VrmsToDbm(VppToVrms(VpToVpp(x)), 50); }},
    {UnitVp, UnitDbm600, [](double x) { return VrmsToDbm(VppToVrms(VpToVpp(x)), 600); }},
    {UnitVp, UnitDbu, [](double x) { return VrmsToDbu(VppToVrms(VpToVpp(x))); }},
    {UnitVp, UnitDbv, [](double x) { return VrmsToDbv(VppToVrms(VpToVpp(x))); }},
    {UnitVp, UnitW4, [](double x) { return VppToWatts(VpToVpp(x), 4); }},
    {UnitVp, UnitW8, [](double x) { return VppToWatts(VpToVpp(x), 8); }},
    {UnitVp, UnitW50, [](double x) { return VppToWatts(VpToVpp(x), 50); }},
    {UnitVp, UnitW600, [](double x) { return VppToWatts(VpToVpp(x), 600); }},
    {UnitVp, UnitKhz75, [](double x) { return VppToDeviation(VpToVpp(x), 75, 12); }},
    {UnitVp, UnitKhz80, [](double x) { return VppToDeviation(VpToVpp(x), 80, 12); }},

    {UnitDbm50, UnitVrms, [](double x) { return DbmToVrms(x, 50); }},
    {UnitDbm50, UnitVpp, [](double x) { return DbmToVpp(x, 50); }},
    {UnitDbm50, UnitVp, [](double x) { return DbmToVp(x, 50); }},
    {UnitDbm50, UnitDbm600, [](double x) { return VrmsToDbm(DbmToVrms(x, 50), 600); }},
    {UnitDbm50, UnitDbu, [](double x) { return VrmsToDbu(DbmToVrms(x, 50)); }},
    {UnitDbm50, UnitDbv, [](double x) { return VrmsToDbv(DbmToVrms(x, 50)); }},
    {UnitDbm50, UnitW4, [](double x) { return DbmToWatts(x); }},
    {UnitDbm50, UnitW8, [](double x) { return DbmToWatts(x); }},
    {UnitDbm50, UnitW50, [](double x) { return DbmToWatts(x); }},
    {UnitDbm50, UnitW600, [](double x) { return DbmToWatts(x); }},
    {UnitDbm50, UnitKhz75, [](double x) { return DbmToDeviation(x, 50, 75, 12); }},
    {UnitDbm50, UnitKhz80, [](double x) { return DbmToDeviation(x, 50, 80, 12); }},

    {UnitDbm600, UnitVrms, [](double x) { return DbmToVrms(x, 600); }},
    {UnitDbm600, UnitVpp, [](double x) { return DbmToVpp(x, 600); }},
    {UnitDbm600, UnitVp, [](double x) { return DbmToVp(x, 600); }},
    {UnitDbm600, UnitDbm50, [](double x) { return VrmsToDbm(DbmToVrms(x, 600), 50); }},
    {UnitDbm600, UnitDbu, [](double x) { return VrmsToDbu(DbmToVrms(x, 600)); }},
    {UnitDbm600, UnitDbv, [](double x) { return VrmsToDbv(DbmToVrms(x, 600)); }},
    {UnitDbm600, UnitW4, [](double x) { return DbmToWatts(x); }},
    {UnitDbm600, UnitW8, [](double x) { return DbmToWatts(x); }},
    {UnitDbm600, UnitW50, [](double x) { return DbmToWatts(x); }},
    {UnitDbm600, UnitW600, [](double x) { return DbmToWatts(x); }},
    {UnitDbm600, UnitKhz75, [](double x) { return DbmToDeviation(x, 600, 75, 12); }},
    {UnitDbm600, UnitKhz80, [](double x) { return DbmToDeviation(x, 600, 80, 12); }},

    {UnitDbu, UnitVrms, [](double x) { return DbuToVrms(x); }},
    {UnitDbu, UnitVpp, [](double x) { return DbuToVpp(x); }},
    {UnitDbu, UnitVp, [](double x) { return DbuToVp(x); }},
    {UnitDbu, UnitDbm50, [](double x) { return VrmsToDbm(DbuToVrms(x), 50); }},
    {UnitDbu, UnitDbm600, [](double x) { return VrmsToDbm(DbuToVrms(x), 600); }},
    {UnitDbu, UnitDbv, [](double x) { return VrmsToDbv(DbuToVrms(x)); }},
    {UnitDbu, UnitW4, [](double x) { return VrmsToWatts(DbuToVrms(x), 4); }},
    {UnitDbu, UnitW8, [](double x) { return VrmsToWatts(DbuToVrms(x), 8); }},
    {UnitDbu, UnitW50, [](double x) { return VrmsToWatts(DbuToVrms(x), 50); }},
    {UnitDbu, UnitW600, [](double x) { return VrmsToWatts(DbuToVrms(x), 600); }},
    {UnitDbu, UnitKhz75, [](double x) { return DbuToDeviation(x, 75, 12); }},
    {UnitDbu, UnitKhz80, [](double x) { return DbuToDeviation(x, 80, 12); }},

    {UnitDbv, UnitVrms, [](double x) { return DbvToVrms(x); }},
    {UnitDbv, UnitVpp, [](double x) { return VrmsToVpp(DbvToVrms(x)); }},
    {UnitDbv, UnitVp, [](double x) { return VppToVp(VrmsToVpp(DbvToVrms(x))); }},
    {UnitDbv, UnitDbm50, [](double x) { return VrmsToDbm(DbvToVrms(x), 50); }},
    {UnitDbv, UnitDbm600, [](double x) { return VrmsToDbm(DbvToVrms(x), 600); }},
    {UnitDbv, UnitDbu, [](double x) { return VrmsToDbu(DbvToVrms(x)); }},
    {UnitDbv, UnitW4, [](double x) { return VrmsToWatts(DbvToVrms(x), 4); }},
    {UnitDbv, UnitW8, [](double x) { return VrmsToWatts(DbvToVrms(x), 8); }},
    {UnitDbv, UnitW50, [](double x) { return VrmsToWatts(DbvToVrms(x), 50); }},
    {UnitDbv, UnitW600, [](double x) { return VrmsToWatts(DbvToVrms(x), 600); }},
    {UnitDbv, UnitKhz75, [](double x) { return VrmsToDeviation(DbvToVrms(x), 75, 12); }},
    {UnitDbv, UnitKhz80, [](double x) { return VrmsToDeviation(DbvToVrms(x), 80, 12); }},

    {UnitW4, UnitVrms, [](double x) { return WattsToVrms(x, 4); }},
    {UnitW4, UnitVpp, [](double x) { return WattsToVpp(x, 4); }},
    {UnitW4, UnitVp, [](double x) { return WattsToVp(x, 4); }},
    {UnitW4, UnitDbm50, [](double x) { return VrmsToDbm(WattsToVrms(x, 4), 50); }},
    {UnitW4, UnitDbm600, [](double x) { return VrmsToDbm(WattsToVrms(x, 4), 600); }},
    {UnitW4, UnitDbu, [](double x) { return VrmsToDbu(WattsToVrms(x, 4)); }},
    {UnitW4, UnitDbv, [](double x) { return VrmsToDbv(WattsToVrms(x, 4)); }},
    {UnitW4, UnitW8, [](double x) { return VrmsToWatts(WattsToVrms(x, 4), 8); }},
    {UnitW4, UnitW50, [](double x) { return VrmsToWatts(WattsToVrms(x, 4), 50); }},
    {UnitW4, UnitW600, [](double x) { return VrmsToWatts(WattsToVrms(x, 4), 600); }},
    {UnitW4, UnitKhz75, [](double x) { return VrmsToDeviation(WattsToVrms(x, 4), 75, 12); }},
    {UnitW4, UnitKhz80, [](double x) { return VrmsToDeviation(WattsToVrms(x, 4), 80, 12); }},

    {UnitW8, UnitVrms, [](double x) { return WattsToVrms(x, 8); }},
    {UnitW8, UnitVpp, [](double x) { return WattsToVpp(x, 8); }},
    {UnitW8, UnitVp, [](double x) { return WattsToVp(x, 8); }},
    {UnitW8, UnitDbm50, [](double x) { return VrmsToDbm(WattsToVrms(x, 8), 50); }},
    {UnitW8, UnitDbm600, [](double x) { return VrmsToDbm(WattsToVrms(x, 8), 600); }},
    {UnitW8, UnitDbu, [](double x) { return VrmsToDbu(WattsToVrms(x, 8)); }},
    {UnitW8, UnitDbv, [](double x) { return VrmsToDbv(WattsToVrms(x, 8)); }},
    {UnitW8, UnitW4, [](double x) { return VrmsToWatts(WattsToVrms(x, 8), 4); }},
    {UnitW8, UnitW50, [](double x) { return VrmsToWatts(WattsToVrms(x, 8), 50); }},
    {UnitW8, UnitW600, [](double x) { return VrmsToWatts(WattsToVrms(x, 8), 600); }},
    {UnitW8, UnitKhz75, [](double x) { return VrmsToDeviation(WattsToVrms(x, 8), 75, 12); }},
    {UnitW8, UnitKhz80, [](double x) { return VrmsToDeviation(WattsToVrms(x, 8), 80, 12); }},

    {UnitW50, UnitVrms, [](double x) { return WattsToVrms(x, 50); }},
    {UnitW50, UnitVpp, [](double x) { return WattsToVpp(x, 50); }},
    {UnitW50, UnitVp, [](double x) { return WattsToVp(x, 50); }},
    {UnitW50, UnitDbm50, [](double x) { return VrmsToDbm(WattsToVrms(x, 50), 50); }},
    {UnitW50, UnitDbm600, [](double x) { return VrmsToDbm(WattsToVrms(x, 50), 600); }},
    {UnitW50, UnitDbu, [](double x) { return VrmsToDbu(WattsToVrms(x, 50)); }},
    {UnitW50, UnitDbv, [](double x) { return VrmsToDbv(WattsToVrms(x, 50)); }},
    {UnitW50, UnitW4, [](double x) { return VrmsToWatts(WattsToVrms(x, 50), 4); }},
    {UnitW50, UnitW8, [](double x) { return VrmsToWatts(WattsToVrms(x, 50), 8); }},
    {UnitW50, UnitW600, [](double x) { return VrmsToWatts(WattsToVrms(x, 50), 600); }},
    {UnitW50, UnitKhz75, [](double x) { return VrmsToDeviation(WattsToVrms(x, 50), 75, 12); }},
    {UnitW50, UnitKhz80, [](double x) { return VrmsToDeviation(WattsToVrms(x, 50), 80, 12); }},

    {UnitW600, UnitVrms, [](double x) { return WattsToVrms(x, 600); }},
    {UnitW600, UnitVpp, [](double x) { return WattsToVpp(x, 600); }},
    {UnitW600, UnitVp, [](double x) { return WattsToVp(x, 600); }},
    {UnitW600, UnitDbm50, [](double x) { return VrmsToDbm(WattsToVrms(x, 600), 50); }},
    {UnitW600, UnitDbm600, [](double x) { return VrmsToDbm(WattsToVrms(x, 600), 600); }},
    {UnitW600, UnitDbu, [](double x) { return VrmsToDbu(WattsToVrms(x, 600)); }},
    {UnitW600, UnitDbv, [](double x) { return VrmsToDbv(WattsToVrms(x, 600)); }},
    {UnitW600, UnitW4, [](double x) { return VrmsToWatts(WattsToVrms(x, 600), 4); }},
    {UnitW600, UnitW8, [](double x) { return VrmsToWatts(WattsToVrms(x, 600), 8); }},
    {UnitW600, UnitW50, [](double x) { return VrmsToWatts(WattsToVrms(x, 600), 50); }},
    {UnitW600, UnitKhz75, [](double x) { return VrmsToDeviation(WattsToVrms(x, 600), 75, 12); }},
    {UnitW600, UnitKhz80, [](double x) { return VrmsToDeviation(WattsToVrms(x, 600), 80, 12); }},

    {UnitKhz75, UnitVrms, [](double x) { return DeviationToVrms(x, 75, 12); }},
    {UnitKhz75, UnitVpp, [](double x) { return VrmsToVpp(DeviationToVrms(x, 75, 12)); }},
    {UnitKhz75, UnitVp, [](double x) { return VrmsToVp(DeviationToVrms(x, 75, 12)); }},
    {UnitKhz75, UnitDbm50, [](double x) { return VrmsToDbm(DeviationToVrms(x, 75, 12), 50); }},
    {UnitKhz75, UnitDbm600, [](double x) { return VrmsToDbm(DeviationToVrms(x, 75, 12), 600); }},
    {UnitKhz75, UnitDbu, [](double x) { return VrmsToDbu(DeviationToVrms(x, 75, 12)); }},
    {UnitKhz75, UnitDbv, [](double x) { return VrmsToDbv(DeviationToVrms(x, 75, 12)); }},
    {UnitKhz75, UnitW4, [](double x) { return VrmsToWatts(DeviationToVrms(x, 75, 12), 4); }},
    {UnitKhz75, UnitW8, [](double x) { return VrmsToWatts(DeviationToVrms(x, 75, 12), 8); }},
    {UnitKhz75, UnitW50, [](double x) { return VrmsToWatts(DeviationToVrms(x, 75, 12), 50); }},
    {UnitKhz75, UnitW600, [](double x) { return VrmsToWatts(DeviationToVrms(x, 75, 12), 600); }},
    {UnitKhz75, UnitKhz80,
     [](double x) { return VrmsToDeviation(DeviationToVrms(x, 75, 12), 80, 12); }},

    {UnitKhz80, UnitVrms, [](double x) { return DeviationToVrms(x, 80, 12); }},
    {UnitKhz80, UnitVpp, [](double x) { return VrmsToVpp(DeviationToVrms(x, 80, 12)); }},
    {UnitKhz80, UnitVp, [](double x) { return VrmsToVp(DeviationToVrms(x, 80, 12)); }},
    {UnitKhz80, UnitDbm50, [](double x) { return VrmsToDbm(DeviationToVrms(x, 80, 12), 50); }},
    {UnitKhz80, UnitDbm600, [](double x) { return VrmsToDbm(DeviationToVrms(x, 80, 12), 600); }},
    {UnitKhz80, UnitDbu, [](double x) { return VrmsToDbu(DeviationToVrms(x, 80, 12)); }},
    {UnitKhz80, UnitDbv, [](double x) { return VrmsToDbv(DeviationToVrms(x, 80, 12)); }},
    {UnitKhz80, UnitW4, [](double x) { return VrmsToWatts(DeviationToVrms(x, 80, 12), 4); }},
    {UnitKhz80, UnitW8, [](double x) { return VrmsToWatts(DeviationToVrms(x, 80, 12), 8); }},
    {UnitKhz80, UnitW50, [](double x) { return VrmsToWatts(DeviationToVrms(x, 80, 12), 50); }},
    {UnitKhz80, UnitW600, [](double x) { return VrmsToWatts(DeviationToVrms(x, 80, 12), 600); }},
    {UnitKhz80, UnitKhz75,
     [](double x) { return VrmsToDeviation(DeviationToVrms(x, 80, 12), 75, 12); }},

    {UnitDbVoltage, UnitGain, [](double x) { return DbVoltageToGain(x); }},
    {UnitDbPower, UnitGain, [](double x) { return DbPowerToGain(x); }},
    {UnitGain, UnitDbVoltage, [](double x) { return GainToDbVoltage(x); }},
    {UnitGain, UnitDbPower, [](double x) { return GainToDbPower(x); }},
};

// The chains by (from, to); an empty entry converts nothing.
constexpr auto PairTable = [] {
    std::array<std::array<Chain, UnitCount>, UnitCount> table{};
    for (const PairChain& pair : Chains) {
        table[static_cast<std::size_t>(pair.From)][static_cast<std::size_t>(pair.To)] =
            pair.Convert;
    }
    return table;
}();

} // namespace

double ConvertValue(UnitIndex from, UnitIndex to, double x) {
    ConvDone = false;
    ConvError = false;
    if (from == to) {
        ConvDone = true;
        return x;
    }
    if (!IsValidUnit(from) || !IsValidUnit(to)) {
        return 0;
    }
    const Chain chain = PairTable[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
    if (chain == nullptr) {
        return 0;
    }
    return chain(x);
}

} // namespace uConv
