// SPDX-License-Identifier: MIT
// voltaris-cli: reads the command line, converts through ConvertValue and writes the outcome as
// text or JSON, with the exit code that tells a script what happened; many numbers at once from
// files, or a chart of one unit against others.
#include "Cli.h"

#include "Batch.h"
#include "Chart.h"
#include "CliText.h"
#include "engine/uConv.h"
#include "voltaris_version.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

namespace cli {

namespace {

constexpr int MaxDecimals = 18;

constexpr std::string_view UsageText =
    "Utilisation : voltaris-cli [--decimals N] [--locale] [--json] VALEUR DE [VERS]\n"
    "              voltaris-cli [options] --batch DE VERS [FICHIER...]\n"
    "              voltaris-cli [options] --range DÉBUT FIN PAS DE [VERS...]\n"
    "              voltaris-cli --list [--json]\n"
    "              voltaris-cli --help | --version\n";

constexpr std::string_view HelpText =
    "\n"
    "Convertit VALEUR de l'unité DE vers l'unité VERS ; sans VERS, vers chacune des 18 unités.\n"
    "DE et VERS : la clé d'une unité, en majuscules ou minuscules, ou son numéro de 0 à 17\n"
    "(voir --list). VALEUR s'écrit avec un point décimal, ou avec --locale le séparateur des\n"
    "réglages régionaux ; un nombre négatif est lu comme VALEUR.\n"
    "\n"
    "--batch convertit chaque nombre lu dans les FICHIERs (l'entrée standard sans fichier ou\n"
    "pour « - »), un résultat par ligne, au fil de la lecture. Une ligne vide reste vide ; une\n"
    "ligne sans nombre donne « -.-- » et un message (les dix premiers, puis leur nombre).\n"
    "\n"
    "--range écrit une table : les valeurs de DE de DÉBUT à FIN par PAS, calculées exactement en\n"
    "décimal, puis une colonne par unité VERS (toutes les unités sans VERS) ; au plus un million\n"
    "de lignes.\n"
    "\n"
    "Options :\n"
    "  --decimals N     résultats écrits avec N décimales, de 1 à 18 (0, par défaut : au plus\n"
    "                   15 chiffres significatifs)\n"
    "  --locale         nombres lus et écrits avec le séparateur décimal des réglages régionaux\n"
    "  --json           résultat en JSON (avec --batch : un objet par ligne lue)\n"
    "  --column N       avec --batch : le nombre est le champ N (à partir de 1) d'une ligne CSV\n"
    "  --separator C    avec --batch : séparateur des champs (par défaut : tabulation, « ; » ou\n"
    "                   « , », trouvé sur la première ligne ; avec une virgule décimale, « , »\n"
    "                   n'est pris que donné ici) ; « tab » pour la tabulation\n"
    "  --append         avec --batch : la ligne lue, suivie du résultat en nouveau dernier champ "
    ";\n"
    "                   une première ligne sans nombre est un en-tête, complété par le libellé\n"
    "  --csv            avec --range : table en CSV (« ; » avec une virgule décimale)\n"
    "  --list           liste des unités : numéro, clé, libellé\n"
    "  --help           cette aide\n"
    "  --version        version du programme\n"
    "  --               fin des options\n"
    "\n"
    "Codes de sortie (avec --batch, le premier qui s'applique dans cet ordre : 1, 2, 4, 5, 3) :\n"
    "  0  valeur convertie (sans erreur), ou table, liste, aide, version écrites\n"
    "  1  sortie impossible à écrire\n"
    "  2  ligne de commande incorrecte, ou fichier impossible à ouvrir\n"
    "  3  Valeur convertie (avec erreur) : une étape du calcul a échoué\n"
    "  4  Valeur non convertie : ces deux unités ne se convertissent pas\n"
    "  5  avec --batch : des lignes ne contenaient pas de nombre\n";

// The command line, read.
struct Request {
    bool Help = false;
    bool Version = false;
    bool List = false;
    bool Json = false;
    bool Batch = false;
    bool Range = false;
    bool Csv = false;
    bool Append = false;
    std::optional<std::size_t> Column;
    std::optional<char> Separator;
    int Decimals = 0; // 0: general text
    numtext::NumberFormat Format;
    std::vector<std::string> Positionals;

    NumberStyle Style() const { return {Format, Decimals}; }
};

// A bad command line: the line that names the problem.
struct UsageError {
    std::string Message;
};

std::string ValidKeysText() {
    std::string text;
    for (const auto key : uRes::SUnitKeys) {
        if (!text.empty()) {
            text += ' ';
        }
        text += key;
    }
    return text;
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
        const auto key = uRes::SUnitKeys[static_cast<std::size_t>(index)];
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

// A column number: a decimal integer from 1 up.
std::optional<std::size_t> ParseColumn(std::string_view text) {
    std::size_t n = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || ptr != end || n == 0) {
        return std::nullopt;
    }
    return n;
}

// A field separator: one ASCII character that cannot be part of a number or of a quoted field,
// or "tab".
std::optional<char> ParseSeparator(std::string_view text) {
    if (text == "tab" || text == "\\t" || text == "\t") {
        return '\t';
    }
    if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80) {
        return std::nullopt;
    }
    const char c = text[0];
    if ((c >= '0' && c <= '9') || c == '"' || c == '\r' || c == '\n' || c == '+' || c == '-' ||
        c == 'e' || c == 'E') {
        return std::nullopt;
    }
    return c;
}

Request ParseArgs(const std::vector<std::string>& args, RegionalFormatReader regional) {
    Request request;
    // --locale changes how every argument that starts with "-" is told apart from the options,
    // wherever it stands among them; with --batch, "-" names standard input.
    const auto endOfOptions = std::ranges::find(args, "--");
    if (std::find(args.begin(), endOfOptions, "--locale") != endOfOptions) {
        request.Format = regional();
    }
    const bool batch = std::find(args.begin(), endOfOptions, "--batch") != endOfOptions;

    // An option's value: the next argument, or the text after "=".
    const auto optionValue = [&](std::size_t& i, std::string_view option,
                                 std::string_view expected) -> std::string_view {
        const std::string_view arg = args[i];
        if (arg.size() > option.size()) {
            return arg.substr(option.size() + 1);
        }
        if (i + 1 == args.size()) {
            throw UsageError{"valeur manquante pour " + std::string(option) + " (" +
                             std::string(expected) + ")"};
        }
        return args[++i];
    };
    const auto isOption = [](std::string_view arg, std::string_view option) {
        return arg == option ||
               (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || (batch && arg == "-")) {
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
        } else if (arg == "--batch") {
            request.Batch = true;
        } else if (arg == "--range") {
            request.Range = true;
        } else if (arg == "--csv") {
            request.Csv = true;
        } else if (arg == "--append") {
            request.Append = true;
        } else if (arg == "--locale") {
            // read above
        } else if (isOption(arg, "--decimals")) {
            constexpr std::string_view Expected = "un entier de 0 à 18";
            const auto value = optionValue(i, "--decimals", Expected);
            const auto decimals = ParseDecimals(value);
            if (!decimals) {
                throw UsageError{"valeur incorrecte pour --decimals : " + Quoted(value) + " (" +
                                 std::string(Expected) + ")"};
            }
            request.Decimals = *decimals;
        } else if (isOption(arg, "--column")) {
            constexpr std::string_view Expected = "un numéro de champ à partir de 1";
            const auto value = optionValue(i, "--column", Expected);
            request.Column = ParseColumn(value);
            if (!request.Column) {
                throw UsageError{"valeur incorrecte pour --column : " + Quoted(value) + " (" +
                                 std::string(Expected) + ")"};
            }
        } else if (isOption(arg, "--separator")) {
            constexpr std::string_view Expected =
                "un caractère, ni chiffre, ni signe, ni guillemet, ou « tab »";
            const auto value = optionValue(i, "--separator", Expected);
            request.Separator = ParseSeparator(value);
            if (!request.Separator) {
                throw UsageError{"valeur incorrecte pour --separator : " + Quoted(value) + " (" +
                                 std::string(Expected) + ")"};
            }
        } else {
            request.Positionals.push_back(DashArgument(arg, request.Format));
        }
    }
    return request;
}

std::string JsonObject(const Outcome& outcome) {
    std::string json = "{";
    AppendJsonFields(json, outcome);
    return json + "}";
}

std::string JsonText(std::string_view text) {
    std::string json;
    AppendJsonString(json, text);
    return json;
}

int WriteList(const Request& request, std::ostream& out) {
    if (request.Json) {
        out << "[\n";
        for (uConv::UnitIndex index = 0; index < uConv::UnitCount; ++index) {
            const auto i = static_cast<std::size_t>(index);
            out << "  {\"index\": " << index << ", \"key\": " << JsonText(uRes::SUnitKeys[i])
                << ", \"long\": " << JsonText(uConv::UnitLongNames[i])
                << ", \"short\": " << JsonText(uConv::UnitShortNames[i]) << "}"
                << (index + 1 < uConv::UnitCount ? ",\n" : "\n");
        }
        out << "]\n";
        return ExitConverted;
    }
    std::size_t keyWidth = 0;
    for (const auto key : uRes::SUnitKeys) {
        keyWidth = std::max(keyWidth, key.size());
    }
    for (uConv::UnitIndex index = 0; index < uConv::UnitCount; ++index) {
        const auto i = static_cast<std::size_t>(index);
        out << (index < 10 ? " " : "") << index << "  " << uRes::SUnitKeys[i]
            << Padding(keyWidth, uRes::SUnitKeys[i]) << "  " << uConv::UnitLongNames[i] << '\n';
    }
    return ExitConverted;
}

int WriteConversion(const Request& request, uConv::UnitIndex from, uConv::UnitIndex to,
                    double value, std::ostream& out, std::ostream& err) {
    const auto outcome = Convert(from, to, value);
    if (request.Json) {
        out << JsonObject(outcome) << '\n';
    } else {
        out << ResultText(outcome, request.Style()) << '\n';
    }
    if (!outcome.Done) {
        err << uRes::SNotConverted << '\n';
        return ExitNotConverted;
    }
    if (outcome.Error) {
        err << uRes::SConvertedWithError << '\n';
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
        results[i] = ResultText(outcomes[i], request.Style());
        keyWidth = std::max(keyWidth, uRes::SUnitKeys[i].size());
        resultWidth = std::max(resultWidth, Width(results[i]));
    }
    // Keys to the left, numbers to the right so that their magnitudes line up, captions last.
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        out << uRes::SUnitKeys[i] << Padding(keyWidth, uRes::SUnitKeys[i]) << "  "
            << Padding(resultWidth, results[i]) << results[i] << "  " << uConv::UnitShortNames[i]
            << '\n';
    }
    return ExitConverted;
}

// Why a file could not be opened, in the user's words.
std::string OpenFailure(int error) {
    switch (error) {
    case ENOENT:
        return "fichier introuvable";
    case EACCES:
        return "accès refusé";
    case EISDIR:
        return "c'est un dossier";
    default:
        return std::strerror(error);
    }
}

int RunBatch(const Request& request, std::ostream& out, std::ostream& err,
             ByteSource& standardInput) {
    const auto& positionals = request.Positionals;
    if (positionals.empty()) {
        throw UsageError{"arguments manquants : DE et VERS"};
    }
    if (positionals.size() == 1) {
        throw UsageError{"argument manquant : l'unité d'arrivée VERS"};
    }
    BatchOptions options;
    options.From = RequireUnit(positionals[0], "de départ");
    options.To = RequireUnit(positionals[1], "d'arrivée");
    options.Style = request.Style();
    options.Json = request.Json;
    options.Fields = request.Column || request.Separator || request.Append;
    options.Column = request.Column.value_or(1);
    options.Separator = request.Separator;
    options.Append = request.Append;

    BatchRun run(options, out, err);
    std::vector<std::string> files(positionals.begin() + 2, positionals.end());
    if (files.empty()) {
        files.emplace_back("-");
    }
    for (const auto& file : files) {
        if (file == "-") {
            if (!run.Convert(standardInput, "entrée standard")) {
                break;
            }
            continue;
        }
        const int fd = FdSource::OpenFile(file);
        if (fd < 0) {
            run.NotOpened(file, OpenFailure(-fd));
            continue;
        }
        FdSource input(fd, true);
        if (!run.Convert(input, file)) {
            break;
        }
    }
    return run.Finish();
}

int RunRange(const Request& request, std::ostream& out) {
    const auto& positionals = request.Positionals;
    if (positionals.size() < 3) {
        constexpr std::array<std::string_view, 3> Names = {"DÉBUT", "FIN", "PAS"};
        std::string missing;
        for (std::size_t i = positionals.size(); i < Names.size(); ++i) {
            missing += Names[i];
            missing += ", ";
        }
        throw UsageError{"arguments manquants : " + missing.substr(0, missing.size() - 2) +
                         " et DE"};
    }
    if (positionals.size() == 3) {
        throw UsageError{"argument manquant : l'unité de départ DE"};
    }
    ChartOptions options;
    options.Start = positionals[0];
    options.Stop = positionals[1];
    options.Step = positionals[2];
    options.From = RequireUnit(positionals[3], "de départ");
    for (std::size_t i = 4; i < positionals.size(); ++i) {
        options.To.push_back(RequireUnit(positionals[i], "d'arrivée"));
    }
    options.Style = request.Style();
    options.Csv = request.Csv;
    try {
        return WriteChart(options, out) ? ExitConverted : ExitOutputFailed;
    } catch (const ChartRefused& refused) {
        throw UsageError{refused.Message};
    }
}

// Options that belong to one mode only are refused elsewhere rather than ignored.
void CheckModes(const Request& request) {
    if (request.Batch && request.Range) {
        throw UsageError{"--batch et --range s'excluent"};
    }
    if ((request.Batch || request.Range) && request.List) {
        throw UsageError{std::string("--list ne va pas avec ") +
                         (request.Batch ? "--batch" : "--range")};
    }
    const auto batchOnly = [&](bool given, std::string_view option) {
        if (given && !request.Batch) {
            throw UsageError{std::string(option) + " ne sert qu'avec --batch"};
        }
    };
    batchOnly(request.Column.has_value(), "--column");
    batchOnly(request.Separator.has_value(), "--separator");
    batchOnly(request.Append, "--append");
    if (request.Csv && !request.Range) {
        throw UsageError{"--csv ne sert qu'avec --range"};
    }
    if (request.Json && request.Append) {
        throw UsageError{"--json et --append s'excluent"};
    }
    if (request.Json && request.Range) {
        throw UsageError{"--json ne va pas avec --range (--csv pour un tableur)"};
    }
}

int Run(const Request& request, std::ostream& out, std::ostream& err, ByteSource& standardInput) {
    if (request.Help) {
        out << UsageText << HelpText;
        return ExitConverted;
    }
    if (request.Version) {
        out << uRes::SToolName << ' ' << VoltarisVersion << '\n';
        return ExitConverted;
    }
    CheckModes(request);
    const auto& positionals = request.Positionals;
    if (request.Batch) {
        return RunBatch(request, out, err, standardInput);
    }
    if (request.Range) {
        return RunRange(request, out);
    }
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
    FdSource standardInput(FdSource::StandardInput, false);
    return RunCli(args, out, err, regional, standardInput);
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           RegionalFormatReader regional, ByteSource& standardInput) {
    try {
        return Run(ParseArgs(args, regional), out, err, standardInput);
    } catch (const UsageError& error) {
        err << uRes::SToolName << " : " << error.Message << '\n' << UsageText;
        return ExitUsage;
    }
}

} // namespace cli
