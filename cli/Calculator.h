// SPDX-License-Identifier: MIT
// The level calculator on the command line: which pairs keep the window's chain and which the
// calculator converts, the calculator's units read with messages that name them, their captions,
// and the one-value table, the sum and the list of its keys.
#pragma once

#include "CliText.h"
#include "engine/uLevelCalc.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What the command line asks of the calculator.
struct CalculatorRequest {
    uLevelCalc::Settings Settings;
    std::string ImpedanceText; // --impedance as written, for messages
    bool Any = false;          // --gain, --waveform, --crest, --impedance or --sum given
    numtext::NumberFormat Format;
};

// A command line the calculator cannot take: the line that names the problem.
struct CalculatorRefused {
    std::string Message;
};

// One value converted, whichever way.
struct Conversion {
    double Value = 0;
    double Result = 0;
    bool Done = false;
    bool Error = false;

    bool Converted() const { return Done && !Error; }
};

std::string ResultText(const Conversion& conversion, const NumberStyle& style);

// One pair as the tool converts it: through the window's chain, by the calculator, or not at all.
class PairConverter {
public:
    PairConverter() = default;
    // The window's chain of a pair of its units (or nothing, when it has none).
    static PairConverter Window(uConv::UnitIndex from, uConv::UnitIndex to);

    Conversion Convert(double value) const;
    // The pair's calculator sum; a window pair is never summed.
    Conversion Sum(std::span<const double> values, bool coherent) const;

    // The JSON fields of a conversion, without the braces, as today's for a window pair.
    void AppendJson(std::string& json, const Conversion& conversion) const;
    void AppendJson(std::string& json, std::span<const double> values,
                    const Conversion& conversion) const;

    // The target's key as written and its short caption; for a calculator target the key comes
    // first in a column's heading.
    const std::string& ToKey() const { return toKey_; }
    const std::string& ToCaption() const { return toCaption_; }
    bool ByCalculator() const { return calculator_.has_value(); }
    // A target written in a calculator form heads its column with its key.
    bool KeyedHeading() const { return keyedHeading_; }

private:
    friend PairConverter ConvertPair(std::string_view from, std::string_view to,
                                     const CalculatorRequest& request, bool lenient);
    friend PairConverter ConvertRow(std::string_view from, uLevelCalc::Key to,
                                    const CalculatorRequest& request);

    uConv::UnitIndex windowFrom_ = 0;
    uConv::UnitIndex windowTo_ = 0;
    std::optional<uLevelCalc::Pair> calculator_;
    bool nothing_ = false; // converts nothing: "-.--", not converted
    bool keyedHeading_ = false;
    std::string fromKey_;
    std::string toKey_;
    std::string toCaption_;
};

// The unit of the window written as its key or number; nothing for any other text.
std::optional<uConv::UnitIndex> WindowUnit(std::string_view text);

// True when the text names a unit of the calculator only (a new key, or any "@").
bool IsCalculatorForm(std::string_view text);

// How a pair converts: a pair of the window's keys that the window converts keeps its chain while
// no calculator option is given; otherwise both units are read as the calculator's, except the
// ratios, which convert only as the window does. Throws CalculatorRefused for a unit that reads as
// nothing or a pair that needs an impedance; with `lenient` such a pair converts nothing instead.
PairConverter ConvertPair(std::string_view from, std::string_view to,
                          const CalculatorRequest& request, bool lenient = false);

// The key of a unit's text as JSON and headings show it: in lower case, the parameter as written.
std::string KeyHeading(std::string_view text);

// The units of the one-value table of a source: the eighteen for a window key read as the
// window's, vrms vp vpp dbv dbu dbmv dbuv w mw dbm dbw otherwise.
std::vector<std::string> TableKeys(std::string_view from, const CalculatorRequest& request);

// The caption of a unit's text (the window's own short caption for a window pair's unit).
std::string UnitCaption(std::string_view text, const CalculatorRequest& request);

// The one-value table: the eighteen units for a window key alone, the calculator's units
// otherwise; exit code 0.
int WriteValueTable(std::string_view from, double value, const CalculatorRequest& request,
                    const NumberStyle& style, bool json, std::ostream& out);

// The keys after the eighteen of --list.
void WriteCalculatorKeys(std::ostream& out, std::size_t keyWidth);
void WriteCalculatorKeysJson(std::ostream& out);

} // namespace cli
