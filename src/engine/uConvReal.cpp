// SPDX-License-Identifier: MIT
// The double-double arithmetic of the steps, for targets without a type wider than a double; the
// long double forms are inline in uConvLongDouble.h.
#include "engine/uConvReal.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace uConv::real {

namespace {

// An unscaled double-double, hi + lo with |lo| at most half a unit in hi's last place: the
// building block of Wide, after Dekker, Knuth and the QD library.
struct DD {
    double hi;
    double lo;
};

DD QuickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Dekker's split and product, exact without a fused multiply-add (which a processor may lack and
// the library then emulates slowly). The operands here are at most a few thousand in magnitude.
DD Split(double a) {
    constexpr double Splitter = 134217729.0; // 2^27 + 1
    const double t = Splitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

DD TwoProd(double a, double b) {
    const double p = a * b;
    const DD as = Split(a);
    const DD bs = Split(b);
    return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

DD Add(DD a, DD b) {
    DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}

DD Add(DD a, double b) {
    DD s = TwoSum(a.hi, b);
    s.lo += a.lo;
    return QuickTwoSum(s.hi, s.lo);
}

DD Mul(DD a, DD b) {
    DD p = TwoProd(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return QuickTwoSum(p.hi, p.lo);
}

DD Mul(DD a, double b) {
    DD p = TwoProd(a.hi, b);
    p.lo += a.lo * b;
    return QuickTwoSum(p.hi, p.lo);
}

DD Div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = Add(a, Mul(b, -q1));
    const double q2 = r.hi / b.hi;
    r = Add(r, Mul(b, -q2));
    const double q3 = r.hi / b.hi;
    return Add(QuickTwoSum(q1, q2), q3);
}

// The largest and smallest exponents of the 80-bit format, which Wide keeps to.
constexpr int MaxExponent = 16383;
constexpr int MinExponent = -16445;

bool IsSpecial(const Wide& a) {
    return a.Hi == 0 || !std::isfinite(a.Hi);
}

// hi + lo scaled by 2^exp, brought to Wide's form.
Wide Normalized(DD s, int exp) {
    if (s.hi == 0 || !std::isfinite(s.hi)) {
        return {s.hi, 0, 0};
    }
    int k = 0;
    static_cast<void>(std::frexp(s.hi, &k));
    --k; // Hi into [1, 2)
    exp += k;
    if (exp > MaxExponent) {
        return {std::copysign(std::numeric_limits<double>::infinity(), s.hi), 0, 0};
    }
    if (exp < MinExponent) {
        return {std::copysign(0.0, s.hi), 0, 0};
    }
    return {std::ldexp(s.hi, -k), std::ldexp(s.lo, -k), exp};
}

DD Unscaled(const Wide& a) {
    return {std::ldexp(a.Hi, a.Exp), std::ldexp(a.Lo, a.Exp)};
}

// 2^(j/32), j = 0..31, and ln(1 + (2j + 1)/128), j = 0..63, to 106 bits.
constexpr DD TwoToJOver32[32] = {
    {0x1p+0, 0x0p+0},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80dp-59},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.9c49182a3f09p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.f50765b6e454p+0, 0x1.9d3e12dd8a18bp-54},
};
constexpr DD LnF[64] = {
    {0x1.fe02a6b106789p-8, -0x1.e44b7e3711ebep-67}, {0x1.7b91b07d5b11bp-6, -0x1.5b602ace3a51p-60},
    {0x1.39e87b9febd6p-5, -0x1.5bfa937f551bbp-59},  {0x1.b42dd711971bfp-5, -0x1.eb9759c130499p-60},
    {0x1.16536eea37ae1p-4, -0x1.79da3e8c22cdap-60}, {0x1.51b073f06183fp-4, 0x1.a49e39a1a8be4p-58},
    {0x1.8c345d6319b21p-4, -0x1.4a697ab3424aap-61}, {0x1.c5e548f5bc743p-4, 0x1.5d617ef8161b1p-60},
    {0x1.fec9131dbeabbp-4, -0x1.5746b9981b36cp-58}, {0x1.1b72ad52f67ap-3, 0x1.483023472cd74p-58},
    {0x1.371fc201e8f74p-3, 0x1.de6cb62af18ap-58},   {0x1.526e5e3a1b438p-3, -0x1.746ff8a470d3ap-57},
    {0x1.6d60fe719d21dp-3, -0x1.caae268ecd179p-57}, {0x1.87fa06520c911p-3, -0x1.bf7fdbfa08d9ap-57},
    {0x1.a23bc1fe2b563p-3, 0x1.93711b07a998cp-59},  {0x1.bc286742d8cd6p-3, 0x1.4fce744870f55p-58},
    {0x1.d5c216b4fbb91p-3, 0x1.6e443597e4d4p-57},   {0x1.ef0adcbdc5936p-3, 0x1.48637950dc20dp-57},
    {0x1.0402594b4d041p-2, -0x1.28ec217a5022dp-57}, {0x1.1058bf9ae4ad5p-2, 0x1.89fa0ab4cb31dp-58},
    {0x1.1c898c16999fbp-2, -0x1.0e5c62aff1c44p-60}, {0x1.2895a13de86a3p-2, 0x1.7ad24c13f040ep-56},
    {0x1.347dd9a987d55p-2, -0x1.4dd4c580919f8p-57}, {0x1.404308686a7e4p-2, -0x1.0bcfb6082ce6dp-56},
    {0x1.4be5f957778a1p-2, -0x1.259b35b04813dp-57}, {0x1.5767717455a6cp-2, 0x1.526adb283660cp-56},
    {0x1.62c82f2b9c795p-2, 0x1.7b7af915300e5p-57},  {0x1.6e08eaa2ba1e4p-2, -0x1.cfb1b39ca3a0fp-56},
    {0x1.792a55fdd47a2p-2, 0x1.f057691fe9ed6p-56},  {0x1.842d1da1e8b17p-2, 0x1.24ec519784676p-56},
    {0x1.8f11e873662c7p-2, 0x1.f85da755a61a3p-56},  {0x1.99d958117e08bp-2, -0x1.a2b6889dc3e72p-57},
    {0x1.a484090e5bb0ap-2, 0x1.5fe535b875a75p-57},  {0x1.af1293247786bp-2, 0x1.133844a15dc28p-58},
    {0x1.b9858969310fbp-2, 0x1.663ec53e23bc4p-56},  {0x1.c3dd7a7cdad4dp-2, 0x1.cecf052dea69bp-56},
    {0x1.ce1af0b85f3ebp-2, 0x1.edf4af2ab4267p-56},  {0x1.d83e7258a2f3ep-2, 0x1.41456e8bb2511p-56},
    {0x1.e24881a7c6c26p-2, 0x1.cbd8f45954a46p-58},  {0x1.ec399d2468ccp-2, 0x1.75cee53f35397p-58},
    {0x1.f6123fa7028acp-2, 0x1.8515b0f2db341p-56},  {0x1.ffd2e0857f498p-2, 0x1.565f40d9321afp-56},
    {0x1.04bdf9da926d2p-1, 0x1.97f304022c9dfp-55},  {0x1.0986f4f573521p-1, -0x1.1b8095ac02f01p-55},
    {0x1.0e44985d1cc8cp-1, -0x1.22a3442d2d384p-58}, {0x1.12f719593efbcp-1, 0x1.4c048c671f435p-55},
    {0x1.179eabbd899a1p-1, -0x1.00e7c6417e0b4p-55}, {0x1.1c3b81f713c25p-1, -0x1.0dac1c4c810e8p-55},
    {0x1.20cdcd192ab6ep-1, -0x1.b2bf0bc229014p-55}, {0x1.2555bce98f7cbp-1, 0x1.e021d6d6881e7p-56},
    {0x1.29d37fec2b08bp-1, -0x1.bd1949a2d1982p-56}, {0x1.2e47436e40268p-1, 0x1.0150861a4886bp-55},
    {0x1.32b1339121d71p-1, 0x1.902ab5b3d916bp-56},  {0x1.37117b54747b6p-1, -0x1.d117edbdd9103p-56},
    {0x1.3b68449fffc23p-1, -0x1.41c484f9e9b26p-55}, {0x1.3fb5b84d16f42p-1, 0x1.6d3a754172aefp-55},
    {0x1.43f9fe2f9ce67p-1, 0x1.e9c9ee6d83b86p-55},  {0x1.48353d1ea88dfp-1, 0x1.cf57a2ecc07f4p-55},
    {0x1.4c679afccee3ap-1, -0x1.3a5c4c8b39e41p-55}, {0x1.50913cc01686bp-1, 0x1.2f2ce96c2d5b1p-55},
    {0x1.54b2467999498p-1, -0x1.5baaf5d2f09f4p-55}, {0x1.58cadb5cd7989p-1, 0x1.849792ec98458p-56},
    {0x1.5cdb1dc6c1765p-1, -0x1.cc2470e8a3df4p-55}, {0x1.60e32f44788d9p-1, -0x1.ac1bb52fa589bp-56},
};

constexpr DD Ln10Over20 = {0x1.d791c5f888822p-4, 0x1.abeeabde89357p-58};
constexpr DD Ln10Over10 = {0x1.d791c5f888822p-3, 0x1.abeeabde89357p-57};
constexpr DD Ln10 = {0x1.26bb1bbb55516p+1, -0x1.f48ad494ea3e9p-53};
constexpr double ThirtyTwoOverLn2 = 0x1.71547652b82fep+5;
// ln2/32 in three parts, the first of 29 bits so that k × the first part is exact for the 20-bit k
// of any argument in range; and ln2 likewise, the first part of 38 bits for a 15-bit exponent.
constexpr double Ln2Over32A = 0x1.62e42ffp-6;
constexpr double Ln2Over32B = -0x1.718432a1b0e26p-40;
constexpr double Ln2Over32C = -0x1.9ff034p-95;
constexpr double Ln2A = 0x1.62e42fefap-1;
constexpr double Ln2B = 0x1.cf79abc9e3b3ap-40;
constexpr double Ln2C = -0x1.ff034p-94;
constexpr Wide WideLog10E = {0x1.bcb7b1526e50ep+0, 0x1.95355baaafad3p-55, -2};

// e^a for a double-double a: a = (32k + j) ln2/32 + r with |r| <= ln2/64, e^a = 2^k × 2^(j/32) ×
// e^r, e^r from its Taylor series to r^9, the terms from r^4 on in plain doubles (they are below
// 2^-26 of the sum).
// The result as m × 2^k, m between about 1 and 2, for an a within the 80-bit format's range.
DD ExpParts(DD a, std::int64_t& k) {
    const double kj = std::nearbyint(a.hi * ThirtyTwoOverLn2);
    DD r = TwoSum(a.hi - kj * Ln2Over32A, a.lo); // the subtraction is exact
    r = Add(r, TwoProd(-kj, Ln2Over32B));
    r = Add(r, -kj * Ln2Over32C);
    const double x = r.hi;
    const double high =
        1.0 / 24 +
        x * (1.0 / 120 + x * (1.0 / 720 + x * (1.0 / 5040 + x * (1.0 / 40320 + x / 362880))));
    const double third = 1.0 / 6 + x * high;
    const DD half = Add(Mul(r, third), 0.5);
    const DD first = Add(Mul(r, half), 1.0);
    const DD er = Add(Mul(r, first), 1.0);
    const auto index = static_cast<std::int64_t>(kj);
    k = index >> 5; // floor: the shift of a negative value is arithmetic
    return Mul(TwoToJOver32[index & 31], er);
}

Wide Exp(DD a) {
    if (!(std::fabs(a.hi) < 11400)) {
        if (std::isnan(a.hi)) {
            return {a.hi, 0, 0};
        }
        return {a.hi > 0 ? std::numeric_limits<double>::infinity() : 0.0, 0, 0};
    }
    std::int64_t k = 0;
    const DD m = ExpParts(a, k);
    return Normalized(m, static_cast<int>(k));
}

// ln u for a positive u: u = 2^e × m, F the middle of m's 64th of the octave, and ln u = e ln2 +
// ln F + 2 atanh((m − F) / (m + F)), the atanh's series in plain doubles from its second term.
DD LnParts(double m, double lo, int exponent) {
    const int j = static_cast<int>((m - 1) * 64);
    const double f = 1 + static_cast<double>(2 * j + 1) / 128;
    const DD s = Div(TwoSum(m - f, lo), Add(TwoSum(m, f), lo));
    const double s2 = s.hi * s.hi;
    const double tail = s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 / 9)));
    const DD atanh2 = Add(DD{2 * s.hi, 2 * s.lo}, 2 * s.hi * tail);
    const double e = exponent;
    DD eln2 = TwoSum(e * Ln2A, e * Ln2C);
    eln2 = Add(eln2, TwoProd(e, Ln2B));
    return Add(Add(eln2, LnF[j]), atanh2);
}

DD Ln(const Wide& u) {
    return LnParts(u.Hi, u.Lo, u.Exp);
}

// ln(1 + y) for |y| < 0.1 as 2 atanh(y / (2 + y)), which keeps the relative accuracy of the
// smallest y.
DD Ln1pParts(DD yd) {
    const DD s = Div(yd, Add(yd, 2.0));
    const double s2 = s.hi * s.hi;
    const double tail =
        s2 *
        (1.0 / 3 +
         s2 * (1.0 / 5 +
               s2 * (1.0 / 7 +
                     s2 * (1.0 / 9 +
                           s2 * (1.0 / 11 +
                                 s2 * (1.0 / 13 + s2 * (1.0 / 15 + s2 * (1.0 / 17 + s2 / 19))))))));
    return Add(DD{2 * s.hi, 2 * s.lo}, 2 * s.hi * tail);
}

DD Ln1p(const Wide& y) {
    return Ln1pParts(Unscaled(y));
}

constexpr DD Log10EParts = {0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};

} // namespace

Wide::Wide(double d) : Wide(Normalized({d, 0}, 0)) {}

Wide& Wide::operator*=(const Wide& other) {
    return *this = *this * other;
}

Wide operator-(const Wide& a) {
    return {-a.Hi, -a.Lo, a.Exp};
}

Wide operator+(const Wide& a, const Wide& b) {
    if (!std::isfinite(a.Hi) || !std::isfinite(b.Hi)) {
        return {a.Hi + b.Hi, 0, 0};
    }
    if (a.Hi == 0) {
        return b;
    }
    if (b.Hi == 0) {
        return a;
    }
    const Wide& big = a.Exp >= b.Exp ? a : b;
    const Wide& small = a.Exp >= b.Exp ? b : a;
    const int shift = small.Exp - big.Exp;
    if (shift < -120) {
        return big; // below the last bit of the significand
    }
    const DD s =
        Add(DD{big.Hi, big.Lo}, DD{std::ldexp(small.Hi, shift), std::ldexp(small.Lo, shift)});
    return Normalized(s, big.Exp);
}

Wide operator-(const Wide& a, const Wide& b) {
    return a + -b;
}

Wide operator*(const Wide& a, const Wide& b) {
    if (IsSpecial(a) || IsSpecial(b)) {
        return {a.Hi * b.Hi, 0, 0};
    }
    return Normalized(Mul(DD{a.Hi, a.Lo}, DD{b.Hi, b.Lo}), a.Exp + b.Exp);
}

Wide operator/(const Wide& a, const Wide& b) {
    if (IsSpecial(a) || IsSpecial(b)) {
        return {a.Hi / b.Hi, 0, 0};
    }
    return Normalized(Div(DD{a.Hi, a.Lo}, DD{b.Hi, b.Lo}), a.Exp - b.Exp);
}

bool operator==(const Wide& a, const Wide& b) {
    return (a - b).Hi == 0;
}

bool operator<(const Wide& a, const Wide& b) {
    return (a - b).Hi < 0;
}

#if defined(VOLTARIS_ENGINE_DOUBLE_DOUBLE)

const Real Sqrt2 = {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54, 0};
const Real Sqrt06 = {0x1.8c97ef43f7248p+0, -0x1.f686ffcf96727p-55, -1};
const Real OneMilliwatt = {0x1.0624dd2f1a9fcp+0, -0x1.89374bc6a7efap-56, -10};
const Real NearOne = {0x1.999999999999ap+0, 0, -4}; // the double nearest to 0.1
const Real LogFloor = {0x1.03132b9cf541cp+0, 0, -1074};

Real TenToThe(double x, int n) {
    const DD c = n == 20 ? Ln10Over20 : Ln10Over10;
    // Far out of range (and before the exact product, whose splitting would overflow first).
    if (!(std::fabs(x * c.hi) < 11400)) {
        return std::exp(x * c.hi);
    }
    return Exp(Mul(c, x));
}

#endif

// Rounded once: to 53 bits where the result is normal, to the subnormals' fixed step below.
double ToDouble(const Wide& a) {
    if (IsSpecial(a)) {
        return a.Hi;
    }
    if (a.Exp > 1023) {
        return std::copysign(std::numeric_limits<double>::infinity(), a.Hi);
    }
    if (a.Exp >= -1022) {
        return std::ldexp(a.Hi + a.Lo, a.Exp);
    }
    if (a.Exp < -1076) {
        return std::copysign(0.0, a.Hi);
    }
    // In units of the smallest subnormal, rounded to an integer, to even on a tie.
    const double h = std::ldexp(a.Hi, a.Exp + 1074);
    const double l = std::ldexp(a.Lo, a.Exp + 1074);
    double n = std::nearbyint(h);
    const double rest = (h - n) + l;
    if (rest > 0.5) {
        n += 1;
    } else if (rest < -0.5) {
        n -= 1;
    }
    return std::copysign(std::ldexp(n, -1074), a.Hi);
}

bool IsInfinite(const Wide& a) {
    return std::isinf(a.Hi);
}

Wide Magnitude(const Wide& a) {
    return a.Hi < 0 ? -a : a;
}

// The root of Hi + Lo to 53 bits, corrected by one Newton step in double-double.
Wide SquareRoot(const Wide& a) {
    if (IsSpecial(a)) {
        return {std::sqrt(a.Hi), 0, 0};
    }
    DD x{a.Hi, a.Lo};
    int exp = a.Exp;
    if (exp % 2 != 0) {
        x = {2 * x.hi, 2 * x.lo};
        --exp;
    }
    const double s = std::sqrt(x.hi);
    const DD rest = Add(x, Mul(TwoProd(s, s), -1.0));
    return Normalized(QuickTwoSum(s, rest.hi / (2 * s)), exp / 2);
}

Wide PowerOfTen(const Wide& x) {
    if (x.Hi == 0) {
        return 1.0;
    }
    if (!std::isfinite(x.Hi)) {
        return x.Hi > 0 || std::isnan(x.Hi) ? x : Wide(0.0);
    }
    // Far out of range, where the unscaled argument could not even be formed.
    if (x.Exp > 14) {
        return x.Hi > 0 ? Wide(std::numeric_limits<double>::infinity()) : Wide(0.0);
    }
    return Exp(Mul(Unscaled(x), Ln10));
}

Wide Log10(const Wide& u) {
    if (IsSpecial(u)) {
        return std::log10(u.Hi);
    }
    const DD ln = Ln(u);
    return Normalized(ln, 0) * WideLog10E;
}

Wide Log10Of1p(const Wide& y) {
    if (IsSpecial(y)) {
        return std::log1p(y.Hi);
    }
    return Normalized(Ln1p(y), 0) * WideLog10E;
}

Double2 Add(Double2 a, Double2 b) {
    const DD s = Add(DD{a.Hi, a.Lo}, DD{b.Hi, b.Lo});
    return {s.hi, s.lo};
}

Double2 Scale(Double2 a, double b) {
    const DD p = Mul(DD{a.Hi, a.Lo}, b);
    return {p.hi, p.lo};
}

Double2 Log10Of(double x) {
    DD ln;
    if (std::fabs(x - 1) < 0.1) {
        ln = Ln1pParts({x - 1, 0}); // exact: x lies within a factor of two of 1
    } else {
        int e = 0;
        const double m = std::frexp(x, &e);
        ln = LnParts(2 * m, 0, e - 1);
    }
    const DD r = Mul(ln, Log10EParts);
    return {r.hi, r.lo};
}

double PowerOfTenOf(Double2 x, int n) {
    const DD a = Mul(DD{x.Hi, x.Lo}, n == 20 ? Ln10Over20 : Ln10Over10);
    // Beyond e^±745 the double range is left, above or below its smallest subnormal.
    if (!(std::fabs(a.hi) < 746)) {
        return std::isnan(a.hi) ? a.hi : (a.hi > 0 ? std::numeric_limits<double>::infinity() : 0.0);
    }
    std::int64_t k = 0;
    const DD m = ExpParts(a, k);
    if (k > -1021) {
        return std::ldexp(m.hi + m.lo, static_cast<int>(k));
    }
    return ToDouble(Normalized(m, static_cast<int>(k))); // a subnormal, rounded once
}

} // namespace uConv::real
