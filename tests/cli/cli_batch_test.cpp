// SPDX-License-Identifier: MIT
// Tests of voltaris-cli's batches and charts in the test's own process: results the same bytes as
// the single conversion's, CSV fields and separators, the regional separator, bad command lines,
// exact chart steps, streaming through a pipe, and output that cannot be written.
#include "Batch.h"
#include "Chart.h"
#include "Cli.h"
#include "CliRun.h"
#include "LineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

using cli_test::Args;
using cli_test::Comma;
using cli_test::Joined;
using cli_test::Lines;
using cli_test::RunWith;
using cli_test::Usage;

// Input files in a folder of the test's own, removed at the end.
class CliBatch : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("voltaris-cli-batch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string File(const std::string& name, const std::string& content) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // The folder's name in UTF-8, as the tool gets every name, and a file in it by such a name.
    std::string Folder() const { return Utf8(folder_.u8string()); }
    std::string Utf8File(const std::string& name, const std::string& content) {
        const auto path = folder_ / std::u8string(name.begin(), name.end());
        std::ofstream(path, std::ios::binary) << content;
        return Utf8(path.u8string());
    }

private:
    static std::string Utf8(const std::u8string& text) { return {text.begin(), text.end()}; }

public:
private:
    std::filesystem::path folder_;
};

// The values of the byte-for-byte comparison: levels as typed, and doubles of every magnitude.
std::vector<std::string> ValueTexts() {
    std::vector<std::string> texts = {"0",       "-0",    "1",     "0.5",   "1e-5",
                                      "1e15",    "-2.25", "1e300", "0.125", "999999999999999.5",
                                      "4.9e-324"};
    std::mt19937_64 random(8);
    std::uniform_real_distribution<double> level(-140, 60);
    for (int i = 0; i < 150; ++i) {
        std::array<char, 32> buffer{};
        auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), level(random)).ptr;
        texts.emplace_back(buffer.data(), end);
        double any = 0;
        do {
            any = std::bit_cast<double>(random());
        } while (!std::isfinite(any));
        end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), any).ptr;
        texts.emplace_back(buffer.data(), end);
    }
    return texts;
}

// The batch writes each line exactly as the single conversion writes it, for pairs that convert,
// fail or have no conversion, in every number style and with the regional separator.
TEST_F(CliBatch, SameBytesAsTheSingleConversion) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"dbu", "vrms"},  {"vrms", "dbu"},     {"dbm50", "w8"},
        {"khz75", "dbv"}, {"gain", "dbpower"}, {"vrms", "dbuv50"},
    };
    const std::vector<Args> styles = {{}, {"--decimals", "3"}, {"--decimals", "18"}, {"--json"}};
    for (const bool locale : {false, true}) {
        auto texts = ValueTexts();
        if (locale) {
            for (auto& text : texts) {
                std::ranges::replace(text, '.', ',');
            }
        }
        std::string input;
        for (const auto& text : texts) {
            input += text + '\n';
        }
        const auto file = File("values.txt", input);
        for (const auto& [from, to] : pairs) {
            for (Args style : styles) {
                if (locale) {
                    style.emplace_back("--locale");
                }
                Args batch = style;
                batch.insert(batch.end(), {"--batch", from, to, file});
                const auto lines = Lines(RunWith(batch).Out);
                ASSERT_EQ(lines.size(), texts.size()) << Joined(batch);
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    Args single = style;
                    single.insert(single.end(), {"--", texts[i], from, to});
                    auto expected = RunWith(single).Out;
                    expected.pop_back();
                    if (!style.empty() && style.front() == "--json") {
                        expected.insert(1, "\"line\": " + std::to_string(i + 1) + ", ");
                    }
                    EXPECT_EQ(lines[i], expected) << Joined(single);
                }
            }
        }
    }
}

// Standard input is read for "-" and when no file is named; once at its end, it stays there.
TEST_F(CliBatch, StandardInputForADashOrNoFile) {
    const auto file = File("two.txt", "2\n");
    const auto run = [](const Args& args, std::string_view input) {
        cli::MemorySource standardInput(input);
        std::ostringstream out;
        std::ostringstream err;
        const int code = cli::RunCli(args, out, err, Comma, standardInput);
        return std::make_pair(out.str(), code);
    };
    EXPECT_EQ(run({"--batch", "vrms", "vrms"}, "1\n"), std::make_pair(std::string("1\n"), 0));
    EXPECT_EQ(run({"--batch", "vrms", "vrms", "-", file, "-"}, "1\n"),
              std::make_pair(std::string("1\n2\n"), 0));
    EXPECT_EQ(run({"--batch", "vrms", "vrms", file}, "1\n"), std::make_pair(std::string("2\n"), 0));
}

TEST_F(CliBatch, RegionalCommaWithSemicolonsAndAHeader) {
    const auto file = File("fr.csv", "heure;niveau\n08:00;-12,5\n08:01;\"4,0\"\n08:02;1.5\n");
    const auto level = [](const std::string& text) {
        auto out = RunWith({"--locale", text, "dbu", "vrms"}).Out;
        out.pop_back();
        return out;
    };
    const auto run =
        RunWith({"--locale", "--batch", "--append", "--column", "2", "dbu", "vrms", file});
    EXPECT_EQ(run.Out, "heure;niveau;Veff (Vrms)\n08:00;-12,5;" + level("-12,5") +
                           "\n08:01;\"4,0\";" + level("4") + "\n08:02;1.5;-.--\n");
    EXPECT_EQ(run.Err, "voltaris-cli : " + file + ", ligne 4 : nombre mal formé : « 1.5 »\n");
    EXPECT_EQ(run.Code, 5);

    // A comma chosen as the separator: numbers with a decimal comma come quoted, and so go out.
    const auto commas = File("commas.csv", "\"-12,5\",a\n");
    EXPECT_EQ(
        RunWith({"--locale", "--batch", "--append", "--separator", ",", "dbu", "vrms", commas}).Out,
        "\"-12,5\",a,\"" + level("-12,5") + "\"\n");
    // Without one, a decimal comma is never taken for a separator.
    const auto plain = File("plain.csv", "-12,5\n");
    EXPECT_EQ(RunWith({"--locale", "--batch", "--column", "1", "dbu", "vrms", plain}).Out,
              level("-12,5") + "\n");
}

TEST(CliBatchFields, SeparatorFoundOnTheFirstLine) {
    const struct {
        std::string_view Record;
        bool DecimalComma;
        char Separator;
    } cases[] = {
        {"a\tb;c,d", false, '\t'}, {"a;b,c", false, ';'}, {"a,b", false, ','}, {"1,5", true, ';'},
        {"\"a;b\",c", false, ','}, {"abc", false, ','},   {"abc", true, ';'},  {"1,5;2", true, ';'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            cli::DetectSeparator(c.Record, c.DecimalComma ? Comma() : numtext::NumberFormat{}),
            c.Separator)
            << c.Record;
    }
}

TEST(CliBatchFields, QuotedFieldsFollowRfc4180) {
    const struct {
        std::string_view Record;
        std::size_t Column;
        std::optional<std::string_view> Field;
    } cases[] = {
        {"a,b,c", 1, "a"},
        {"a,b,c", 3, "c"},
        {"a,b,c", 4, std::nullopt},
        {"a,,c", 2, ""},
        {"a,b,", 3, ""},
        {"\"1,5\",2", 1, "1,5"},
        {"\"1,5\",2", 2, "2"},
        {"x,\"say \"\"hi\"\"\",y", 2, "say \"hi\""},
        {"x,\"\",y", 2, ""},
        {"x,\"multi\nline\",y", 2, "multi\nline"},
        {"x,\"open", 2, "open"},
        {"x,\"2\"5,y", 2, "25"},
        {"x,a\"b,y", 2, "a\"b"},
    };
    std::string scratch;
    for (const auto& c : cases) {
        EXPECT_EQ(cli::Field(c.Record, c.Column, ',', scratch), c.Field)
            << c.Record << " #" << c.Column;
    }
}

TEST(CliBatchUsage, BadCommandLinesNameTheProblem) {
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--batch"}, "arguments manquants : DE et VERS"},
        {{"--batch", "vrms"}, "argument manquant : l'unité d'arrivée VERS"},
        {{"--batch", "vrms", "watts"},
         "unité d'arrivée inconnue : « watts » (unités valides : " +
             std::string(cli_test::ValidKeys) + std::string(cli_test::UnknownKeyTail)},
        {{"--batch", "--column", "0", "vrms", "dbu"},
         "valeur incorrecte pour --column : « 0 » (un numéro de champ à partir de 1)"},
        {{"--batch", "vrms", "dbu", "--column"},
         "valeur manquante pour --column (un numéro de champ à partir de 1)"},
        {{"--batch", "--separator", "ab", "vrms", "dbu"},
         "valeur incorrecte pour --separator : « ab » (un caractère, ni chiffre, ni signe, ni "
         "guillemet, ou « tab »)"},
        {{"--batch", "--separator=\"", "vrms", "dbu"},
         "valeur incorrecte pour --separator : « \" » (un caractère, ni chiffre, ni signe, ni "
         "guillemet, ou « tab »)"},
        {{"--append", "1", "vrms", "dbu"}, "--append ne sert qu'avec --batch"},
        {{"--column", "2", "1", "vrms", "dbu"}, "--column ne sert qu'avec --batch"},
        {{"--csv", "1", "vrms", "dbu"}, "--csv ne sert qu'avec --range"},
        {{"--batch", "--range", "vrms", "dbu"}, "--batch et --range s'excluent"},
        {{"--batch", "--json", "--append", "vrms", "dbu"}, "--json et --append s'excluent"},
        {{"--range", "--json", "0", "1", "1", "vrms"},
         "--json ne va pas avec --range (--csv pour un tableur)"},
        {{"--list", "--batch"}, "--list ne va pas avec --batch"},
        {{"--range"}, "arguments manquants : DÉBUT, FIN, PAS et DE"},
        {{"--range", "0", "1", "1"}, "argument manquant : l'unité de départ DE"},
        {{"--range", "0", "x", "1", "vrms"}, "nombre mal formé : « x »"},
        {{"--range", "0", "1", "0", "vrms"}, "pas nul : de « 0 » à « 1 » par « 0 »"},
        {{"--range", "0", "1", "-0e5", "vrms"}, "pas nul : de « 0 » à « 1 » par « -0e5 »"},
        {{"--range", "0", "1", "1e-999", "vrms"}, "pas nul : de « 0 » à « 1 » par « 1e-999 »"},
        {{"--range", "-20", "20", "-0.1", "dbu"},
         "le pas s'éloigne de la fin : de « -20 » à « 20 » par « -0.1 »"},
        {{"--range", "0", "1", "1e-6", "vrms"},
         "table de plus d'un million de lignes : de « 0 » à « 1 » par « 1e-6 »"},
        {{"--range", "0", "1e300", "1", "vrms"},
         "table de plus d'un million de lignes : de « 0 » à « 1e300 » par « 1 »"},
    };
    for (const auto& [args, message] : cases) {
        const auto run = RunWith(args);
        EXPECT_EQ(run.Out, "") << Joined(args);
        EXPECT_EQ(run.Err, "voltaris-cli : " + message + "\n" + std::string(Usage)) << Joined(args);
        EXPECT_EQ(run.Code, 2) << Joined(args);
    }
}

// The first column of a chart as written, one entry a row.
std::vector<std::string> FirstColumn(const Args& args) {
    std::vector<std::string> column;
    const auto lines = Lines(RunWith(args).Out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        column.push_back(lines[i].substr(0, lines[i].find_first_of(",;")));
    }
    return column;
}

TEST(CliChart, StepsExactlyFromTheTypedTexts) {
    const auto dbu = FirstColumn({"--csv", "--range", "-20", "20", "0.1", "dbu", "vrms"});
    ASSERT_EQ(dbu.size(), 401u);
    EXPECT_EQ(dbu[0], "-20");
    EXPECT_EQ(dbu[1], "-19.9");
    EXPECT_EQ(dbu[200], "0");
    EXPECT_EQ(dbu[300], "10");
    EXPECT_EQ(dbu[400], "20");
    for (std::size_t i = 0; i < dbu.size(); ++i) {
        // Each row is the typed number START + i × STEP would be.
        const auto typed = std::round((-20 + 0.1 * static_cast<double>(i)) * 10) / 10;
        EXPECT_EQ(dbu[i], numtext::FormatGeneral(typed, numtext::NumberFormat{})) << i;
    }

    const std::vector<std::pair<Args, std::vector<std::string>>> cases = {
        {{"0.3", "0", "-0.1"}, {"0.3", "0.2", "0.1", "0"}},
        {{"0", "1", "0.3"}, {"0", "0.3", "0.6", "0.9"}},
        {{"5", "5", "-1"}, {"5"}},
        {{"1e-300", "5e-300", "1e-300"}, {"1E-300", "2E-300", "3E-300", "4E-300", "5E-300"}},
        {{"1e15", "1.0000000000000003e15", "0.1"},
         {"1E15", "1E15", "1E15", "1E15"}}, // steps below the 15th digit still count as rows
        {{"0.000001", "0.000003", "1e-6"}, {"1E-6", "2E-6", "3E-6"}},
    };
    for (const auto& [range, values] : cases) {
        Args args = {"--csv", "--range"};
        args.insert(args.end(), range.begin(), range.end());
        args.emplace_back("vrms");
        EXPECT_EQ(FirstColumn(args), values) << Joined(args);
    }
    // With the regional comma, semicolons separate the fields.
    EXPECT_EQ(
        RunWith({"--locale", "--csv", "--range", "-0,5", "0,5", "0,5", "gain", "dbvoltage"}).Out,
        "Gain (rapport);dB (tension)\n-0,5;-.--\n0;-.--\n0,5;-6,02059991327962\n");
}

TEST(CliChart, AMillionRowsAndNoMore) {
    const auto run = RunWith({"--csv", "--range", "1", "1000000", "1", "gain", "dbvoltage"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(std::ranges::count(run.Out, '\n'), 1'000'001);
    EXPECT_TRUE(run.Out.ends_with("\n1000000,120\n"));
    EXPECT_EQ(RunWith({"--csv", "--range", "0", "1000000", "1", "gain"}).Code, 2);
}

TEST(CliChart, AlignedColumnsUnderTheirCaptions) {
    const auto run = RunWith({"--range", "-10", "10", "10", "dbu", "vrms", "w600", "gain"});
    EXPECT_EQ(run.Out, "dBu (réf. 775 mV)        Veff (Vrms)  Watts (600 ohms)  Gain (rapport)\n"
                       "              -10  0.244948974278318            0.0001            -.--\n"
                       "                0  0.774596669241483             0.001            -.--\n"
                       "               10   2.44948974278318              0.01            -.--\n");
}

// Lines across block boundaries, lines longer than a block, a last line without "\n".
TEST(CliLineReader, SplitsWhateverTheBlocks) {
    // A source that hands out a few bytes at a time, as a slow pipe does.
    class Trickle final : public cli::ByteSource {
    public:
        explicit Trickle(std::string_view bytes) : bytes_(bytes) {}
        std::ptrdiff_t Read(char* data, std::size_t size) override {
            const auto count = std::min({size, bytes_.size(), std::size_t{3}});
            std::copy_n(bytes_.data(), count, data);
            bytes_.remove_prefix(count);
            return static_cast<std::ptrdiff_t>(count);
        }

    private:
        std::string_view bytes_;
    };
    const std::string longLine(200'000, '7');
    const std::string input = "1\n\n22\r\n" + longLine + "\nlast";
    const std::vector<std::string> expected = {"1", "", "22\r", longLine, "last"};
    for (const bool trickle : {false, true}) {
        cli::MemorySource memory(input);
        Trickle slow(input);
        cli::ByteSource& source = trickle ? static_cast<cli::ByteSource&>(slow) : memory;
        cli::LineReader reader(source, nullptr);
        std::vector<std::string> lines;
        for (std::string_view line; reader.Next(line);) {
            lines.emplace_back(line);
        }
        EXPECT_EQ(lines, expected);
        EXPECT_FALSE(reader.ReadFailed());
    }
}

// Zeros without a line break, as /dev/zero gives them, then the bytes of `tail`; remembers the
// most it was ever asked for at once, which is what the reader holds in memory.
class Zeros final : public cli::ByteSource {
public:
    Zeros(std::size_t count, std::string tail) : count_(count), tail_(std::move(tail)) {}
    std::ptrdiff_t Read(char* data, std::size_t size) override {
        LargestRead = std::max(LargestRead, size);
        if (count_ > 0) {
            const auto n = std::min(size, count_);
            std::fill_n(data, n, '\0');
            count_ -= n;
            return static_cast<std::ptrdiff_t>(n);
        }
        const auto n = std::min(size, tail_.size() - sent_);
        std::copy_n(tail_.data() + sent_, n, data);
        sent_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    std::size_t LargestRead = 0;

private:
    std::size_t count_;
    std::string tail_;
    std::size_t sent_ = 0;
};

// A line longer than the bound is handed out cut to the bound and flagged, the rest of it skipped
// without being kept; a line of the bound's length is an ordinary line.
TEST(CliLineReader, LinesLongerThanTheBoundAreCutAndSkipped) {
    constexpr auto Max = cli::LineReader::MaxLine;
    for (const std::size_t length : {Max - 1, Max, Max + 1, 3 * Max + 12345, 40 * Max}) {
        for (const bool lastLine : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (lastLine ? " at the end" : ""));
            Zeros source(length, lastLine ? "" : "\n7\n");
            cli::LineReader reader(source, nullptr);
            std::string_view line;
            ASSERT_TRUE(reader.Next(line));
            EXPECT_EQ(reader.LineTooLong(), length > Max);
            EXPECT_EQ(line.size(), std::min(length, Max));
            if (!lastLine) {
                ASSERT_TRUE(reader.Next(line));
                EXPECT_FALSE(reader.LineTooLong());
                EXPECT_EQ(line, "7");
            }
            EXPECT_FALSE(reader.Next(line));
            EXPECT_FALSE(reader.ReadFailed());
            // Memory stays that of the bound and a block, whatever the length of the line.
            EXPECT_LE(source.LargestRead, 2 * Max);
        }
    }
}

// `--batch vrms dbu /dev/zero`: the line without end is malformed (exit code 5), its start quoted,
// and the lines after it are converted as usual.
TEST(CliBatchLimits, ALineTooLongIsMalformedAndSkipped) {
    struct Case {
        Args Options;
        std::string Out;
    };
    const Case cases[] = {
        {{}, "-.--\n2.21848749616356\n"},
        {{"--json"},
         "{\"line\": 1, \"error\": \"ligne trop longue\"}\n"
         "{\"line\": 2, \"from\": \"vrms\", \"to\": \"dbu\", \"value\": 1, "
         "\"result\": 2.2184874961635637, \"done\": true, \"error\": false}\n"},
        {{"--column", "1"}, "-.--\n2.21848749616356\n"},
    };
    for (const auto& [options, out] : cases) {
        Args args = options;
        args.insert(args.end(), {"--batch", "vrms", "dbu"});
        SCOPED_TRACE(Joined(args));
        Zeros input(64 * cli::LineReader::MaxLine, "\n1\n");
        std::ostringstream output;
        std::ostringstream errors;
        const int code = cli::RunCli(args, output, errors, Comma, input);
        EXPECT_EQ(code, cli::ExitMalformed);
        EXPECT_EQ(output.str(), out);
        EXPECT_EQ(errors.str(), "voltaris-cli : entrée standard, ligne 1 : ligne trop longue (plus "
                                "de 1 Mio) : « " +
                                    std::string(80, '?') + "… »\n");
        EXPECT_LE(input.LargestRead, 2 * cli::LineReader::MaxLine);
    }
}

#if defined(_WIN32)
// Windows' shells leave "*" and "?" to the program: the files that match, in the order of their
// names whatever their letter case, hidden ones and short-name matches aside; a pattern that
// matches nothing stays a name that is not found.
TEST_F(CliBatch, WildcardsAreExpandedByTheTool) {
    const std::string folder = Folder() + "\\";
    Utf8File("b.txt", "10\n");
    Utf8File("A.TXT", "1\n");
    Utf8File("\u03A9mega.txt", "100\n");
    Utf8File("notes.txt2", "2\n");
    Utf8File("c.csv", "3\n");
    const auto hidden = Utf8File("hidden.txt", "4\n");
    ::SetFileAttributesW(std::filesystem::path(std::u8string(hidden.begin(), hidden.end())).c_str(),
                         FILE_ATTRIBUTE_HIDDEN);

    using Files = std::vector<std::string>;
    EXPECT_EQ(cli::MatchingFiles(folder + "*.txt"),
              (Files{folder + "A.TXT", folder + "b.txt", folder + "\u03A9mega.txt"}));
    EXPECT_EQ(cli::MatchingFiles(folder + "?.t?t"), (Files{folder + "A.TXT", folder + "b.txt"}));
    EXPECT_EQ(cli::MatchingFiles(folder + "*.none"), Files{folder + "*.none"});
    EXPECT_EQ(cli::MatchingFiles(folder + "b.txt"), Files{folder + "b.txt"});

    const auto run = RunWith({"--batch", "vrms", "dbu", folder + "*.txt", folder + "*.none"});
    EXPECT_EQ(run.Out, "2.21848749616356\n22.2184874961636\n42.2184874961636\n");
    EXPECT_EQ(run.Err, "voltaris-cli : impossible d'ouvrir « " + folder +
                           "*.none » : fichier introuvable\n");
    EXPECT_EQ(run.Code, cli::ExitUsage);
}

// A folder is named as what it is, not as a file that cannot be opened.
TEST_F(CliBatch, AFolderIsReportedAsAFolder) {
    const auto run = RunWith({"--batch", "vrms", "dbu", Folder()});
    EXPECT_EQ(run.Err,
              "voltaris-cli : impossible d'ouvrir « " + Folder() + " » : c'est un dossier\n");
    EXPECT_EQ(run.Code, cli::ExitUsage);
}
#endif

#if !defined(_WIN32)
// An output stream that tells when something was flushed to it.
class WatchedOutput final : public std::stringbuf {
public:
    std::string WaitFor(std::ptrdiff_t lines) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10),
                          [&] { return std::ranges::count(flushed_, '\n') >= lines; });
        return flushed_;
    }

protected:
    int sync() override {
        const std::lock_guard lock(mutex_);
        flushed_ = str();
        changed_.notify_all();
        return 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string flushed_;
};

// A logger that writes one line and waits sees its result before it writes the next.
TEST(CliBatchStream, ResultsGoOutWhenTheInputWaits) {
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    WatchedOutput buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    cli::BatchOptions options;
    options.From = 0; // vrms
    options.To = 5;   // dbu
    std::thread batch([&] {
        cli::FdSource input(pipe[0], true);
        cli::BatchRun run(options, out, err);
        run.Convert(input, "tube");
        run.Finish();
    });
    ASSERT_EQ(::write(pipe[1], "1\n", 2), 2);
    EXPECT_EQ(buffer.WaitFor(1), "2.21848749616356\n");
    ASSERT_EQ(::write(pipe[1], "10\n", 3), 3);
    EXPECT_EQ(buffer.WaitFor(2), "2.21848749616356\n22.2184874961636\n");
    ::close(pipe[1]);
    batch.join();
}
#endif

// Output that cannot be written stops the run at once with exit code 1.
TEST(CliBatchStream, OutputThatCannotBeWrittenStopsTheRun) {
    class Refusing final : public std::streambuf {
    public:
        std::size_t Attempts = 0;

    protected:
        std::streamsize xsputn(const char*, std::streamsize) override {
            ++Attempts;
            return 0;
        }
        int_type overflow(int_type) override { return traits_type::eof(); }
    };
    Refusing refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    std::string input;
    for (int i = 0; i < 100'000; ++i) {
        input += "1\n";
    }
    cli::BatchOptions options;
    cli::BatchRun run(options, out, err);
    cli::MemorySource source(input);
    EXPECT_FALSE(run.Convert(source, "mémoire"));
    EXPECT_EQ(run.Finish(), cli::ExitOutputFailed);
    EXPECT_EQ(refusing.Attempts, 1u);
}

} // namespace
