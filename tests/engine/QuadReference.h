// SPDX-License-Identifier: MIT
// The engine's steps and chains evaluated again in 113-bit __float128, with the same failure rules
// and the same rounding to double at the end of every step, as the yardstick of its accuracy.
#pragma once

#include "engine/uConv.h"

#include <quadmath.h>

#include <cmath>
#include <limits>
#include <optional>

namespace quadref {

using Quad = __float128;

// What one reference conversion found. Exact is the last step's value before its rounding, what
// the engine's result is measured against.
struct Outcome {
    double Value = 0;
    Quad Exact = 0;
    bool Done = false;
    bool Error = false;
};

// The evaluation under way. Every rounding of a step's result to a double is a numbered point;
// where the exact value lies so close to the midpoint of two doubles that the engine's extended
// arithmetic may round it to either, the point is marked ambiguous, and Flip asks for the other
// neighbour there.
struct Evaluation {
    Outcome Result;
    unsigned Ambiguous = 0;
    unsigned Flip = 0;
    int Point = 0;
};

inline Evaluation Current;

// Nearer to a midpoint than this, relatively, a rounding may go either way in extended precision.
inline const Quad MidpointWindow = 0x1p-58;

inline double RoundToDouble(Quad q) {
    const auto nearest = static_cast<double>(q);
    const int point = Current.Point++;
    if (!std::isfinite(nearest) || static_cast<Quad>(nearest) == q || point >= 32) {
        return nearest;
    }
    const double other = static_cast<Quad>(nearest) < q
                             ? std::nextafter(nearest, std::numeric_limits<double>::infinity())
                             : std::nextafter(nearest, -std::numeric_limits<double>::infinity());
    if (!std::isfinite(other)) {
        return nearest;
    }
    const Quad midpoint = (static_cast<Quad>(nearest) + static_cast<Quad>(other)) / 2;
    if (fabsq(q - midpoint) <= fabsq(q) * MidpointWindow) {
        Current.Ambiguous |= 1U << point;
        if ((Current.Flip & (1U << point)) != 0) {
            return other;
        }
    }
    return nearest;
}

// Decimal constants to the full 113 bits (the Q suffix needs GNU extensions).
inline const Quad Ln10 = logq(10);
inline const Quad LogFloor = strtoflt128("5.0E-324", nullptr);
inline const Quad NearOne = strtoflt128("0.1", nullptr);
inline const Quad OneMilliwatt = strtoflt128("0.001", nullptr);
inline const Quad Sqrt2 = sqrtq(2);
inline const Quad Sqrt06 = sqrtq(strtoflt128("0.6", nullptr));

// One step's frame, as in the engine: a failing operation, or a result beyond the double range,
// gives the fallback with the error flag; every step sets the done flag.
class Frame {
public:
    Quad Div(Quad a, Quad b) {
        if (b == 0) {
            failed_ = true;
            return 0;
        }
        return a / b;
    }

    Quad Sqrt(Quad a) {
        if (a < 0) {
            failed_ = true;
            return 0;
        }
        return sqrtq(a);
    }

    Quad StrictLog10(Quad u) {
        if (u < LogFloor) {
            failed_ = true;
            return 0;
        }
        const Quad y = u - 1;
        if (fabsq(y) < NearOne) {
            return log1pq(y) / Ln10;
        }
        return log10q(u);
    }

    Quad Exp(Quad a) {
        const Quad e = expq(a);
        if (isinfq(e) && !isinfq(a)) {
            failed_ = true;
            return 0;
        }
        return e;
    }

    // The same method as the engine's: squaring and multiplying for an integer of 32-bit
    // magnitude, so that the two overflow at the same power.
    Quad Pow10(Quad y) {
        if (fabsq(y) <= 2147483647 && y == truncq(y)) {
            auto n = static_cast<unsigned long>(fabsq(y));
            Quad power = 1;
            Quad base = 10;
            while (n != 0) {
                if ((n & 1U) != 0) {
                    power *= base;
                }
                n >>= 1U;
                if (n != 0) {
                    base *= base;
                }
            }
            if (isinfq(power)) {
                failed_ = true;
                return 0;
            }
            return y < 0 ? 1 / power : power;
        }
        return Exp(y * Ln10);
    }

    double ToDouble(Quad a) {
        const double d = RoundToDouble(a);
        if (!std::isfinite(d)) {
            failed_ = true;
            return 0;
        }
        return d;
    }

    double Finish(Quad result, double fallback = 0) {
        double d = RoundToDouble(result);
        if (failed_ || !std::isfinite(d)) {
            Current.Result.Error = true;
            d = fallback;
            result = fallback;
        }
        Current.Result.Done = true;
        Current.Result.Exact = result;
        return d;
    }

private:
    bool failed_ = false;
};

inline Quad VoltageRatio(Frame& f, Quad l) {
    return f.Exp(Ln10 * l / 20);
}

inline double VrmsToVpp(double v) {
    Frame f;
    return f.Finish(Sqrt2 * (Quad(v) * 2));
}
inline double VrmsToVp(double v) {
    Frame f;
    return f.Finish(Sqrt2 * v);
}
inline double VppToVrms(double v) {
    Frame f;
    return f.Finish(f.Div(v, Sqrt2 * 2));
}
inline double VppToVp(double v) {
    Frame f;
    return f.Finish(Quad(v) / 2);
}
inline double VpToVrms(double v) {
    Frame f;
    return f.Finish(f.Div(v, Sqrt2));
}
inline double VpToVpp(double v) {
    Frame f;
    return f.Finish(Quad(v) * 2);
}

inline double VrmsToDbm(double v, double r) {
    Frame f;
    const double q = f.ToDouble(f.Div(Quad(v) * v, r));
    return f.Finish(10 * f.StrictLog10(f.Div(q, OneMilliwatt)), -999);
}
inline double VrmsToDbu(double v) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(f.Div(v, Sqrt06)));
}
inline double VrmsToDbv(double v) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(v));
}

inline double DbuToVrms(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * Sqrt06);
}
inline double DbuToVpp(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * (Sqrt06 * (Sqrt2 * 2)));
}
inline double DbuToVp(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l) * (Sqrt06 * Sqrt2));
}
inline double DbvToVrms(double l) {
    Frame f;
    return f.Finish(VoltageRatio(f, l));
}
inline double DbmToVrms(double l, double r) {
    Frame f;
    const Quad ratio = VoltageRatio(f, l);
    return f.Finish(ratio * f.Sqrt(Quad(r) / 1000));
}
inline double DbmToVpp(double l, double r) {
    Frame f;
    const Quad ratio = VoltageRatio(f, l);
    return f.Finish(ratio * (f.Sqrt(Quad(r) / 1000) * (Sqrt2 * 2)));
}
inline double DbmToVp(double l, double r) {
    Frame f;
    const Quad ratio = VoltageRatio(f, l);
    return f.Finish(ratio * (f.Sqrt(Quad(r) / 1000) * Sqrt2));
}

inline double VrmsToWatts(double v, double r) {
    Frame f;
    return f.Finish(f.Div(Quad(v) * v, r));
}
inline double VppToWatts(double v, double r) {
    Frame f;
    const Quad t = f.Div(v, Sqrt2 * 2);
    return f.Finish(f.Div(t * t, r));
}
inline double WattsToVrms(double p, double r) {
    Frame f;
    return f.Finish(f.Sqrt(Quad(p) * r));
}
inline double WattsToVpp(double p, double r) {
    Frame f;
    return f.Finish(Sqrt2 * (f.Sqrt(Quad(p) * r) * 2));
}
inline double WattsToVp(double p, double r) {
    Frame f;
    return f.Finish(Sqrt2 * f.Sqrt(Quad(p) * r));
}
inline double DbmToWatts(double l) {
    Frame f;
    return f.Finish(f.Pow10(Quad(l) / 10) / 1000);
}

inline double VrmsToDeviation(double v, double fRef, double lRef) {
    if (v == 0 || v < 0) {
        Frame f;
        return f.Finish(0);
    }
    const double ref = DbuToVrms(lRef);
    Frame f;
    return f.Finish(f.Div(fRef, f.Div(ref, v)));
}
inline double VppToDeviation(double v, double fRef, double lRef) {
    if (v == 0) {
        Frame f;
        return f.Finish(0);
    }
    const double ref = DbuToVrms(lRef);
    const double vrms = VppToVrms(v);
    Frame f;
    return f.Finish(f.Div(fRef, f.Div(ref, vrms)));
}
inline double DbuToDeviation(double l, double fRef, double lRef) {
    const double ref = DbuToVrms(lRef);
    const double vrms = DbuToVrms(l);
    Frame f;
    return f.Finish(f.Div(fRef, f.Div(ref, vrms)));
}
inline double DbmToDeviation(double l, double r, double fRef, double lRef) {
    const double ref = DbuToVrms(lRef);
    const double vrms = DbmToVrms(l, r);
    Frame f;
    return f.Finish(f.Div(fRef, f.Div(ref, vrms)));
}
inline double DeviationToVrms(double dev, double fRef, double lRef) {
    const double ref = DbuToVrms(lRef);
    Frame f;
    return f.Finish(f.Div(ref, f.Div(fRef, dev)));
}

inline double DbVoltageToGain(double x) {
    Frame f;
    return f.Finish(f.Exp(Ln10 * x / 20));
}
inline double DbPowerToGain(double x) {
    Frame f;
    return f.Finish(f.Exp(Ln10 * x / 10));
}
inline double GainToDbVoltage(double x) {
    Frame f;
    return f.Finish(20 * f.StrictLog10(x));
}
inline double GainToDbPower(double x) {
    Frame f;
    return f.Finish(10 * f.StrictLog10(x));
}

// The chain of a pair, written out again from the table of conversions; nothing for a pair
// without one.
inline std::optional<double> RunChain(uConv::UnitIndex from, uConv::UnitIndex to, double x) {
    using namespace uConv;
    // Into each target of units 0 to 12 from an RMS voltage.
    auto fromVrms = [](UnitIndex target, double v) {
        switch (target) {
        case UnitVpp:
            return VrmsToVpp(v);
        case UnitVp:
            return VrmsToVp(v);
        case UnitDbm50:
            return VrmsToDbm(v, 50);
        case UnitDbm600:
            return VrmsToDbm(v, 600);
        case UnitDbu:
            return VrmsToDbu(v);
        case UnitDbv:
            return VrmsToDbv(v);
        case UnitW4:
            return VrmsToWatts(v, 4);
        case UnitW8:
            return VrmsToWatts(v, 8);
        case UnitW50:
            return VrmsToWatts(v, 50);
        case UnitW600:
            return VrmsToWatts(v, 600);
        case UnitKhz75:
            return VrmsToDeviation(v, 75, 12);
        default:
            return VrmsToDeviation(v, 80, 12);
        }
    };
    // From a peak-to-peak voltage: the power and the deviation directly, the rest through RMS.
    auto fromVpp = [&](UnitIndex target, double v) {
        switch (target) {
        case UnitVrms:
            return VppToVrms(v);
        case UnitVp:
            return VppToVp(v);
        case UnitW4:
            return VppToWatts(v, 4);
        case UnitW8:
            return VppToWatts(v, 8);
        case UnitW50:
            return VppToWatts(v, 50);
        case UnitW600:
            return VppToWatts(v, 600);
        case UnitKhz75:
            return VppToDeviation(v, 75, 12);
        case UnitKhz80:
            return VppToDeviation(v, 80, 12);
        default:
            return fromVrms(target, VppToVrms(v));
        }
    };
    // From a dBm level: voltages directly, the watts as the power itself.
    auto fromDbm = [&](UnitIndex target, double l, double r) {
        switch (target) {
        case UnitVrms:
            return DbmToVrms(l, r);
        case UnitVpp:
            return DbmToVpp(l, r);
        case UnitVp:
            return DbmToVp(l, r);
        case UnitW4:
        case UnitW8:
        case UnitW50:
        case UnitW600:
            return DbmToWatts(l);
        case UnitKhz75:
            return DbmToDeviation(l, r, 75, 12);
        case UnitKhz80:
            return DbmToDeviation(l, r, 80, 12);
        default:
            return fromVrms(target, DbmToVrms(l, r));
        }
    };
    auto fromDbu = [&](UnitIndex target, double l) {
        switch (target) {
        case UnitVrms:
            return DbuToVrms(l);
        case UnitVpp:
            return DbuToVpp(l);
        case UnitVp:
            return DbuToVp(l);
        case UnitKhz75:
            return DbuToDeviation(l, 75, 12);
        case UnitKhz80:
            return DbuToDeviation(l, 80, 12);
        default:
            return fromVrms(target, DbuToVrms(l));
        }
    };
    auto fromDbv = [&](UnitIndex target, double l) {
        switch (target) {
        case UnitVrms:
            return DbvToVrms(l);
        case UnitVp:
            return VppToVp(VrmsToVpp(DbvToVrms(l)));
        default:
            return fromVrms(target, DbvToVrms(l));
        }
    };
    auto fromWatts = [&](UnitIndex target, double p, double r) {
        switch (target) {
        case UnitVrms:
            return WattsToVrms(p, r);
        case UnitVpp:
            return WattsToVpp(p, r);
        case UnitVp:
            return WattsToVp(p, r);
        default:
            return fromVrms(target, WattsToVrms(p, r));
        }
    };
    auto fromDeviation = [&](UnitIndex target, double dev, double fRef) {
        const double vrms = DeviationToVrms(dev, fRef, 12);
        return target == UnitVrms ? vrms : fromVrms(target, vrms);
    };

    if (from == to) {
        return std::nullopt;
    }
    if (from >= 0 && from <= UnitKhz80 && to >= 0 && to <= UnitKhz80) {
        switch (from) {
        case UnitVrms:
            return fromVrms(to, x);
        case UnitVpp:
            return fromVpp(to, x);
        case UnitVp:
            if (to == UnitVrms) {
                return VpToVrms(x);
            }
            return to == UnitVpp ? VpToVpp(x) : fromVpp(to, VpToVpp(x));
        case UnitDbm50:
            return fromDbm(to, x, 50);
        case UnitDbm600:
            return fromDbm(to, x, 600);
        case UnitDbu:
            return fromDbu(to, x);
        case UnitDbv:
            return fromDbv(to, x);
        case UnitW4:
            return fromWatts(to, x, 4);
        case UnitW8:
            return fromWatts(to, x, 8);
        case UnitW50:
            return fromWatts(to, x, 50);
        case UnitW600:
            return fromWatts(to, x, 600);
        case UnitKhz75:
            return fromDeviation(to, x, 75);
        default:
            return fromDeviation(to, x, 80);
        }
    }
    if (from == UnitDbVoltage && to == UnitGain) {
        return DbVoltageToGain(x);
    }
    if (from == UnitDbPower && to == UnitGain) {
        return DbPowerToGain(x);
    }
    if (from == UnitGain && to == UnitDbVoltage) {
        return GainToDbVoltage(x);
    }
    if (from == UnitGain && to == UnitDbPower) {
        return GainToDbPower(x);
    }
    return std::nullopt;
}

// One reference conversion, the roundings named in flip taken the other way. Returns in
// ambiguous the rounding points that came close to a midpoint.
inline Outcome Convert(uConv::UnitIndex from, uConv::UnitIndex to, double x, unsigned flip,
                       unsigned& ambiguous) {
    Current = Evaluation{};
    Current.Flip = flip;
    if (from == to) {
        Current.Result = {x, x, true, false};
    } else if (const auto value = RunChain(from, to, x)) {
        Current.Result.Value = *value; // Exact, Done and Error as the steps left them
    } else {
        Current.Result = {};
    }
    ambiguous = Current.Ambiguous;
    return Current.Result;
}

} // namespace quadref
