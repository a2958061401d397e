// SPDX-License-Identifier: MIT
// The arithmetic of the conversion steps: the working type Real and the functions the steps need
// of it, in one of three forms chosen when the engine is compiled (see uConvReal.cpp).
#pragma once

#include <cfloat>

// The form of the arithmetic. Where long double is the x87 80-bit format, the engine's own
// table-driven exponential and logarithms; where long double is otherwise wider than a double
// (AArch64 Linux, or the x87 format with VOLTARIS_ENGINE_STANDARD_FUNCTIONS defined), the
// standard functions of long double; where it is a double (MSVC, Apple Silicon, or
// -mlong-double-64), a double-double significand with an exponent of its own.
#if LDBL_MANT_DIG > DBL_MANT_DIG && !defined(VOLTARIS_ENGINE_DOUBLE_ONLY)
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && !defined(VOLTARIS_ENGINE_STANDARD_FUNCTIONS)
#define VOLTARIS_ENGINE_X87_KERNELS 1
#else
#define VOLTARIS_ENGINE_LONG_DOUBLE_LIBRARY 1
#endif
#else
#define VOLTARIS_ENGINE_DOUBLE_DOUBLE 1
#endif

namespace uConv::real {

// A number as (Hi + Lo) × 2^Exp: Hi in [1, 2) in magnitude (or zero, an infinity, not-a-number,
// with Exp 0), Lo at most half a unit in Hi's last place. About 106 bits of significand, so that
// every step is nearly exact before its one rounding to a double, and the exponent range of the
// 80-bit format, so that an intermediate such as v² or p × r fails exactly where the 80-bit
// arithmetic fails and nowhere else: the steps give the same flags on every platform. The level
// calculator computes in it in every form of the arithmetic.
struct Wide {
    double Hi = 0;
    double Lo = 0;
    int Exp = 0;

    constexpr Wide() = default;
    constexpr Wide(double hi, double lo, int exp) : Hi(hi), Lo(lo), Exp(exp) {}
    // Implicit, as a double converts to long double, so that the steps read the same in every
    // form of the arithmetic.
    Wide(double d); // NOLINT(google-explicit-constructor)

    Wide& operator*=(const Wide& other);
};

Wide operator-(const Wide& a);
Wide operator+(const Wide& a, const Wide& b);
Wide operator-(const Wide& a, const Wide& b);
Wide operator*(const Wide& a, const Wide& b);
Wide operator/(const Wide& a, const Wide& b);
bool operator==(const Wide& a, const Wide& b);
bool operator<(const Wide& a, const Wide& b);

double ToDouble(const Wide& a);
bool IsInfinite(const Wide& a);
Wide Magnitude(const Wide& a);
Wide SquareRoot(const Wide& a);
// Base-10 logarithms of a positive u, and of 1 + y for |y| < 0.1, to some 2^-79 absolute.
Wide Log10(const Wide& u);
Wide Log10Of1p(const Wide& y);
// 10^x, to some 2^-76 relative; zero or an infinity beyond the 80-bit format's range.
Wide PowerOfTen(const Wide& x);

// Unscaled double-double numbers, Hi + Lo, for the level calculator's conversions of one value,
// where the double range is enough and the scaling of Wide would cost more than the arithmetic.
struct Double2 {
    double Hi = 0;
    double Lo = 0;
};

Double2 Add(Double2 a, Double2 b);
Double2 Scale(Double2 a, double b);
// log10 of a positive finite double, to some 2^-79 absolute.
Double2 Log10Of(double x);
// 10^(x / n) for n = 10 or 20 (a level in dB of power, or of voltage), rounded to a double: an
// infinity above the double range, 0 below it.
double PowerOfTenOf(Double2 x, int n);

} // namespace uConv::real

#if !defined(VOLTARIS_ENGINE_DOUBLE_DOUBLE)

#include "engine/uConvLongDouble.h"

#else

namespace uConv::real {

using Real = Wide;

// The same constants and functions as uConvLongDouble.h gives the long double forms.
extern const Real Sqrt2;
extern const Real Sqrt06;
extern const Real OneMilliwatt;
extern const Real NearOne;
extern const Real LogFloor;

Real TenToThe(double x, int n);

} // namespace uConv::real

#endif
