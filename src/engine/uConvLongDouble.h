// SPDX-License-Identifier: MIT
// The arithmetic of the steps where long double is wider than a double: the x87 80-bit format with
// kernels of our own, or any wider long double through the standard functions. Inline, as the
// steps call these on every conversion. Included by uConvReal.h only.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace uConv::real {

using Real = long double;

// ln 10 ÷ 20 in two parts, the first of 11 bits: x × the first part is exact for any double x in
// a significand of 64 bits or more, so that the argument of the exponential keeps the 75 bits that
// an exponential of up to ±709 needs to be right to its last bit once rounded to a double.
inline constexpr long double Ln10Over20Hi = 0x75ep-14L;
inline constexpr long double Ln10Over20Lo = 0x8e2fc44411357dd5p-79L;

inline const Real Sqrt2 = std::sqrt(2.0L);
// The dBu reference voltage: the root of the extended value nearest to 0.6, not the nearest
// extended value to the root.
inline const Real Sqrt06 = std::sqrt(0.6L);
inline constexpr Real OneMilliwatt = 0.001L;
inline constexpr Real NearOne = 0.1L;
inline constexpr Real LogFloor = 5.0E-324L;
inline const Real Log10E = 1 / std::log(10.0L);

// The result rounded to a double, to nearest.
inline double ToDouble(const Real& a) {
    return static_cast<double>(a);
}

inline bool IsInfinite(const Real& a) {
    return std::isinf(a);
}

inline Real Magnitude(const Real& a) {
    return std::fabs(a);
}

// The square root of a non-negative a.
inline Real SquareRoot(const Real& a) {
    return std::sqrt(a);
}

#if defined(VOLTARIS_ENGINE_X87_KERNELS)

// 2^m for a normal exponent m, written straight into the 80-bit format.
inline long double X87PowerOfTwo(std::int64_t m) {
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
inline long double X87Exp(long double hi, long double lo) {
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

// Natural logarithm in the 80-bit format for a positive u, within 8 units of its last place (the
// worst just below 0.9, where e ln2 and ln m nearly cancel; about one elsewhere): u = 2^e × m, m in
// [1, 2) taken from the bits, F the middle of m's 64th of the octave, and ln u = e ln2 + ln F + 2
// atanh((m − F) / (m + F)). The library's extended logarithms cost three times as much.
inline long double X87Log(long double u) {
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
inline long double X87Log1p(long double y) {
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

// e^(ln 10 × x ÷ n) for n = 20 (a level in dB of voltage) or 10 (of power); an infinity where it
// leaves the format's range.
inline Real TenToThe(double x, int n) {
    const long double xl = x;
    if (n == 20) {
        return X87Exp(xl * Ln10Over20Hi, xl * Ln10Over20Lo);
    }
    return X87Exp(xl * (2 * Ln10Over20Hi), xl * (2 * Ln10Over20Lo));
}

// Base-10 logarithms of a positive u, and of 1 + y for |y| < 0.1 (y keeps its small digits).
inline Real Log10(const Real& u) {
    return X87Log(u) * Log10E;
}

inline Real Log10Of1p(const Real& y) {
    return X87Log1p(y) * Log10E;
}

#elif defined(VOLTARIS_ENGINE_LONG_DOUBLE_LIBRARY)

// The exponential of the two exact parts of the argument, each within a unit of the last place of
// long double: the product stays some ten bits clear of a double's rounding, where the library's
// exponential of the argument rounded to long double would be up to two units of a double off.
// Both parts have the sign of x, so the product overflows exactly when the first part does, or
// later.
inline Real TenToThe(double x, int n) {
    const long double scale = n == 20 ? 1 : 2;
    const long double xl = x;
    return std::exp(xl * (scale * Ln10Over20Hi)) * std::exp(xl * (scale * Ln10Over20Lo));
}

inline Real Log10(const Real& u) {
    return std::log10(u);
}

inline Real Log10Of1p(const Real& y) {
    return std::log1p(y) * Log10E;
}

#endif

} // namespace uConv::real
