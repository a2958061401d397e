// SPDX-License-Identifier: MIT
// voltaris-cli: reads the command line, converts through ConvertValue and writes the outcome as
// text or JSON, with the exit code that tells a script what happened; many numbers at once from
// files, or a chart of one unit against others.
#include "Cli.h"

#include "Batch.h"
#include "Calculator.h"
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

#if defined(_WIN32)
#include "StandardStreams.h"

#include <windows.h>
#endif

namespace cli {

namespace {

// Turns the argument list into a Request, checks which options go together, and hands it to the
// one mode it asks for, whose result becomes the exit code. ParseArgs runs first and reads the
// number format before anything else, since that format decides how arguments starting with a dash
// are understood. Helpers report a bad command line by throwing; the last RunCli overload catches
// this, writes the message and the usage, and returns ExitUsage. Results go to out and messages to
// err.
constexpr int MaxDecimals = 18;

// Printed after the message of a bad command line, and as the beginning of the help.
constexpr std::string_view UsageText =
    "Utilisation : voltaris-cli [--decimals N] [--locale] [--json] VALEUR DE [VERS]\n"
    "              voltaris-cli [options] --batch DE VERS [FICHIER...]\n"
    "              voltaris-cli [options] --range DÉBUT FIN PAS DE [VERS...]\n"
    "              voltaris-cli --list [--json]\n"
    "              voltaris-cli --help | --version\n";

// Follows UsageText directly, hence the empty first line. The limits named here, such as 18
// decimals, units 0 to 17 and a million lines, are plain text: they must be edited by hand when
// the constants or the unit table change.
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
    "                   (LC_ALL, LC_NUMERIC, LANG ; sous Windows, les paramètres « Région »)\n"
    "  --json           résultat en JSON (avec --batch : un objet par ligne lue)\n"
    "  --column N       avec --batch : le nombre est le champ N (à partir de 1) d'une ligne CSV\n"
    "  --separator C    avec --batch : séparateur des champs (par défaut : tabulation, « ; » ou\n"
    "                   « , », trouvé sur la première ligne ; avec une virgule décimale, « , »\n"
    "                   n'est pris que donné ici) ; « tab » pour la tabulation\n"
    "  --append         avec --batch : la ligne lue, suivie du résultat en nouveau dernier champ "
    ";\n"
    "                   une première ligne sans nombre est un en-tête, complété par le libellé\n"
    "  --csv            avec --range : table en CSV (« ; » avec une virgule décimale)\n"
    "  --list           liste des unités : numéro, clé, libellé ; puis les clés du calculateur\n"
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
    "  5  avec --batch : des lignes ne contenaient pas de nombre\n"
    "\n"
    "Calculateur de niveaux : voltaris-cli [options] VALEUR DE [VERS], ou --sum DE VERS VALEUR...\n"
    "Clés : vrms vp vpp dbv dbu dbmv dbuv dbfs@L khz@F/L w mw dbm dbw ; toute tension ou\n"
    "puissance peut porter son impédance en ohms (dbm@75, w@8, dbuv@50, vrms@600). dbfs@L : dB\n"
    "sous la pleine échelle, un sinus à L dBu (dbfs@18, dbfs@24) ; khz@F/L : F KHz à L dBu.\n"
    "Entre deux tensions la tension est gardée, entre deux puissances la puissance ; entre une\n"
    "tension et une puissance, P = Veff² / Z avec la seule impédance donnée (sur l'une des "
    "unités,\n"
    "ou par --impedance). Les clés de la fenêtre gardent leur sens (w8 est w@8, dbm50 dbm@50,\n"
    "khz75 khz@75/12) et, entre elles, les chaînes de la fenêtre : « 100 w8 dbm50 » donne\n"
    "42.0411998265593 (la tension est gardée), mais « 100 w8 dbm » donne 50 (la puissance est\n"
    "gardée). Une clé nouvelle, un @ ou une option du calculateur fait lire les deux unités\n"
    "comme celles du calculateur ; les rapports (dbvoltage, dbpower, gain) ne se convertissent\n"
    "qu'entre eux. Sans VERS : la table de vrms vp vpp dbv dbu dbmv dbuv w mw dbm dbw.\n"
    "\n"
    "Options du calculateur :\n"
    "  --impedance Z    impédance en ohms des unités qui n'en portent pas\n"
    "  --gain DB        niveau de départ augmenté de DB décibels (négatif : une perte)\n"
    "  --waveform FORME facteur de crête de vp et vpp : sine (√2, par défaut), square (1),\n"
    "                   triangle (√3)\n"
    "  --crest F        facteur de crête F (au moins 1) au lieu de celui de --waveform\n"
    "  --sum            somme des VALEURs de DE, écrite en VERS : les puissances s'ajoutent\n"
    "                   (signaux non corrélés)\n"
    "  --coherent       avec --sum : les tensions efficaces s'ajoutent (signaux en phase)\n";

// The command line, read.
struct Request {
    // The flags only record what was typed. Combinations that make no sense are refused later by
    // CheckModes, so that the order of the options does not matter.
    bool Help = false;
    bool Version = false;
    bool List = false;
    bool Json = false;
    bool Batch = false;
    bool Range = false;
    bool Csv = false;
    bool Append = false;
    // Empty means not given, which differs from giving the default: CheckModes refuses even
    // --column 1 without --batch.
    std::optional<std::size_t> Column;
    std::optional<char> Separator;
    int Decimals = 0; // 0: general text
    numtext::NumberFormat Format;
    // The level calculator's options.
    CalculatorRequest Calculator;
    bool Sum = false;
    bool Coherent = false;
    // Records that --waveform was typed, whatever shape it named, so that its clash with --crest
    // can be detected.
    bool Waveform = false;
    // Kept in the order typed; their meaning depends on the mode. The value comes first in a plain
    // conversion, the units come first with --batch and --sum, and the three bounds come first
    // with --range.
    std::vector<std::string> Positionals;

    NumberStyle Style() const { return {Format, Decimals}; }
};

// A bad command line: the line that names the problem.
struct UsageError {
    std::string Message;
};

// A number of decimals: the whole text is a decimal integer from 0 to 18.
std::optional<int> ParseDecimals(std::string_view text) {
    int n = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // The sign needs its own test because from_chars would read "-0" as 0. Comparing ptr with the
    // end refuses trailing text such as "5x".
    if (text.empty() || text[0] == '-' || ec != std::errc() || ptr != end || n > MaxDecimals) {
        return std::nullopt;
    }
    return n;
}

// An argument that starts with "-" and is no option: the value when it reads as a number.
// A "-" before a digit or a separator can only have been meant as a number.
std::string DashArgument(std::string_view arg, const numtext::NumberFormat& format) {
    // "-12.5" comes back as it is and becomes a positional argument.
    if (numtext::ParseReal(arg, format)) {
        return std::string(arg);
    }
    const auto second = arg.substr(1);
    // Only chooses the message: "-5x" is reported as a malformed number, "-x" as an unknown
    // option.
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
    // For an unsigned type from_chars takes no minus sign, so "-1" fails there, as does a number
    // too large for the type. Zero is refused because fields count from 1.
    if (text.empty() || ec != std::errc() || ptr != end || n == 0) {
        return std::nullopt;
    }
    return n;
}

// A field separator: one ASCII character that cannot be part of a number or of a quoted field,
// or "tab".
std::optional<char> ParseSeparator(std::string_view text) {
    // Besides the word, this takes a backslash followed by t, as a shell may pass it on, and the
    // tab character itself.
    if (text == "tab" || text == "\\t" || text == "\t") {
        return '\t';
    }
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
    // ASCII.
    if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80) {
        return std::nullopt;
    }
    const char c = text[0];
    // Digits, signs and the exponent letter occur inside numbers, while the quote and the line
    // ends delimit fields and lines.
    if ((c >= '0' && c <= '9') || c == '"' || c == '\r' || c == '\n' || c == '+' || c == '-' ||
        c == 'e' || c == 'E') {
        return std::nullopt;
    }
    return c;
}

// Reads the arguments in two steps: a search for the options that affect how the others are read,
// then one pass from left to right. Any bad value throws UsageError. When an option that takes a
// value is repeated, the last one wins.
Request ParseArgs(const std::vector<std::string>& args, RegionalFormatReader regional) {
    Request request;
    // --locale changes how every argument that starts with "-" is told apart from the options,
    // wherever it stands among them; with --batch, "-" names standard input.
    const auto endOfOptions = std::ranges::find(args, "--");
    if (std::find(args.begin(), endOfOptions, "--locale") != endOfOptions) {
        // The regional settings are read only on request; otherwise the default format stays.
        request.Format = regional();
    }
    const bool batch = std::find(args.begin(), endOfOptions, "--batch") != endOfOptions;

    // An option's value: the next argument, or the text after "=".
    const auto optionValue = [&](std::size_t& i, std::string_view option,
                                 std::string_view expected) -> std::string_view {
        const std::string_view arg = args[i];
        // isOption has already matched, so a longer argument has "=" right after the name:
        // "--decimals=3" gives "3", and "--decimals=" gives an empty text, which the caller must
        // judge.
        if (arg.size() > option.size()) {
            return arg.substr(option.size() + 1);
        }
        if (i + 1 == args.size()) {
            throw UsageError{"valeur manquante pour " + std::string(option) + " (" +
                             std::string(expected) + ")"};
        }
        // Moves the main loop's own index past the value, so that it is not read again as an
        // argument. This is also how "--gain -3" gets a value that starts with a dash.
        return args[++i];
    };
    // Requires the exact name or the name followed by "=", so that "--columns" is not taken for
    // "--column".
    const auto isOption = [](std::string_view arg, std::string_view option) {
        return arg == option ||
               (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An empty argument counts as positional, and testing for it first makes arg[0] valid to
        // read.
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
        } else if (arg == "--sum") {
            request.Sum = true;
            // Marks a calculator option as given, so that the two units are read as the
            // calculator's, even those the window also has.
            request.Calculator.Any = true;
        } else if (arg == "--coherent") {
            request.Coherent = true;
        } else if (isOption(arg, "--gain") || isOption(arg, "--crest") ||
                   isOption(arg, "--impedance")) {
            // The bare name, without any "=value", selects the checks below and appears in the
            // messages.
            const std::string option(arg.substr(0, arg.find('=')));
            const std::string_view expected = option == "--gain"    ? "un nombre de décibels"
                                              : option == "--crest" ? "un nombre au moins égal à 1"
                                                                    : "un nombre d'ohms positif";
            const auto value = optionValue(i, option, expected);
            const auto number = numtext::ParseReal(value, request.Format);
            // A gain may be negative, for a loss. A crest factor below 1 would put the peak under
            // the RMS value, and an impedance of zero cannot divide a squared voltage.
            const bool valid = number && (option == "--gain" ||
                                          (option == "--crest" ? *number >= 1 : *number > 0));
            if (!valid) {
                throw UsageError{"valeur incorrecte pour " + option + " : " + Quoted(value) + " (" +
                                 std::string(expected) + ")"};
            }
            auto& settings = request.Calculator.Settings;
            if (option == "--gain") {
                settings.GainDb = *number;
            } else if (option == "--crest") {
                settings.Crest = *number;
            } else {
                settings.Impedance = *number;
                // The text as typed is kept beside the number.
                request.Calculator.ImpedanceText = std::string(value);
            }
            request.Calculator.Any = true;
        } else if (isOption(arg, "--waveform")) {
            constexpr std::string_view Expected = "sine, square ou triangle";
            const auto value = optionValue(i, "--waveform", Expected);
            auto& shape = request.Calculator.Settings.Shape;
            if (value == "sine") {
                shape = uLevelCalc::Waveform::Sine;
            } else if (value == "square") {
                shape = uLevelCalc::Waveform::Square;
            } else if (value == "triangle") {
                shape = uLevelCalc::Waveform::Triangle;
            } else {
                throw UsageError{"valeur incorrecte pour --waveform : " + Quoted(value) + " (" +
                                 std::string(Expected) + ")"};
            }
            request.Waveform = true;
            request.Calculator.Any = true;
        } else if (isOption(arg, "--decimals")) {
            // This text repeats MaxDecimals, so the two change together.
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
            // The empty result is stored before it is tested; this does no harm, since the throw
            // discards the whole request.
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
            // Reached by arguments with a leading dash that match no option: a negative number
            // joins the positionals, anything else throws.
            request.Positionals.push_back(DashArgument(arg, request.Format));
        }
    }
    // Copied once all options are read, so that the calculator uses the same separators as the
    // other numbers of the command line.
    request.Calculator.Format = request.Format;
    return request;
}

// Returns the quoted text as a string, so that it can be placed in a chain of stream output.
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
            // Each unit ends with a comma, the last one too, because the calculator's keys
            // continue the same array. JSON allows no comma before the closing bracket, so at
            // least one object must follow.
            out << "  {\"index\": " << index << ", \"key\": " << JsonText(uRes::SUnitKeys[i])
                << ", \"long\": " << JsonText(uConv::UnitLongNames[i])
                << ", \"short\": " << JsonText(uConv::UnitShortNames[i]) << "},\n";
        }
        // The calculator's keys have no number.
        WriteCalculatorKeysJson(out);
        out << "]\n";
        return ExitConverted;
    }
    // The widest unit key sets the column, and WriteCalculatorKeys receives the same width so that
    // both lists line up.
    std::size_t keyWidth = 0;
    for (const auto key : uRes::SUnitKeys) {
        keyWidth = std::max(keyWidth, key.size());
    }
    for (uConv::UnitIndex index = 0; index < uConv::UnitCount; ++index) {
        const auto i = static_cast<std::size_t>(index);
        // One extra space before numbers below 10 aligns them with the two-digit ones.
        out << (index < 10 ? " " : "") << index << "  " << uRes::SUnitKeys[i]
            << Padding(keyWidth, uRes::SUnitKeys[i]) << "  " << uConv::UnitLongNames[i] << '\n';
    }
    WriteCalculatorKeys(out, keyWidth);
    return ExitConverted;
}

// Writes the outcome to out even when the conversion failed, then explains the failure on err, so
// a script finds a line of output in each case and learns the rest from the exit code.
int WriteConversion(const Request& request, const PairConverter& pair, double value,
                    std::ostream& out, std::ostream& err) {
    const auto outcome = pair.Convert(value);
    if (request.Json) {
        // AppendJson adds the members only; the braces around them belong to the caller.
        std::string json = "{";
        pair.AppendJson(json, outcome);
        out << json << "}\n";
    } else {
        out << ResultText(outcome, request.Style()) << '\n';
    }
    // Tested before Error, so a pair that does not convert gives ExitNotConverted even if an error
    // is flagged as well.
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

// --sum DE VERS VALEUR VALEUR...: one result, or one JSON object whose value lists the terms.
int RunSum(const Request& request, std::ostream& out, std::ostream& err) {
    const auto& positionals = request.Positionals;
    // Two units and at least two values, so "dbu dbu -3 -6" is the shortest form. The units come
    // first because the number of values is open.
    if (positionals.size() < 4) {
        throw UsageError{"--sum demande DE, VERS et au moins deux valeurs"};
    }
    std::vector<double> values;
    // All the values are read before the units, so a malformed number is reported ahead of a bad
    // unit.
    for (std::size_t i = 2; i < positionals.size(); ++i) {
        const auto value = numtext::ParseReal(positionals[i], request.Format);
        if (!value) {
            throw UsageError{"nombre mal formé : " + Quoted(positionals[i])};
        }
        values.push_back(*value);
    }
    const auto pair = ConvertPair(positionals[0], positionals[1], request.Calculator);
    // The calculator flag set by --sum does not turn the ratio units into levels, so a pair of
    // them still has to be refused here.
    if (!pair.ByCalculator()) {
        throw UsageError{"--sum ne va pas avec les rapports (dbvoltage, dbpower, gain)"};
    }
    const auto outcome = pair.Sum(values, request.Coherent);
    if (request.Json) {
        std::string json = "{";
        pair.AppendJson(json, values, outcome);
        out << json << "}\n";
    } else {
        out << ResultText(outcome, request.Style()) << '\n';
    }
    if (outcome.Error) {
        err << uRes::SConvertedWithError << '\n';
        return ExitStepFailed;
    }
    return ExitConverted;
}

// Why a file could not be opened, in the user's words.
std::string OpenFailure(int error) {
    // Takes the positive errno value. The frequent cases have their own wording, and the others
    // use the system's message.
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

// Converts the numbers of each file in turn through a single BatchRun, which gathers the outcome
// of the whole run. Missing units are a usage error; a file that does not open is only noted, and
// the next one is still read.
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
    options.Pair = ConvertPair(positionals[0], positionals[1], request.Calculator);
    options.Style = request.Style();
    options.Json = request.Json;
    // Any of the three options switches to reading fields. The column then defaults to 1, so
    // --append alone converts the first field of each line.
    options.Fields = request.Column || request.Separator || request.Append;
    options.Column = request.Column.value_or(1);
    options.Separator = request.Separator;
    options.Append = request.Append;

    BatchRun run(options, out, err);
    // The two size checks above guarantee the units at positions 0 and 1, so the range may be
    // empty but is always valid.
    std::vector<std::string> files(positionals.begin() + 2, positionals.end());
    if (files.empty()) {
        files.emplace_back("-");
    }
    // Returns whether to go on: false comes only from Convert, never from a file that could not be
    // opened.
    const auto convertFile = [&](const std::string& file) {
        const int fd = FdSource::OpenFile(file);
        if (fd < 0) {
            // OpenFile reports a failure as the negated error number, so the sign is turned back
            // for OpenFailure.
            run.NotOpened(file, OpenFailure(-fd));
            return true;
        }
        FdSource input(fd, true);
        return run.Convert(input, file);
    };
    for (const auto& operand : files) {
        if (operand == "-") {
            if (!run.Convert(standardInput, "entrée standard")) {
                break;
            }
            continue;
        }
        // One operand can stand for several files. all_of stops at the first one that asks to end
        // the run, and counts an empty list as success.
        const auto matching = MatchingFiles(operand);
        if (!std::ranges::all_of(matching, convertFile)) {
            break;
        }
    }
    // Also reached after an early break, so the closing messages and the exit code cover what was
    // done until then.
    return run.Finish();
}

int RunRange(const Request& request, std::ostream& out) {
    const auto& positionals = request.Positionals;
    if (positionals.size() < 3) {
        constexpr std::array<std::string_view, 3> Names = {"DÉBUT", "FIN", "PAS"};
        std::string missing;
        // Lists what is missing from the first absent argument on: with DÉBUT alone, it builds
        // "FIN, PAS, ", and cutting the last two characters leaves "FIN, PAS et DE".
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
    const auto& from = positionals[3];
    const auto window = WindowUnit(from);
    // A calculator option makes even a window key a calculator unit, which then needs its key in
    // the heading.
    const bool windowColumns = window && !request.Calculator.Any;
    // The first column's unit reads before any other; a calculator unit heads it by its key.
    options.FromHeading = UnitCaption(from, request.Calculator);
    if (!windowColumns) {
        options.FromHeading = KeyHeading(from) + " " + options.FromHeading;
    }
    // Each target is paired with the source on its own, so one table can mix window and calculator
    // columns.
    for (std::size_t i = 4; i < positionals.size(); ++i) {
        options.Columns.push_back(ConvertPair(from, positionals[i], request.Calculator));
    }
    if (positionals.size() == 4) {
        // The units of the table that the value alone would give.
        for (const auto& key : TableKeys(from, request.Calculator)) {
            // For a window unit, its key replaces what was typed, which may have been a number or
            // another letter case.
            options.Columns.push_back(
                ConvertPair(windowColumns ? Key(*window) : from, key, request.Calculator, true));
        }
    }
    options.Style = request.Style();
    options.Csv = request.Csv;
    // ChartRefused carries a ready message; turning it into UsageError gives it the same prefix,
    // usage text and exit code as other command line errors. It is thrown before any row is
    // written, so no partial table precedes it.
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
    // The flag says whether the option was typed at all, not what its value is.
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
    // --append repeats the line that was read with one more field, which cannot also be a JSON
    // object.
    if (request.Json && request.Append) {
        throw UsageError{"--json et --append s'excluent"};
    }
    if (request.Json && request.Range) {
        throw UsageError{"--json ne va pas avec --range (--csv pour un tableur)"};
    }
    if (request.Coherent && !request.Sum) {
        throw UsageError{"--coherent ne sert qu'avec --sum"};
    }
    // At least one of the three is set here, so the last choice of the message can only be --list.
    if (request.Sum && (request.Batch || request.Range || request.List)) {
        throw UsageError{std::string("--sum ne va pas avec ") + (request.Batch   ? "--batch"
                                                                 : request.Range ? "--range"
                                                                                 : "--list")};
    }
    // Both set the same crest factor, so giving the two would leave one without effect.
    if (request.Waveform && request.Calculator.Settings.Crest) {
        throw UsageError{"--waveform et --crest s'excluent"};
    }
}

// Picks the mode. Help and version come before CheckModes and so win over any clash of options,
// but not over an unknown option or a bad value, which ParseArgs has already refused.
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
    if (request.Sum) {
        return RunSum(request, out, err);
    }
    if (request.List) {
        // The list takes no arguments, so a leftover such as a unit key is refused rather than
        // ignored.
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
    // Read before the units, so with both wrong the message names the number.
    const auto value = numtext::ParseReal(positionals[0], request.Format);
    if (!value) {
        throw UsageError{"nombre mal formé : " + Quoted(positionals[0])};
    }
    // A value and a single unit ask for the table of conversions instead of one result.
    if (positionals.size() == 2) {
        return WriteValueTable(positionals[1], *value, request.Calculator, request.Style(),
                               request.Json, out);
    }
    const auto pair = ConvertPair(positionals[1], positionals[2], request.Calculator);
    return WriteConversion(request, pair, *value, out, err);
}

} // namespace

#if defined(_WIN32)

// Windows keeps the user's number format in the Region settings, whatever LANG says; its texts
// come in UTF-16, so that a no-break space or another character beyond ASCII stays itself.
numtext::NumberFormat ReadRegionalNumberFormat() {
    // Starts from the default separators, which stay in place for a setting that cannot be read.
    numtext::NumberFormat format;
    const auto read = [](LCTYPE item) -> std::optional<char32_t> {
        std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> text{};
        const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text.data(),
                                             static_cast<int>(text.size()));
        // The length counts the terminating null: 0 is a failure and 1 an empty text, and neither
        // gives a separator.
        if (length <= 1) {
            return std::nullopt;
        }
        // Length - 1 leaves the terminating null out of the text.
        return SingleCharacter(Utf8Text(std::wstring_view(text.data(), length - 1)));
    };
    if (const auto separator = read(LOCALE_SDECIMAL)) {
        format.DecimalSeparator = *separator;
    }
    if (const auto separator = read(LOCALE_STHOUSAND)) {
        format.ThousandSeparator = *separator;
    }
    return format;
}

#else

// Reads the separators by switching the C locale for a moment and then restoring it. The locale
// belongs to the whole process, so no other thread may depend on it during the call.
numtext::NumberFormat ReadRegionalNumberFormat() {
    numtext::NumberFormat format;
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    const std::string saved = current != nullptr ? current : "C";
    // The empty name selects the locale from the environment. If that locale is not available, the
    // call fails and the default format is returned.
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        // localeconv describes the current locale, so both separators must be taken before the old
        // one is restored.
        if (const auto separator = SingleCharacter(std::localeconv()->decimal_point)) {
            format.DecimalSeparator = *separator;
        }
        if (const auto separator = SingleCharacter(std::localeconv()->thousands_sep)) {
            format.ThousandSeparator = *separator;
        }
    }
    // Without this, C functions that read or write numbers would follow the user's separator in
    // the rest of the program.
    std::setlocale(LC_NUMERIC, saved.c_str());
    return format;
}

#endif

// The overloads form a chain: this one supplies the system's regional settings, the next one the
// real standard input, and the last one does the work. A caller can replace either source by
// entering further down.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunCli(args, out, err, ReadRegionalNumberFormat);
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           RegionalFormatReader regional) {
    FdSource standardInput(FdSource::StandardInput, false);
    return RunCli(args, out, err, regional, standardInput);
}

// ParseArgs runs inside the try together with Run, so errors from both end in the same report and
// ExitUsage. Exceptions of other types pass through to the caller.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           RegionalFormatReader regional, ByteSource& standardInput) {
    try {
        return Run(ParseArgs(args, regional), out, err, standardInput);
    } catch (const UsageError& error) {
        err << uRes::SToolName << " : " << error.Message << '\n' << UsageText;
        return ExitUsage;
    } catch (const CalculatorRefused& refused) {
        err << uRes::SToolName << " : " << refused.Message << '\n' << UsageText;
        return ExitUsage;
    }
}

} // namespace cli
