// SPDX-License-Identifier: MIT
// The level calculator on the command line. The window's bytes stay the window's: a pair of its
// keys that its table converts goes through ConvertValue; the calculator takes what it does not.
#include "Calculator.h"

#include "Cli.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace cli {

namespace {

// Turns two unit texts into a PairConverter that records one of three outcomes: the window's
// chain, a prepared calculator pair, or no conversion. ConvertPair does the reading and the
// refusing, and Convert, Sum and AppendJson then follow the recorded outcome without looking at
// the texts again. Refusals leave as CalculatorRefused with the finished message, so a caller
// needs only to print it. The one-value table is built from the same converters, one for each row.
// The order of the key table below counts: its first TableRows entries are the rows of that table,
// and the two keys with a mandatory parameter must stay after them.
struct CalculatorKey {
    std::string_view Key; // as --list shows it
    uLevelCalc::Key Kind;
    std::string_view Long; // --list's caption
};

// The calculator's keys in the order of its table, then the two that take a parameter.
constexpr std::array<CalculatorKey, 13> CalculatorKeys = {{
    {"vrms", uLevelCalc::Key::Vrms, "Tension efficace (Veff / Vrms)"},
    {"vp", uLevelCalc::Key::Vp, "Tension crête (Vc / Vp), crête de --waveform ou --crest"},
    {"vpp", uLevelCalc::Key::Vpp,
     "Tension crête à crête (Vcac / Vpp), crête de --waveform ou --crest"},
    {"dbv", uLevelCalc::Key::Dbv, "Décibels (dBV, réf. 1 V)"},
    {"dbu", uLevelCalc::Key::Dbu, "Décibels (dBu, réf. 775 mV)"},
    {"dbmv", uLevelCalc::Key::Dbmv, "Décibels (dBmV, réf. 1 mV)"},
    {"dbuv", uLevelCalc::Key::Dbuv, "Décibels (dBµV, réf. 1 µV)"},
    {"w", uLevelCalc::Key::W, "Puissance (Watts)"},
    {"mw", uLevelCalc::Key::Mw, "Puissance (milliwatts)"},
    {"dbm", uLevelCalc::Key::Dbm, "Puissance (dBm, réf. 1 mW)"},
    {"dbw", uLevelCalc::Key::Dbw, "Puissance (dBW, réf. 1 W)"},
    {"dbfs@L", uLevelCalc::Key::Dbfs, "Décibels (dBFS, pleine échelle : sinus à L dBu)"},
    {"khz@F/L", uLevelCalc::Key::Khz, "Déviation (KHz, F KHz à L dBu)"},
}};

// The rows of a calculator unit's table.
constexpr std::size_t TableRows = 11;

// Closes the plain text list of keys; the JSON list leaves it out.
constexpr std::string_view ImpedanceNote =
    "@Z après une tension ou une puissance : l'impédance en ohms (dbm@50, w@8, dbuv@75)";

// Only the ASCII letters change, whatever the locale, so the bytes of a UTF-8 character pass
// through intact.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text as JSON and column headings show it: the key in lower case, the parameter as written.
std::string KeyText(std::string_view text) {
    std::string key(text);
    // Without an "@", find gives npos and min brings it back to the size, so the whole text is
    // lowered: "KHZ@75/12" gives "khz@75/12" and "DBU" gives "dbu".
    const auto at = std::min(key.find('@'), key.size());
    std::transform(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(at), key.begin(), Lower);
    return key;
}

// Holds as long as the ratios are the last units of the window's numbering, with UnitDbVoltage the
// first of them.
bool IsRatio(uConv::UnitIndex index) {
    return index >= uConv::UnitDbVoltage;
}

// The window converts the pair: the same unit, or a chain of its table.
bool WindowConverts(uConv::UnitIndex from, uConv::UnitIndex to) {
    // A trial conversion of 1 made only for the flag it leaves in ConvDone; the flag must be read
    // before another ConvertValue replaces it.
    uConv::ConvertValue(from, to, 1);
    return uConv::ConvDone;
}

std::string Number(double x, const CalculatorRequest& request) {
    return numtext::FormatGeneral(x, request.Format);
}

// The short caption of a unit, with the parameters it carries written in the request's number
// format. An impedance joins the reference inside the parentheses.
std::string Caption(const uLevelCalc::Unit& unit, const CalculatorRequest& request) {
    using uLevelCalc::Key;
    // Builds "base (inside, Z ohms)" and drops what is absent: Vrms at 600 ohms gives "Veff (Vrms,
    // 600 ohms)", W at 8 ohms gives "Watts (8 ohms)".
    const auto ohms = [&](std::string_view base, std::string_view inside) {
        std::string caption(base);
        caption += " (";
        caption += inside;
        if (unit.Impedance) {
            caption += inside.empty() ? "" : ", ";
            caption += Number(*unit.Impedance, request) + " ohms";
        }
        // With neither a reference nor an impedance only the opening " (" was added; its two
        // characters are taken off again, which leaves "Watts" alone.
        if (caption.ends_with(" (")) {
            caption.resize(caption.size() - 2);
            return caption;
        }
        return caption + ")";
    };
    switch (unit.Kind) {
    case Key::Vrms:
        return ohms("Veff", "Vrms");
    case Key::Vp:
        return ohms("Vc", "Vp");
    case Key::Vpp:
        return ohms("Vcac", "Vpp");
    case Key::Dbv:
        return ohms("dBV", "réf. 1 V");
    case Key::Dbu:
        return ohms("dBu", "réf. 775 mV");
    case Key::Dbmv:
        return ohms("dBmV", "réf. 1 mV");
    case Key::Dbuv:
        return ohms("dBµV", "réf. 1 µV");
    case Key::Dbfs:
        return "dBFS (0 dBFS = " + Number(unit.Level, request) + " dBu)";
    case Key::Khz:
        return "KHz (" + Number(unit.Deviation, request) + " KHz / " + Number(unit.Level, request) +
               " dBu)";
    case Key::W:
        return ohms("Watts", "");
    case Key::Mw:
        return ohms("mW", "");
    case Key::Dbm:
        // The impedance takes the place of the 1 mW reference here instead of following it, so
        // this caption does not go through the lambda.
        return unit.Impedance ? "dBm (1 mW / " + Number(*unit.Impedance, request) + " ohms)"
                              : std::string("dBm (réf. 1 mW)");
    case Key::Dbw:
        return ohms("dBW", "réf. 1 W");
    }
    return {};
}

// A unit of the calculator, or the line that says why the text is none.
uLevelCalc::Unit ReadCalculatorUnit(std::string_view text, std::string_view role,
                                    const CalculatorRequest& request) {
    const auto reading = uLevelCalc::ReadUnit(text, request.Format);
    const std::string quoted = Quoted(text);
    // The key alone, in lower case, so that the examples in the messages can add a parameter of
    // their own: "DBM@abc" suggests "dbm@50".
    const std::string key = KeyText(text.substr(0, text.find('@')));
    using uLevelCalc::UnitProblem;
    switch (reading.Problem) {
    case UnitProblem::None:
        return reading.Value;
    case UnitProblem::Ratio:
        // A ratio with a parameter gets its own message, since its key is a valid one; without a
        // parameter it falls through to the list of valid units.
        if (text.find('@') != std::string_view::npos) {
            throw CalculatorRefused{"unité " + std::string(role) + " incorrecte : " + quoted +
                                    " (un rapport ne prend pas de paramètre)"};
        }
        [[fallthrough]];
    case UnitProblem::Unknown: {
        std::string keys;
        for (const auto k : uRes::SUnitKeys) {
            keys += keys.empty() ? "" : " ";
            keys += k;
        }
        // The calculator's own keys are named too, so that a mistyped one is not answered with
        // the window's list alone.
        std::string calculatorKeys;
        // Each key is preceded by a space, the first one too, because the message puts this list
        // right after a colon.
        for (const auto& k : CalculatorKeys) {
            calculatorKeys += " ";
            calculatorKeys += k.Key;
        }
        throw CalculatorRefused{
            "unité " + std::string(role) + " inconnue : " + quoted + " (unités valides : " + keys +
            ", ou leur numéro de 0 à 17 ; calculateur :" + calculatorKeys + ")"};
    }
    case UnitProblem::TwoParameters:
        throw CalculatorRefused{"unité " + std::string(role) + " incorrecte : " + quoted +
                                " (un seul « @ » : clé@paramètre)"};
    case UnitProblem::ImpedanceInKey:
        throw CalculatorRefused{"unité " + std::string(role) + " incorrecte : " + quoted + " (" +
                                key + " porte déjà son paramètre)"};
    case UnitProblem::BadImpedance:
        throw CalculatorRefused{"impédance incorrecte dans " + quoted +
                                " (un nombre d'ohms positif, par exemple " + key + "@50)"};
    case UnitProblem::MissingLevel:
        throw CalculatorRefused{"niveau de pleine échelle manquant : " + quoted +
                                " (dbfs@L, L en dBu, par exemple dbfs@18)"};
    case UnitProblem::BadLevel:
        throw CalculatorRefused{"niveau incorrect dans " + quoted + " (un nombre de dBu)"};
    case UnitProblem::MissingReference:
        throw CalculatorRefused{"référence manquante : " + quoted +
                                " (khz@F/L : F KHz à L dBu, par exemple khz@75/12)"};
    case UnitProblem::BadDeviation:
        throw CalculatorRefused{"déviation incorrecte dans " + quoted +
                                " (un nombre de KHz positif, par exemple khz@75/12)"};
    }
    return reading.Value;
}

// The line that says why a pair needs what it was not given.
std::string PairMessage(uLevelCalc::PairProblem problem, std::string_view from,
                        const uLevelCalc::Unit& fromUnit, std::string_view to,
                        const uLevelCalc::Unit& toUnit, const CalculatorRequest& request) {
    using uLevelCalc::PairProblem;
    // Both texts and both units are needed: the texts are quoted as they were typed, while the
    // units tell which side can carry an impedance or holds the conflicting one.
    switch (problem) {
    case PairProblem::NeedsImpedance: {
        // The target takes the impedance in its text unless it cannot carry one.
        const bool toCarries =
            toUnit.Kind != uLevelCalc::Key::Dbfs && toUnit.Kind != uLevelCalc::Key::Khz;
        const bool fromCarries =
            fromUnit.Kind != uLevelCalc::Key::Dbfs && fromUnit.Kind != uLevelCalc::Key::Khz;
        std::string suggestion;
        // From "w" to "vrms" the advice is "vrms@50 ou --impedance 50"; from "w" to "dbfs@18" it
        // is "w@50 ou --impedance 50". Between dbfs and khz neither key can carry an impedance and
        // only the option is named.
        if (toCarries || fromCarries) {
            suggestion = KeyText(toCarries ? to : from) + "@50 ou ";
        }
        return "impédance nécessaire : " + suggestion + "--impedance 50";
    }
    case PairProblem::ImpedancesDiffer:
        return "impédances différentes : " + Quoted(from) + " et " + Quoted(to) +
               " (une tension et une puissance se convertissent dans une seule impédance)";
    case PairProblem::SettingsImpedance:
        // Blames the source when its own impedance differs from the option's, and the target
        // otherwise. Settings.Impedance is read without a test, so this problem presupposes that
        // the option has a value.
        return "--impedance " + request.ImpedanceText + " contredit " +
               Quoted(fromUnit.Impedance && *fromUnit.Impedance != *request.Settings.Impedance
                          ? from
                          : to);
    case PairProblem::None:
        break;
    }
    return {};
}

// Writes a JSON array such as [1, 2.5]; no values give [].
void AppendValues(std::string& json, std::span<const double> values) {
    json += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        json += i > 0 ? ", " : "";
        AppendJsonNumber(json, values[i]);
    }
    json += ']';
}

} // namespace

// A value not converted and a conversion that failed show the same placeholder; only the JSON
// fields tell them apart.
std::string ResultText(const Conversion& conversion, const NumberStyle& style) {
    return conversion.Converted() ? NumberText(conversion.Result, style)
                                  : std::string(uRes::SNoNumber);
}

// Leaves calculator_ empty and nothing_ false, which is what sends Convert and AppendJson to the
// window's branch. Both indexes must be valid units, as they are used to look up the keys and the
// caption.
PairConverter PairConverter::Window(uConv::UnitIndex from, uConv::UnitIndex to) {
    PairConverter pair;
    pair.windowFrom_ = from;
    pair.windowTo_ = to;
    pair.fromKey_ = Key(from);
    pair.toKey_ = Key(to);
    pair.toCaption_ = uConv::UnitShortNames[static_cast<std::size_t>(to)];
    return pair;
}

Conversion PairConverter::Convert(double value) const {
    // Tested first: a pair that converts nothing reports neither done nor error, and its result of
    // 0 is only a filler.
    if (nothing_) {
        return {value, 0, false, false};
    }
    if (calculator_) {
        const auto result = uLevelCalc::Convert(*calculator_, value);
        // The calculator counts as done even when it fails; the failure travels in Error, and
        // Converted() needs both flags.
        return {value, result.Value, true, result.Failed};
    }
    // The qualifier is required: inside the class, a plain Convert would find this member instead
    // of the function of the namespace.
    const auto outcome = cli::Convert(windowFrom_, windowTo_, value);
    return {value, outcome.Result, outcome.Done, outcome.Error};
}

Conversion PairConverter::Sum(std::span<const double> values, bool coherent) const {
    // The default Conversion is not done, so a sum asked of a window pair, or of one that converts
    // nothing, shows as the placeholder.
    if (!calculator_) {
        return {};
    }
    const auto result = uLevelCalc::Sum(*calculator_, values, coherent);
    // Value stays 0 because a sum has no single input; the AppendJson overload that takes the
    // terms writes them in its place.
    return {0, result.Value, true, result.Failed};
}

void PairConverter::AppendJson(std::string& json, const Conversion& conversion) const {
    // Window pairs go through the shared writer of window fields. Calculator pairs, and those that
    // convert nothing, have no pair of window indexes to give it and are written here from their
    // key texts.
    if (!calculator_ && !nothing_) {
        AppendJsonFields(json, {windowFrom_, windowTo_, conversion.Value, conversion.Result,
                                conversion.Done, conversion.Error});
        return;
    }
    std::string value;
    AppendJsonNumber(value, conversion.Value);
    json += "\"from\": ";
    AppendJsonString(json, fromKey_);
    json += ", \"to\": ";
    AppendJsonString(json, toKey_);
    json += ", \"value\": " + value + ", \"result\": ";
    AppendJsonNumber(json, conversion.Result);
    json += conversion.Done ? ", \"done\": true" : ", \"done\": false";
    json += conversion.Error ? ", \"error\": true" : ", \"error\": false";
}

// Has the other overload write the fields, then cuts out the single value and puts the list there:
// "value": 0, "result": 3 becomes "value": [1, 2], "result": 3. Both search texts must match that
// overload's output to the character, spaces included.
void PairConverter::AppendJson(std::string& json, std::span<const double> values,
                               const Conversion& conversion) const {
    std::string fields;
    AppendJson(fields, conversion);
    // The value is the list of the terms.
    const auto value = fields.find("\"value\": ");
    const auto end = fields.find(", \"result\"");
    std::string list;
    AppendValues(list, values);
    // 9 is the length of "value": with its quotes, its colon and the space after it, so the head
    // that is kept ends just before the number.
    json += fields.substr(0, value + 9) + list + fields.substr(end);
}

std::optional<uConv::UnitIndex> WindowUnit(std::string_view text) {
    for (uConv::UnitIndex index = 0; index < uConv::UnitCount; ++index) {
        // Only the typed text is lowered, so the comparison counts on the window's keys being in
        // lower case already.
        if (std::ranges::equal(text, Key(index), [](char a, char b) { return Lower(a) == b; })) {
            return index;
        }
    }
    uConv::UnitIndex index = -1;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, index);
    // The number must fill the whole text: "12" is a unit, "12a" is not. The test for the minus
    // sign is there for "-0", which would otherwise read as unit 0.
    if (!text.empty() && text[0] != '-' && ec == std::errc() && ptr == end &&
        uConv::IsValidUnit(index)) {
        return index;
    }
    return std::nullopt;
}

// True for every text that WindowUnit does not know, a mistyped one included; whether the
// calculator knows it comes out only when the unit is read.
bool IsCalculatorForm(std::string_view text) {
    return !WindowUnit(text);
}

PairConverter ConvertPair(std::string_view from, std::string_view to,
                          const CalculatorRequest& request, bool lenient) {
    const auto windowFrom = WindowUnit(from);
    const auto windowTo = WindowUnit(to);
    // A ratio stays with the window even when the window has no chain for the pair, so it gives
    // the placeholder rather than a refusal. Two other window keys without a chain go on to the
    // calculator, as does every pair once an option is given.
    if (windowFrom && windowTo && !request.Any &&
        (WindowConverts(*windowFrom, *windowTo) || IsRatio(*windowFrom) || IsRatio(*windowTo))) {
        return PairConverter::Window(*windowFrom, *windowTo);
    }
    PairConverter pair;
    // A window key is written as the window's JSON writes it, whatever its case or number.
    pair.fromKey_ = windowFrom ? std::string(Key(*windowFrom)) : KeyText(from);
    pair.toKey_ = windowTo ? std::string(Key(*windowTo)) : KeyText(to);
    // Only a target that is not a window unit puts its key in the heading; a window key converted
    // by the calculator keeps a plain heading.
    pair.keyedHeading_ = !windowTo;
    // Ratios convert only among themselves, as the window does.
    const bool ratio = (windowFrom && IsRatio(*windowFrom)) || (windowTo && IsRatio(*windowTo));
    // A ratio is given an empty unit because the calculator's reader would refuse it. The other
    // side is still read, so a bad text there is reported before anything about the ratio.
    const auto fromUnit = ratio && windowFrom && IsRatio(*windowFrom)
                              ? uLevelCalc::Unit{}
                              : ReadCalculatorUnit(from, "de départ", request);
    const auto toUnit = ratio && windowTo && IsRatio(*windowTo)
                            ? uLevelCalc::Unit{}
                            : ReadCalculatorUnit(to, "d'arrivée", request);
    // Thrown even when lenient: that flag softens only the problems Prepare finds in a pair, not a
    // bad unit or an option given with a ratio.
    if (ratio && request.Any) {
        throw CalculatorRefused{
            "les rapports (dbvoltage, dbpower, gain) ne prennent pas les options du calculateur"};
    }
    // Reached with one ratio and one calculator form, such as gain to dbu@600: both texts are
    // valid, yet nothing converts between them.
    if (ratio) {
        pair.nothing_ = true;
        pair.toCaption_ =
            windowTo && IsRatio(*windowTo)
                ? std::string(uConv::UnitShortNames[static_cast<std::size_t>(*windowTo)])
                : Caption(toUnit, request);
        return pair;
    }
    // A window key keeps the window's caption.
    pair.toCaption_ = windowTo
                          ? std::string(uConv::UnitShortNames[static_cast<std::size_t>(*windowTo)])
                          : Caption(toUnit, request);
    // Prepare settles the impedance and the options once for the pair; Convert and Sum then reuse
    // its result for each value.
    const auto prepared = uLevelCalc::Prepare(fromUnit, toUnit, request.Settings);
    if (prepared.Problem != uLevelCalc::PairProblem::None) {
        if (!lenient) {
            throw CalculatorRefused{
                PairMessage(prepared.Problem, from, fromUnit, to, toUnit, request)};
        }
        // The keys and the caption are already set, so a row of the table still shows its labels
        // beside the placeholder.
        pair.nothing_ = true;
        return pair;
    }
    pair.calculator_ = prepared;
    return pair;
}

std::string KeyHeading(std::string_view text) {
    return KeyText(text);
}

// These lists must agree with the choice in WriteValueTable, which uses the same test on the
// source and the options.
std::vector<std::string> TableKeys(std::string_view from, const CalculatorRequest& request) {
    std::vector<std::string> keys;
    if (WindowUnit(from) && !request.Any) {
        for (const auto key : uRes::SUnitKeys) {
            keys.emplace_back(key);
        }
        return keys;
    }
    // Stops before dbfs@L and khz@F/L: their letters stand for parameters, and those texts would
    // be refused as units.
    for (std::size_t i = 0; i < TableRows; ++i) {
        keys.emplace_back(CalculatorKeys[i].Key);
    }
    return keys;
}

// Throws CalculatorRefused, worded for a source unit, when the text is neither a window unit nor
// one of the calculator's.
std::string UnitCaption(std::string_view text, const CalculatorRequest& request) {
    if (const auto window = WindowUnit(text)) {
        return std::string(uConv::UnitShortNames[static_cast<std::size_t>(*window)]);
    }
    return Caption(ReadCalculatorUnit(text, "de départ", request), request);
}

// Every row is prepared and converted before the first character is written, so a refusal leaves
// the output untouched. Rows without a result do not change the exit code.
int WriteValueTable(std::string_view from, double value, const CalculatorRequest& request,
                    const NumberStyle& style, bool json, std::ostream& out) {
    const auto window = WindowUnit(from);
    const bool windowRows = window && !request.Any;
    if (!windowRows) {
        if (window && IsRatio(*window)) {
            throw CalculatorRefused{"les rapports (dbvoltage, dbpower, gain) ne prennent pas "
                                    "les options du calculateur"};
        }
        // Called only for its refusal; the unit is dropped, and ConvertPair reads the text again
        // for each row.
        ReadCalculatorUnit(from, "de départ", request);
    }
    const auto keys = TableKeys(from, request);
    std::vector<PairConverter> rows;
    for (const auto& key : keys) {
        // Lenient, so a row that lacks an impedance shows the placeholder instead of ending the
        // whole table. A window source given by its number is passed on as its key.
        rows.push_back(ConvertPair(windowRows ? Key(*window) : from, key, request, true));
    }
    std::vector<Conversion> conversions;
    for (const auto& row : rows) {
        conversions.push_back(row.Convert(value));
    }
    if (json) {
        out << "[\n";
        // keys, rows and conversions run in parallel: the same index stands for the same unit in
        // all of them, and in results below.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string object = "{";
            rows[i].AppendJson(object, conversions[i]);
            out << "  " << object << "}" << (i + 1 < rows.size() ? ",\n" : "\n");
        }
        out << "]\n";
        return ExitConverted;
    }
    std::vector<std::string> results;
    std::size_t keyWidth = 0;
    std::size_t resultWidth = 0;
    // A first pass to find the widest key and result, as the padding of the first line already
    // depends on the last.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        results.push_back(ResultText(conversions[i], style));
        keyWidth = std::max(keyWidth, Width(keys[i]));
        resultWidth = std::max(resultWidth, Width(results[i]));
    }
    // Keys to the left, numbers to the right so that their magnitudes line up, captions last.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out << keys[i] << Padding(keyWidth, keys[i]) << "  " << Padding(resultWidth, results[i])
            << results[i] << "  " << rows[i].ToCaption() << '\n';
    }
    return ExitConverted;
}

// The caller gives the width, so that these lines can align with the list printed before them.
void WriteCalculatorKeys(std::ostream& out, std::size_t keyWidth) {
    for (const auto& key : CalculatorKeys) {
        out << "    " << key.Key << Padding(keyWidth, key.Key) << "  " << key.Long << '\n';
    }
    out << "    " << ImpedanceNote << '\n';
}

// Writes only the objects, with a comma between them and none after the last; the brackets, and a
// comma after any earlier entry, are the caller's.
void WriteCalculatorKeysJson(std::ostream& out) {
    const CalculatorRequest plain;
    for (std::size_t i = 0; i < CalculatorKeys.size(); ++i) {
        const auto& key = CalculatorKeys[i];
        uLevelCalc::Unit unit;
        unit.Kind = key.Kind;
        // The unit has its kind and no parameters, so the caption is the general one, "dBm (réf. 1
        // mW)" for instance.
        std::string shortCaption = Caption(unit, plain);
        // Caption would print the default level and deviation of the empty unit as if they were
        // real settings, so these two keys get captions with the letters of their parameters.
        if (key.Kind == uLevelCalc::Key::Dbfs) {
            shortCaption = "dBFS (0 dBFS = L dBu)";
        } else if (key.Kind == uLevelCalc::Key::Khz) {
            shortCaption = "KHz (F KHz / L dBu)";
        }
        std::string line = "  {\"key\": ";
        AppendJsonString(line, key.Key);
        line += ", \"long\": ";
        AppendJsonString(line, key.Long);
        line += ", \"short\": ";
        AppendJsonString(line, shortCaption);
        line += "}";
        out << line << (i + 1 < CalculatorKeys.size() ? ",\n" : "\n");
    }
}

} // namespace cli
