// SPDX-License-Identifier: MIT
// The level calculator: voltages and powers in any impedance, dBµV, dBmV, dBFS, FM deviation of any
// reference, gains, sums and waveforms, each result from the exact formula with one rounding.
// Plain C++ without Qt, beside the window's engine; its entry points are the four functions below.
#pragma once

#include "engine/numtext.h"

#include <optional>
#include <span>
#include <string_view>

namespace uLevelCalc {

// The calculator's units, by key.
enum class Key {
    Vrms, // RMS volts
    Vp,   // peak volts: crest × RMS
    Vpp,  // peak-to-peak volts: 2 × crest × RMS
    Dbv,  // 20·log10(Vrms / 1 V)
    Dbu,  // 20·log10(Vrms / √0.6 V)
    Dbmv, // 20·log10(Vrms / 1 mV)
    Dbuv, // 20·log10(Vrms / 1 µV)
    Dbfs, // 20·log10(Vrms / Vfs), Vfs the RMS voltage of Level dBu
    Khz,  // FM deviation in kHz, Deviation kHz at Level dBu, proportional to the RMS voltage
    W,    // watts
    Mw,   // milliwatts
    Dbm,  // 10·log10(P / 1 mW)
    Dbw,  // 10·log10(P / 1 W)
};

enum class Quantity { Voltage, Power };

constexpr Quantity QuantityOf(Key key) {
    return key >= Key::W ? Quantity::Power : Quantity::Voltage;
}

constexpr bool IsLevel(Key key) {
    return key == Key::Dbv || key == Key::Dbu || key == Key::Dbmv || key == Key::Dbuv ||
           key == Key::Dbfs || key == Key::Dbm || key == Key::Dbw;
}

struct Unit {
    Key Kind = Key::Vrms;
    std::optional<double> Impedance; // ohms, positive; not for Dbfs and Khz
    double Level = 0;                // Dbfs: the full scale in dBu; Khz: the reference in dBu
    double Deviation = 0;            // Khz: the deviation in kHz at Level, positive
};

// Why a unit's text was refused.
enum class UnitProblem {
    None,
    Unknown,          // no key of the calculator nor of the window
    Ratio,            // dbvoltage, dbpower, gain: ratios, which the window alone converts
    TwoParameters,    // more than one "@"
    ImpedanceInKey,   // "w8@4": the window's key holds its impedance already
    BadImpedance,     // "@0", "@-50", "@abc", "@"
    MissingLevel,     // "dbfs" without "@L"
    BadLevel,         // "dbfs@abc", "khz@75/abc"
    MissingReference, // "khz" without "@F/L", "khz@75" without "/L"
    BadDeviation,     // "khz@0/12", "khz@abc/12"
};

struct UnitReading {
    Unit Value;
    UnitProblem Problem = UnitProblem::None;
};

// Reads a unit: a calculator key in any letter case, optionally "@" and its parameter (an
// impedance in ohms, dbfs@L, khz@F/L), or one of the window's keys or numbers 0 to 14 with the same
// meaning ("w8" is w@8, "khz80" khz@80/12, "5@600" dbu@600). Numbers are read as
// numtext::ParseReal reads them in `format`.
UnitReading ReadUnit(std::string_view text, const numtext::NumberFormat& format);

// The peak factor of vp and vpp.
enum class Waveform { Sine, Square, Triangle };

struct Settings {
    Waveform Shape = Waveform::Sine; // crest √2, 1, √3
    std::optional<double> Crest;     // at least 1; instead of the waveform's
    double GainDb = 0;               // the source raised by this many dB before the target
    std::optional<double> Impedance; // for the units that carry none
};

// Why a pair cannot be converted, found before any value.
enum class PairProblem {
    None,
    NeedsImpedance,    // a voltage meets a power and neither unit nor Settings gives an impedance
    ImpedancesDiffer,  // a voltage meets a power, each with its own impedance
    SettingsImpedance, // Settings::Impedance differs from a unit's own
};

// A number of the engine's wide arithmetic, (Hi + Lo) × 2^Exp, held by a Pair.
struct WideNumber {
    double Hi = 0;
    double Lo = 0;
    int Exp = 0;
};

// A pair of units with everything that does not depend on the value worked out once.
struct Pair {
    Key From = Key::Vrms;
    Key To = Key::Vrms;
    PairProblem Problem = PairProblem::None;
    // The target's level in dB of its quantity is Source + Exact + Logarithmic, Source being the
    // source value (a level) or 10·SourcePower·log10|x| (a linear unit). Exact sums doubles,
    // Logarithmic the logarithms of the constants (zero when they cancel).
    WideNumber Exact;
    WideNumber Logarithmic;
    double ConstantHi = 0; // Exact + Logarithmic as a double-double
    double ConstantLo = 0;
    bool HasLogarithm = false;
    int SourcePower = 0; // 2 for a voltage, 1 for a power, 0 for a level
    // Between two linear units: target = x × Factor (SourcePower == TargetRoot), x² × Factor or
    // √(x × Factor).
    WideNumber Factor;
    int TargetRoot = 0; // 2 for a voltage, 1 for a power, 0 for a level
    bool Crossing = false;
};

// Works out a pair under the settings; Problem says when it cannot convert.
Pair Prepare(const Unit& from, const Unit& to, const Settings& settings);

struct Result {
    double Value = 0;
    bool Failed = false; // the level of a zero or negative quantity, the voltage of a negative
                         // power, or a result beyond the double range
};

// One value of the pair's source unit in its target unit. A prepared pair with a problem fails.
Result Convert(const Pair& pair, double x);

// The sum of values of the source unit, in the target unit: powers add (uncorrelated signals), or
// with `coherent` RMS voltages add (in-phase signals).
Result Sum(const Pair& pair, std::span<const double> values, bool coherent);

} // namespace uLevelCalc
