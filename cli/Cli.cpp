// SPDX-License-Identifier: MIT
// voltaris-cli: reads the command line, converts through ConvertValue and writes the outcome as
// text or JSON, with the exit code that tells a script what happened.
#include "Cli.h"

#include "uConv.h"
#include "voltaris_version.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

namespace cli {

namespace {

constexpr std::string_view ProgramName = "voltaris-cli";

// The units' keys on the command line, in index order.
constexpr std::array<std::string_view, uConv::UnitCount> UnitKeys = {
    "vrms", "vpp",  "vp",    "dbm50", "dbm600", "dbu",    "dbv",       "w4",      "w8",
    "w50",  "w600", "khz75", "khz80", "dbuv50", "dbuv75", "dbvoltage", "dbpower", "gain",
};

// Shown when nothing converted a number, as in the window's target field.
constexpr std::string_view NoNumberText = "-.--";

constexpr int MaxDecimals = 18;

constexpr std::string_view UsageText =
    "Utilisation : voltaris-cli [--decimals N] [--locale] [--json] VALEUR DE [VERS]\n"
    "              voltaris-cli --list [--json]\n"
    "              voltaris-cli --help | --version\n";

constexpr std::string_view HelpText =
    "\n"
    "Convertit VALEUR de l'unité DE vers l'unité VERS ; sans VERS, vers chacune des 18 unités.\n"
    "DE et VERS : la clé d'une unité, en majuscules ou minuscules, ou son numéro de 0 à 17\n"
    "(voir --list). VALEUR s'écrit avec un point décimal, ou avec --locale le séparateur des\n"
    "réglages régionaux ; un nombre négatif est lu comme VALEUR.\n"
    "\n"
    "Options :\n"
    "  --decimals N  résultats écrits avec N décimales, de 1 à 18 (0, par défaut : au plus\n"
    "                15 chiffres significatifs)\n"
    "  --locale      nombres lus et écrits avec le séparateur décimal des réglages régionaux\n"
    "  --json        résultat en JSON\n"
    "  --list        liste des unités : numéro, clé, libellé\n"
    "  --help        cette aide\n"
    "  --version     version du programme\n"
    "  --            fin des options\n"
    "\n"
    "Codes de sortie :\n"
    "  0  valeur convertie (sans erreur), ou table, liste, aide, version écrites\n"
    "  1  sortie impossible à écrire\n"
    "  2  ligne de commande incorrecte\n"
    "  3  Valeur convertie (avec erreur) : une étape du calcul a échoué\n"
    "  4  Valeur non convertie : ces deux unités ne se convertissent pas\n";

constexpr std::string_view StepFailedText = "Valeur convertie (avec erreur)";
constexpr std::string_view NotConvertedText = "Valeur non convertie";

// The command line, read.
struct Request {
    bool Help = false;
    bool Version = false;
    bool List = false;
    bool Json = false;
    int Decimals = 0; // 0: general text
    numtext::NumberFormat Format;
    std::vector<std::string> Positionals;
};

// A bad command line: the line that names the problem.
struct UsageError {
    std::string Message;
};

std::string Quoted(std::string_view text) {
    std::string quoted = "« ";
    quoted += text;
    quoted += " »";
    return quoted;
}

std::string ValidKeysText() {
    std::string text;
    for (const auto key : UnitKeys) {
        if (!text.empty()) {
            text += ' ';
        }
        text += key;
    }
    return text;
}

// The first Unicode character of UTF-8 text when the text holds exactly one; nothing otherwise.
std::optional<char32_t> SingleCharacter(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() != length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

// A number of decimals: the whole text is a decimal integer from 0 to 18.
std::optional<int> ParseDecimals(std::string_view text) {
    int n = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || text[0] == '-' || ec != std::errc() || ptr != end || n > MaxDecimals) {
        return std::nullopt;
    }
    return n;
}

// A unit: its key in any letter case, or its index 0..17 in decimal digits.
std::optional<uConv::UnitIndex> ParseUnit(std::string_view text) {
    for (uConv::UnitIndex index = 0; index < uConv::UnitCount; ++index) {
        const auto key = UnitKeys[static_cast<std::size_t>(index)];
        if (std::ranges::equal(text, key, [](char a, char b) {
                return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
            })) {
            return index;
        }
    }
    uConv::UnitIndex index = -1;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, index);
    if (!text.empty() && text[0] != '-' && ec == std::errc() && ptr == end &&
        uConv::IsValidUnit(index)) {
        return index;
    }
    return std::nullopt;
}

uConv::UnitIndex RequireUnit(std::string_view text, std::string_view role) {
    if (const auto index = ParseUnit(text)) {
        return *index;
    }
    throw UsageError{"unité " + std::string(role) + " inconnue : " + Quoted(text) +
                     " (unités valides : " + ValidKeysText() + ", ou leur numéro de 0 à 17)"};
}

// An argument that starts with "-" and is no option: the value when it reads as a number.
// A "-" before a digit or a separator can only have been meant as a number.
std::string DashArgument(std::string_view arg, const numtext::NumberFormat& format) {
    if (numtext::ParseReal(arg, format)) {
        return std::string(arg);
    }
    const auto second = arg.substr(1);
    const bool looksNumeric =
        !second.empty() &&
        ((second[0] >= '0' && second[0] <= '9') || second[0] == '.' || second[0] == ',' ||
         SingleCharacter(second.substr(0, 1)) == format.DecimalSeparator);
    if (looksNumeric) {
        throw UsageError{"nombre mal formé : " + Quoted(arg)};
    }
    throw UsageError{"option inconnue : " + Quoted(arg)};
}

Request ParseArgs(const std::vector<std::string>& args, RegionalFormatReader regional) {
    Request request;
    // --locale changes how every argument that starts with "-" is told apart from the options,
    // wherever it stands among them.
    const auto endOfOptions = std::ranges::find(args, "--");
    if (std::find(args.begin(), endOfOptions, "--locale") != endOfOptions) {
        request.Format = regional();
    }

    constexpr std::string_view DecimalsOption = "--decimals";
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            request.Positionals.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            request.Help = true;
        } else if (arg == "--version") {
            request.Version = true;
        } else if (arg == "--list") {
            request.List = true;
        } else if (arg == "--json") {
            request.Json = true;
        } else if (arg == "--locale") {
            // read above
        } else if (arg == DecimalsOption || arg.starts_with("--decimals=")) {
            std::string_view value;
            if (arg == DecimalsOption) {
                if (i + 1 == args.size()) {
                    throw UsageError{"valeur manquante pour --decimals (un entier de 0 à 18)"};
                }
                value = args[++i];
            } else {
                value = arg.substr(DecimalsOption.size() + 1);
            }
            const auto decimals = ParseDecimals(value);
            if (!decimals) {
                throw UsageError{"valeur incorrecte pour --decimals : " + Quoted(value) +
                                 " (un entier de 0 à 18)"};
            }
            request.Decimals = *decimals;
        } else {
            request.Positionals.push_back(DashArgument(arg, request.Format));
        }
    }
    return request;
}

std::string NumberText(double x, const Request& request) {
    return request.Decimals == 0 ? numtext::FormatGeneral(x, request.Format)
                                 : numtext::FormatFixed(x, request.Decimals, request.Format);
}

// The shortest text that reads back as the same double; null for what JSON cannot hold.
std::string JsonNumber(double x) {
    if (!std::isfinite(x)) {
        return "null";
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
    return {buffer.data(), result.ptr};
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr std::string_view Hex = "0123456789abcdef";
            json += "\\u00";
            json += Hex[static_cast<unsigned char>(c) >> 4];
            json += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            json += c;
        }
    }
    return json + '"';
}

std::string_view Key(uConv::UnitIndex index) {
    return UnitKeys[static_cast<std::size_t>(index)];
}

// Characters on a terminal line, for the alignment of the table: UTF-8 lead bytes.
std::size_t Width(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padding(std::size_t width, std::string_view text) {
    return std::string(width - std::min(width, Width(text)), ' ');
}

// One conversion and the engine's flags right after it.
struct Outcome {
    uConv::UnitIndex From;
    uConv::UnitIndex To;
    double Value;
    double Result;
    bool Done;
    bool Error;

    bool Converted() const { return Done && !Error; }
};

Outcome Convert(uConv::UnitIndex from, uConv::UnitIndex to, double value) {
    const double result = uConv::ConvertValue(from, to, value);
    return {from, to, value, result, uConv::ConvDone, uConv::ConvError};
}

std::string JsonObject(const Outcome& outcome) {
    return "{\"from\": " + JsonString(Key(outcome.From)) +
           ", \"to\": " + JsonString(Key(outcome.To)) +
           ", \"value\": " + JsonNumber(outcome.Value) +
           ", \"result\": " + JsonNumber(outcome.Result) +
           ", \"done\": " + (outcome.Done ? "true" : "false") +
           ", \"error\": " + (outcome.Error ? "true" : "false") + "}";
}

int WriteList(const Request& request, std::ostream& out) {
    if (request.Json) {
        out << "[\n";
        for (uConv::UnitIndex index = 0; index < uConv::UnitCount; ++index) {
            const auto i = static_cast<std::size_t>(index);
            out << "  {\"index\": " << index << ", \"key\": " << JsonString(UnitKeys[i])
                << ", \"long\": " << JsonString(uConv::UnitLongNames[i])
                << ", \"short\": " << JsonString(uConv::UnitShortNames[i]) << "}"
                << (index + 1 < uConv::UnitCount ? ",\n" : "\n");
        }
        out << "]\n";
        return ExitConverted;
    }
    std::size_t keyWidth = 0;
    for (const auto key : UnitKeys) {
        keyWidth = std::max(keyWidth, key.size());
    }
    for (uConv::UnitIndex index = 0; index < uConv::UnitCount; ++index) {
        const auto i = static_cast<std::size_t>(index);
        out << (index < 10 ? " " : "") << index << "  " << UnitKeys[i]
            << Padding(keyWidth, UnitKeys[i]) << "  " << uConv::UnitLongNames[i] << '\n';
    }
    return ExitConverted;
}

int WriteConversion(const Request& request, uConv::UnitIndex from, uConv::UnitIndex to,
                    double value, std::ostream& out, std::ostream& err) {
    const auto outcome = Convert(from, to, value);
    if (request.Json) {
        out << JsonObject(outcome) << '\n';
    } else {
        out << (outcome.Converted() ? NumberText(outcome.Result, request)
                                    : std::string(NoNumberText))
            << '\n';
    }
    if (!outcome.Done) {
        err << NotConvertedText << '\n';
        return ExitNotConverted;
    }
    if (outcome.Error) {
        err << StepFailedText << '\n';
        return ExitStepFailed;
    }
    return ExitConverted;
}

int WriteTable(const Request& request, uConv::UnitIndex from, double value, std::ostream& out) {
    std::array<Outcome, uConv::UnitCount> outcomes{};
    for (uConv::UnitIndex to = 0; to < uConv::UnitCount; ++to) {
        outcomes[static_cast<std::size_t>(to)] = Convert(from, to, value);
    }
    if (request.Json) {
        out << "[\n";
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            out << "  " << JsonObject(outcomes[i]) << (i + 1 < outcomes.size() ? ",\n" : "\n");
        }
        out << "]\n";
        return ExitConverted;
    }
    std::array<std::string, uConv::UnitCount> results;
    std::size_t keyWidth = 0;
    std::size_t resultWidth = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        results[i] = outcomes[i].Converted() ? NumberText(outcomes[i].Result, request)
                                             : std::string(NoNumberText);
        keyWidth = std::max(keyWidth, UnitKeys[i].size());
        resultWidth = std::max(resultWidth, Width(results[i]));
    }
    // Keys to the left, numbers to the right so that their magnitudes line up, captions last.
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        out << UnitKeys[i] << Padding(keyWidth, UnitKeys[i]) << "  "
            << Padding(resultWidth, results[i]) << results[i] << "  " << uConv::UnitShortNames[i]
            << '\n';
    }
    return ExitConverted;
}

int Run(const Request& request, std::ostream& out, std::ostream& err) {
    if (request.Help) {
        out << UsageText << HelpText;
        return ExitConverted;
    }
    if (request.Version) {
        out << ProgramName << ' ' << VoltarisVersion << '\n';
        return ExitConverted;
    }
    const auto& positionals = request.Positionals;
    if (request.List) {
        if (!positionals.empty()) {
            throw UsageError{"argument en trop avec --list : " + Quoted(positionals.front())};
        }
        return WriteList(request, out);
    }
    if (positionals.empty()) {
        throw UsageError{"arguments manquants : VALEUR et DE"};
    }
    if (positionals.size() == 1) {
        throw UsageError{"argument manquant : l'unité de départ DE"};
    }
    if (positionals.size() > 3) {
        throw UsageError{"argument en trop : " + Quoted(positionals[3])};
    }
    const auto value = numtext::ParseReal(positionals[0], request.Format);
    if (!value) {
        throw UsageError{"nombre mal formé : " + Quoted(positionals[0])};
    }
    const auto from = RequireUnit(positionals[1], "de départ");
    if (positionals.size() == 2) {
        return WriteTable(request, from, *value, out);
    }
    const auto to = RequireUnit(positionals[2], "d'arrivée");
    return WriteConversion(request, from, to, *value, out, err);
}

} // namespace

numtext::NumberFormat ReadRegionalNumberFormat() {
    numtext::NumberFormat format;
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        if (const auto separator = SingleCharacter(std::localeconv()->decimal_point)) {
            format.DecimalSeparator = *separator;
        }
        if (const auto separator = SingleCharacter(std::localeconv()->thousands_sep)) {
            format.ThousandSeparator = *separator;
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    return format;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunCli(args, out, err, ReadRegionalNumberFormat);
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           RegionalFormatReader regional) {
    try {
        return Run(ParseArgs(args, regional), out, err);
    } catch (const UsageError& error) {
        err << ProgramName << " : " << error.Message << '\n' << UsageText;
        return ExitUsage;
    }
}

} // namespace cli
