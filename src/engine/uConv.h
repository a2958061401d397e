// SPDX-License-Identifier: MIT
// The conversion engine: the eighteen level units, the thirty-one guarded steps and the pair table.
// Plain C++ without Qt, so the window, the command-line tool, the tests and the benchmarks share
// it.
#pragma once

#include <array>
#include <string_view>

namespace uConv {

// Position of a unit in the catalogue, in both unit lists, in the preferences and in the pair
// table: 0..17. Other values (−1 from a list without a selection) convert nothing.
using UnitIndex = int;

enum : UnitIndex {
    UnitVrms = 0,
    UnitVpp = 1,
    UnitVp = 2,
    UnitDbm50 = 3,
    UnitDbm600 = 4,
    UnitDbu = 5,
    UnitDbv = 6,
    UnitW4 = 7,
    UnitW8 = 8,
    UnitW50 = 9,
    UnitW600 = 10,
    UnitKhz75 = 11,
    UnitKhz80 = 12,
    UnitDbuv50 = 13,
    UnitDbuv75 = 14,
    UnitDbVoltage = 15,
    UnitDbPower = 16,
    UnitGain = 17,
};

inline constexpr int UnitCount = 18;

// True for the indexes that name a unit of the catalogue; only those may look up a caption.
constexpr bool IsValidUnit(UnitIndex index) {
    return index >= 0 && index < UnitCount;
}

// Captions in UTF-8: the list line of each unit, and the short label shown above its list.
extern const std::array<std::string_view, UnitCount> UnitLongNames;
extern const std::array<std::string_view, UnitCount> UnitShortNames;

// The engine's two flags. ConvertValue clears both; a failing step sets ConvError and every step
// that runs sets ConvDone. Only ConvDone && !ConvError means the value is a converted number.
extern bool ConvError;
extern bool ConvDone;

// The guarded steps. Each computes in 80-bit extended precision where the platform has it, rounds
// its result to a double on return, and never lets a failure out: a failing step sets ConvError
// and returns its fallback (−999 for VrmsToDbm, 0 for every other step).

// Voltage forms of a sine.
double VrmsToVpp(double v);
double VrmsToVp(double v);
double VppToVrms(double v);
double VppToVp(double v);
double VpToVrms(double v);
double VpToVpp(double v);

// Levels from an RMS voltage.
double VrmsToDbm(double v, double r);
double VrmsToDbu(double v);
double VrmsToDbv(double v);

// Voltages from a level.
double DbuToVrms(double l);
double DbuToVpp(double l);
double DbuToVp(double l);
double DbvToVrms(double l);
double DbmToVrms(double l, double r);
double DbmToVpp(double l, double r);
double DbmToVp(double l, double r);

// Power.
double VrmsToWatts(double v, double r);
double VppToWatts(double v, double r);
double WattsToVrms(double p, double r);
double WattsToVpp(double p, double r);
double WattsToVp(double p, double r);
double DbmToWatts(double l);

// FM deviation, proportional to the RMS voltage and equal to fRef at lRef dBu.
double VrmsToDeviation(double v, double fRef, double lRef);
double VppToDeviation(double v, double fRef, double lRef);
double DbuToDeviation(double l, double fRef, double lRef);
double DbmToDeviation(double l, double r, double fRef, double lRef);
double DeviationToVrms(double f, double fRef, double lRef);

// Ratios.
double DbVoltageToGain(double x);
double DbPowerToGain(double x);
double GainToDbVoltage(double x);
double GainToDbPower(double x);

// Converts x from one unit to another through the pair's chain of steps. Equal indexes pass x
// through; a pair without a chain (or an index outside 0..17) returns 0 with both flags false.
double ConvertValue(UnitIndex from, UnitIndex to, double x);

} // namespace uConv
