// SPDX-License-Identifier: MIT
// The preferences file accessor: the INI dialect on real files, typed values, and saves that never
// lose the old contents (read-only files, symbolic links, permissions, locked folders, full disks).
#include "platform/prefsfile/IniFile.h"

#include "engine/numtext.h"
#include "platform/prefsfile/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::IniFile;
using platform::IniWriteError;

namespace {

QByteArray Utf16LE(std::u16string_view text) {
    QByteArray bytes("\xFF\xFE");
    for (const char16_t unit : text) {
        bytes.append(static_cast<char>(unit & 0xFF));
        bytes.append(static_cast<char>(unit >> 8));
    }
    return bytes;
}

QByteArray Utf16BE(std::u16string_view text) {
    QByteArray bytes("\xFE\xFF");
    for (const char16_t unit : text) {
        bytes.append(static_cast<char>(unit >> 8));
        bytes.append(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}

// Starts `work` in a child process (as the user "nobody" when `asNobody`, with `prepare` run first
// in the child); `WaitForChild` gives its exit code. Limits and identities stay out of the test
// process. Children are only ever started from the one thread of the test: a fork taken while
// another thread holds the allocator's lock leaves the child waiting for it for ever.
pid_t StartChild(const std::function<int()>& work, bool asNobody = false,
                 const std::function<void()>& prepare = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (prepare) {
            prepare();
        }
        if (asNobody && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(100);
        }
        int code = 101;
        try {
            code = work();
        } catch (...) {
            code = 102;
        }
        _exit(code);
    }
    return pid;
}

int WaitForChild(pid_t pid) {
    if (pid < 0) {
        return 300;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

int InChild(const std::function<int()>& work, bool asNobody = false,
            const std::function<void()>& prepare = {}) {
    return WaitForChild(StartChild(work, asNobody, prepare));
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const QString& name = QStringLiteral("conv.ini")) const {
        return dir_.filePath(name);
    }

    static void Put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static std::optional<QByteArray> Get(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll();
    }

    // Every entry of a folder: a save that failed or succeeded leaves no temporary file behind.
    static QStringList Entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

// --- The dialect, as a file before and after one write ---------------------------------------

struct WriteCase {
    const char* name;
    std::optional<QByteArray> before; // nothing: no file
    const char* section;
    const char* key;
    QString value;
    QByteArray after;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class IniFileWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniFileWriteTest, ChangesOnlyTheEntry) {
    const WriteCase& c = GetParam();
    if (c.before) {
        Put(Path(), *c.before);
    }
    IniFile(Path()).WriteString(c.section, c.key, c.value);
    EXPECT_EQ(Get(Path()), c.after);
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
}

const WriteCase WriteCases[] = {
    {"NewFile", std::nullopt, "UserPrefs", "WriteTest", "1", "[UserPrefs]\nWriteTest=1\n"},
    {"EmptyFile", "", "UserPrefs", "WriteTest", "1", "[UserPrefs]\nWriteTest=1\n"},
    {"ReplaceKeepsKeySpelling", "[UserPrefs]\nvalue1=3\nValue2=4\n", "UserPrefs", "Value1", "5",
     "[UserPrefs]\nvalue1=5\nValue2=4\n"},
    {"SectionCaseIgnored", "[userprefs]\na=1\n", "UserPrefs", "b", "2", "[userprefs]\na=1\nb=2\n"},
    {"BlanksAroundNames", "  [ UserPrefs ]  \n\t Value1  =  3  \nx=1\n", "UserPrefs", "VALUE1", "5",
     "  [ UserPrefs ]  \nValue1=5\nx=1\n"},
    {"CommentsAndOtherSectionsKept",
     "; top\n[Other]\nz = 9 ; kept\n[S]\n; about a\na=1\n;tail\n[T]\nq\n", "S", "b", "2",
     "; top\n[Other]\nz = 9 ; kept\n[S]\n; about a\na=1\nb=2\n;tail\n[T]\nq\n"},
    {"CommentedKeyIsNoKey", "[S]\n  ;a=1\n", "S", "a", "2", "[S]\na=2\n  ;a=1\n"},
    {"AfterLastKeyNotAfterTrailingLines", "[S]\na=1\n\n; next one\n[T]\nb=1\n", "S", "c", "3",
     "[S]\na=1\nc=3\n\n; next one\n[T]\nb=1\n"},
    {"EmptySectionGetsKeyUnderHeader", "[S]\n\n[T]\n", "S", "a", "1", "[S]\na=1\n\n[T]\n"},
    {"MissingSectionAtEnd", "[T]\nb=1\n", "S", "k", "v", "[T]\nb=1\n[S]\nk=v\n"},
    {"NoFinalNewlineMissingSection", "[T]\nb=1", "S", "k", "v", "[T]\nb=1\n[S]\nk=v"},
    {"NoFinalNewlineNewKey", "[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v"},
    {"NoFinalNewlineReplace", "[S]\na=1", "S", "a", "2", "[S]\na=2"},
    {"OnlyTextNoNewline", "orphan", "S", "k", "v", "orphan\n[S]\nk=v"},
    {"Crlf", "[T]\r\nb=1\r\n", "S", "k", "v", "[T]\r\nb=1\r\n[S]\r\nk=v\r\n"},
    {"CrlfInsertInside", "[S]\r\na=1\r\n\r\n[T]\r\n", "S", "k", "v",
     "[S]\r\na=1\r\nk=v\r\n\r\n[T]\r\n"},
    {"CrOnly", "[S]\ra=1\r[T]\rb=1\r", "S", "c", "3", "[S]\ra=1\rc=3\r[T]\rb=1\r"},
    {"MixedEndingsEachKept", "[S]\r\na=1\nb=2\r", "S", "a", "7", "[S]\r\na=7\nb=2\r"},
    {"FirstOfTwoKeys", "[S]\na=1\na=2\n", "S", "a", "3", "[S]\na=3\na=2\n"},
    {"FirstOfTwoSections", "[S]\na=1\n[T]\n[s]\nb=1\n", "S", "b", "2",
     "[S]\na=1\nb=2\n[T]\n[s]\nb=1\n"},
    {"ValueWithEquals", "[S]\nurl=a=b\n", "S", "url", "c=d", "[S]\nurl=c=d\n"},
    {"LinesBeforeAnySection", "a=1\n[S]\nb=1\n", "S", "a", "2", "a=1\n[S]\nb=1\na=2\n"},
    {"HeaderWithComment", "[S] ; prefs\na=1\n", "S", "a", "2", "[S] ; prefs\na=2\n"},
    {"Utf8MarkKept", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "b", "\xC3\xA9",
     "\xEF\xBB\xBF[S]\r\na=1\r\nb=\xC3\xA9\r\n"},
    {"OtherBytesKeptAsTheyAre", "[S]\nname=caf\xE9\n\xFF\xFE junk\n", "S", "a", "1",
     "[S]\nname=caf\xE9\na=1\n\xFF\xFE junk\n"},
    {"Utf16LE", Utf16LE(u"; \u00e9\r\n[S]\r\nx=\u010a\r\na=1\r\n"), "S", "a",
     QString::fromUtf16(u"\u00e9"), Utf16LE(u"; \u00e9\r\n[S]\r\nx=\u010a\r\na=\u00e9\r\n")},
    {"Utf16LENewSectionNoFinalNewline", Utf16LE(u"[T]\nb=1"), "S", "k", "v",
     Utf16LE(u"[T]\nb=1\n[S]\nk=v")},
    {"Utf16BE", Utf16BE(u"[S]\r\na=1\r\n"), "S", "b", "2", Utf16BE(u"[S]\r\na=1\r\nb=2\r\n")},
    {"Utf16LEMarkOnly", Utf16LE(u""), "S", "k", "v", Utf16LE(u"[S]\nk=v\n")},
    // A new line never takes a bare CR just before an empty LF line: the two would read back as
    // one CRLF, and the blank line would be gone.
    {"CrBeforeBlankLfLine", "[S]\ra=1\n\n[T]\r", "S", "b", "2", "[S]\ra=1\nb=2\n\n[T]\r"},
    {"CrBeforeBlankCrlfLine", "[S]\ra=1\n\r\n[T]\r", "S", "b", "2", "[S]\ra=1\nb=2\r\r\n[T]\r"},
    {"Utf16BECrBeforeBlankLfLine", Utf16BE(u"[S]\ra=1\n\n"), "S", "b", "2",
     Utf16BE(u"[S]\ra=1\nb=2\n\n")},
    // Half a code unit at the end stays the last byte; what is added goes before it, aligned.
    {"Utf16LEOddByteStaysLast", Utf16LE(u"[O]\r\nx=1") + "Z", "UserPrefs", "WriteTest", "1",
     Utf16LE(u"[O]\r\nx=1\r\n[UserPrefs]\r\nWriteTest=1") + "Z"},
    {"Utf16LEOddByteAfterEnding", Utf16LE(u"[S]\na=1\n") + "Z", "S", "a", "2",
     Utf16LE(u"[S]\na=2\n") + "Z"},
};

INSTANTIATE_TEST_SUITE_P(Dialect, IniFileWriteTest, ::testing::ValuesIn(WriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In UTF-16 the byte 0x0A of "Ċ" (U+010A) is no line feed: the line is not split there.
TEST_F(IniFileTest, Utf16LEReadsWholeCharacters) {
    Put(Path(), Utf16LE(u"[S]\r\nx=\u010a\u0d0a\r\n"));
    EXPECT_EQ(IniFile(Path()).ReadString("S", "x"), QString::fromUtf16(u"\u010a\u0d0a"));
}

// A UTF-16 file with an odd number of bytes: what is saved reads back, and saving the same values
// again leaves the file as it was instead of growing it.
TEST_F(IniFileTest, Utf16OddLengthSavesReadBackAndDoNotGrow) {
    Put(Path(), Utf16LE(u"[O]\r\nx=1") + "Z");
    const auto save = [&] {
        IniFile ini(Path());
        ini.WriteBool("UserPrefs", "WriteTest", true);
        ini.WriteInteger("UserPrefs", "Value1precision", 6);
        ini.WriteFloat("UserPrefs", "Value1", 0.5, {});
    };
    save();
    const std::optional<QByteArray> first = Get(Path());
    const IniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("UserPrefs", "Value1precision", 4), 6);
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Value1", 1.0, {}), 0.5);
    EXPECT_EQ(ini.ReadString("O", "x"), QStringLiteral("1"));
    save();
    EXPECT_EQ(Get(Path()), first);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->endsWith('Z'));
}

// --- Reads ----------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    std::optional<QString> expected; // nothing: the default
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class IniFileReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniFileReadTest, ReadsTheDialect) {
    const ReadCase& c = GetParam();
    Put(Path(), c.file);
    const QString fallback = QStringLiteral("<default>");
    EXPECT_EQ(IniFile(Path()).ReadString(c.section, c.key, fallback),
              c.expected.value_or(fallback));
}

const ReadCase ReadCases[] = {
    {"Plain", "[S]\nk=v\n", "S", "k", "v"},
    {"DoubleQuotes", "[S]\nk=\"a b\"\n", "S", "k", "a b"},
    {"SingleQuotes", "[S]\nk='a b'\n", "S", "k", "a b"},
    {"QuotesInsideBlanksKept", "[S]\nk =  \"  a  \"  \n", "S", "k", "  a  "},
    {"OnePairOnly", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
    {"UnmatchedQuotesKept", "[S]\nk=\"a'\n", "S", "k", "\"a'"},
    {"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
    {"EmptyQuotes", "[S]\nk=\"\"\n", "S", "k", ""},
    {"BlanksAround", "[S]\n \t key \t =  a  b \t\n", "S", "key", "a  b"},
    {"CaseOfNames", "[USERPREFS]\nVALUE1=3\n", "userprefs", "value1", "3"},
    {"BlanksInRequestedNames", "[S]\nk=v\n", " S ", " k ", "v"},
    {"EmptyValueIsEmpty", "[S]\nk=\n", "S", "k", ""},
    {"ValueWithEquals", "[S]\nk==a=b=\n", "S", "k", "=a=b="},
    {"SemicolonInValueKept", "[S]\nk=1 ; note\n", "S", "k", "1 ; note"},
    {"CommentIsNoEntry", "[S]\n ;k=1\n", "S", "k", std::nullopt},
    {"LineWithoutEquals", "[S]\nk\n", "S", "k", std::nullopt},
    {"MissingSection", "[T]\nk=1\n", "S", "k", std::nullopt},
    {"MissingKey", "[S]\nj=1\n", "S", "k", std::nullopt},
    {"KeyBeforeAnySection", "k=1\n[S]\n", "S", "k", std::nullopt},
    {"KeyOfAnotherSection", "[S]\nj=1\n[T]\nk=1\n", "S", "k", std::nullopt},
    {"FirstOfTwoKeys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
    {"FirstOfTwoSections", "[S]\nj=1\n[T]\n[s]\nk=2\n", "S", "k", std::nullopt},
    {"HeaderWithTrailingText", "  [ S ] ; c\nk=1\n", "S", "k", "1"},
    {"BracketWithoutCloseIsNoSection", "[S]\n[T\nk=1\n", "S", "k", "1"},
    {"Crlf", "[S]\r\nk=1\r\n", "S", "k", "1"},
    {"CrOnly", "[T]\rk=2\r[S]\rk=1", "S", "k", "1"},
    {"Utf8Mark", "\xEF\xBB\xBF[S]\nk=\xC3\xA9\n", "S", "k", QString::fromUtf16(u"\u00e9")},
    {"Utf16LE", Utf16LE(u"[S]\r\nk=\u00e9\r\n"), "S", "k", QString::fromUtf16(u"\u00e9")},
};

INSTANTIATE_TEST_SUITE_P(Dialect, IniFileReadTest, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, ValueCutAt2047Characters) {
    const QString longValue(3000, u'x');
    Put(Path(), "[S]\na=" + QByteArray(2047, 'y') + "\nb=" + longValue.toUtf8() + "\nc=\"" +
                    QByteArray(2047, 'z') + "\"\n");
    const IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("S", "a"), QString(2047, u'y'));
    EXPECT_EQ(ini.ReadString("S", "b"), QString(2047, u'x'));
    EXPECT_EQ(ini.ReadString("S", "c"), QString(2047, u'z')); // quotes go before the cut
}

TEST_F(IniFileTest, MissingOrUnreadableFileGivesDefaults) {
    const IniFile missing(Path(QStringLiteral("none.ini")));
    EXPECT_EQ(missing.ReadString("S", "k", QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(missing.ReadInteger("S", "k", 4), 4);
    EXPECT_EQ(missing.ReadFloat("S", "k", 1.0, {}), 1.0);
    EXPECT_FALSE(QFileInfo::exists(missing.FileName())); // reading creates nothing

    const IniFile folder(dir_.path());
    EXPECT_EQ(folder.ReadInteger("S", "k", 7), 7);
}

// Only a regular file is a preferences file. A pipe would block the start for ever, a device
// would be read without end: each reads as no file, is never written, and stays what it was. Run
// in a child under an alarm, so that a read that blocks fails the test instead of hanging it.
class IniFileKindTest : public IniFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IniFileKindTest, NonRegularFileReadsAsNoneAndIsNeverWritten) {
    const std::string kind = GetParam();
    const QByteArray name = QFile::encodeName(Path());
    if (kind == "fifo") {
        ASSERT_EQ(mkfifo(name.constData(), 0666), 0);
    } else if (kind == "device") {
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path()));
    } else if (kind == "socket") {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(name.size(), static_cast<qsizetype>(sizeof(address.sun_path)));
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        close(fd);
    }
    const int code = InChild(
        [&] {
            IniFile ini(Path());
            if (ini.ReadInteger("S", "k", 7) != 7) {
                return 1;
            }
            try {
                ini.WriteBool("S", "k", true);
            } catch (const IniWriteError&) {
                return 0;
            }
            return 2;
        },
        false, [] { alarm(10); });
    EXPECT_EQ(code, 0) << "1: read as a file, 2: written, 214: blocked";
    struct stat after {};
    ASSERT_EQ(lstat(name.constData(), &after), 0);
    EXPECT_EQ(kind == "fifo", S_ISFIFO(after.st_mode));
    EXPECT_EQ(kind == "device", S_ISLNK(after.st_mode));
    EXPECT_EQ(kind == "socket", S_ISSOCK(after.st_mode));
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
}

INSTANTIATE_TEST_SUITE_P(Kinds, IniFileKindTest, ::testing::Values("fifo", "device", "socket"));

// A file beyond the bound is read as no file and left alone, never replaced; one at the bound is
// still read. Sparse, so that the test writes next to nothing.
TEST_F(IniFileTest, FileBeyondTheSizeBoundIsLeftAlone) {
    Put(Path(), "[S]\nk=1\n");
    ASSERT_TRUE(QFile::resize(Path(), IniFile::MaxFileSize));
    EXPECT_EQ(IniFile(Path()).ReadInteger("S", "k", 7), 1);

    ASSERT_TRUE(QFile::resize(Path(), IniFile::MaxFileSize + 1));
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
    EXPECT_THROW(ini.WriteBool("S", "k", false), IniWriteError);
    EXPECT_EQ(QFileInfo(Path()).size(), IniFile::MaxFileSize + 1);
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(8), "[S]\nk=1\n");
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
}

TEST_F(IniFileTest, OpeningTouchesNoFile) {
    { const IniFile ini(Path()); }
    EXPECT_TRUE(Entries(dir_.path()).isEmpty());
}

// --- Typed values ---------------------------------------------------------------------------

struct IntegerCase {
    const char* text;
    std::int32_t expected; // the default is -99
};

class IniFileIntegerTest : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniFileIntegerTest, ReadsIntegers) {
    Put(Path(), QByteArray("[UserPrefs]\nValue1Index=") + GetParam().text + "\n");
    EXPECT_EQ(IniFile(Path()).ReadInteger("UserPrefs", "Value1Index", -99), GetParam().expected)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, IniFileIntegerTest,
                         ::testing::Values(IntegerCase{"10", 10}, IntegerCase{"-1", -1},
                                           IntegerCase{"260", 260}, IntegerCase{" 44 ", 44},
                                           IntegerCase{"\"7\"", 7}, IntegerCase{"0x0A", 10},
                                           IntegerCase{"0X1f", 31}, IntegerCase{"$FF", 255},
                                           IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"0x", -99},
                                           IntegerCase{"", -99}, IntegerCase{"12abc", -99},
                                           IntegerCase{"1.5", -99},
                                           IntegerCase{"99999999999", -99}));

TEST_F(IniFileTest, ReadsRealsWithTheSeparatorGiven) {
    Put(Path(), "[UserPrefs]\nPoint=1.5\nComma=1,5\nWhole=2\nText=abc\nEmpty=\n");
    const IniFile ini(Path());
    numtext::NumberFormat format;
    format.DecimalSeparator = U'.';
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Point", 1.0, format), 1.5);
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Comma", 1.0, format), 1.0);
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Text", 1.0, format), 1.0);
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Empty", 1.0, format), 1.0);
    format.DecimalSeparator = U',';
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Comma", 1.0, format), 1.5);
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Point", 1.0, format), 1.0);
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Whole", 1.0, format), 2.0);
}

TEST_F(IniFileTest, WritesTypedValues) {
    IniFile ini(Path());
    ini.WriteBool("UserPrefs", "WriteTest", true);
    ini.WriteInteger("UserPrefs", "Value1precision", 255);
    ini.WriteInteger("UserPrefs", "Neg", -5);
    numtext::NumberFormat format;
    format.DecimalSeparator = U',';
    ini.WriteFloat("UserPrefs", "Value1", 1.5, format);
    ini.WriteBool("UserPrefs", "Off", false);
    EXPECT_EQ(Get(Path()),
              "[UserPrefs]\nWriteTest=1\nValue1precision=255\nNeg=-5\nValue1=1,5\nOff=0\n");
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Value1", 0.0, format), 1.5);
    EXPECT_EQ(ini.ReadInteger("UserPrefs", "Neg", 0), -5);
}

// Names or values that would not read back as written, or would add lines to the file.
TEST_F(IniFileTest, RefusesWhatOneLineCannotHold) {
    const QByteArray before = "[S]\na=1\n";
    Put(Path(), before);
    IniFile ini(Path());
    EXPECT_THROW(ini.WriteString("S", "a", "1\n[T]"), IniWriteError);
    EXPECT_THROW(ini.WriteString("S", "a\r", "1"), IniWriteError);
    EXPECT_THROW(ini.WriteString("S", "a=b", "1"), IniWriteError);
    EXPECT_THROW(ini.WriteString("S", "", "1"), IniWriteError);
    EXPECT_THROW(ini.WriteString("S", ";a", "1"), IniWriteError);
    EXPECT_THROW(ini.WriteString("S]", "a", "1"), IniWriteError);
    EXPECT_EQ(Get(Path()), before);
}

// --- Saves that keep the old file whole -----------------------------------------------------

TEST_F(IniFileTest, ReadOnlyFileRefusesEveryWriteAndStaysUnchanged) {
    const QByteArray before = "[UserPrefs]\r\nWriteTest=1\r\nValue1=2\r\n";
    Put(Path(), before);
    ASSERT_EQ(chmod(QFile::encodeName(Path()).constData(), 0444), 0);
    IniFile ini(Path());
    const std::string message = "Impossible d'\xC3\xA9"
                                "crire dans " +
                                Path().toStdString();
    try {
        ini.WriteBool("UserPrefs", "WriteTest", true);
        ADD_FAILURE() << "a read-only file was written";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(error.what(), message);
        EXPECT_EQ(error.fileName(), Path());
    }
    EXPECT_THROW(ini.WriteInteger("UserPrefs", "Value1precision", 4), IniWriteError);
    EXPECT_THROW(ini.WriteFloat("UserPrefs", "Value1", 3.0, {}), IniWriteError);
    EXPECT_THROW(ini.WriteString("Other", "k", "v"), IniWriteError);
    EXPECT_EQ(Get(Path()), before);
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(Path()).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
    EXPECT_EQ(ini.ReadFloat("UserPrefs", "Value1", 1.0, {}), 2.0); // still readable
}

TEST_F(IniFileTest, WriteThatCannotBeDoneThrows) {
    const QString inMissingFolder = Path(QStringLiteral("missing/conv.ini"));
    EXPECT_THROW(IniFile(inMissingFolder).WriteBool("S", "k", true), IniWriteError);
    EXPECT_THROW(IniFile(dir_.path()).WriteBool("S", "k", true), IniWriteError);
    EXPECT_TRUE(Entries(dir_.path()).isEmpty());
}

// The new contents go to a new file that replaces the old one whole: a reader, or a crash, sees
// the old contents or the new ones, never a mix.
TEST_F(IniFileTest, SaveReplacesTheFileWhole) {
    Put(Path(), "[S]\na=1\n");
    QFile reader(Path());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    IniFile(Path()).WriteString("S", "a", "2");
    EXPECT_EQ(reader.readAll(), "[S]\na=1\n");
    EXPECT_EQ(Get(Path()), "[S]\na=2\n");
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
}

// A full disk, simulated by a file-size limit: the save fails and the old file is left whole.
TEST_F(IniFileTest, FullDiskLeavesTheOldFile) {
    const QByteArray before = "[UserPrefs]\nValue1=1\n";
    Put(Path(), before);
    const int code = InChild(
        [&] {
            try {
                IniFile(Path()).WriteString("UserPrefs", "Value1", QString(4096, u'9'));
            } catch (const IniWriteError&) {
                return 0;
            }
            return 1;
        },
        false,
        [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_EQ(code, 0) << "the write did not report the full disk";
    EXPECT_EQ(Get(Path()), before);
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
}

TEST_F(IniFileTest, SymbolicLinkStaysALinkAndItsTargetIsWritten) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("real.ini"));
    Put(target, "[S]\na=1\n");
    ASSERT_TRUE(QFile::link(target, Path()));

    IniFile(Path()).WriteString("S", "b", "2");
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(QFileInfo(Path()).symLinkTarget(), target);
    EXPECT_EQ(Get(target), "[S]\na=1\nb=2\n");
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
    EXPECT_EQ(Entries(elsewhere.path()), QStringList{QStringLiteral("real.ini")});
}

TEST_F(IniFileTest, DanglingSymbolicLinkCreatesItsTarget) {
    const QString target = Path(QStringLiteral("real.ini"));
    ASSERT_TRUE(QFile::link(target, Path()));
    IniFile(Path()).WriteBool("S", "k", true);
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(Get(target), "[S]\nk=1\n");
}

TEST_F(IniFileTest, SymbolicLinkToReadOnlyFileRefusesWrites) {
    const QString target = Path(QStringLiteral("real.ini"));
    Put(target, "[S]\na=1\n");
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0444), 0);
    ASSERT_TRUE(QFile::link(target, Path()));
    EXPECT_THROW(IniFile(Path()).WriteString("S", "a", "2"), IniWriteError);
    EXPECT_EQ(Get(target), "[S]\na=1\n");
}

class IniFilePermissionTest : public IniFileTest, public ::testing::WithParamInterface<mode_t> {};

// Modes that leave the owner without reading or writing can only be saved by root.
TEST_P(IniFilePermissionTest, SaveKeepsPermissions) {
    if ((GetParam() & 0600) != 0600 && geteuid() != 0) {
        GTEST_SKIP() << "only root may save a file its owner cannot read and write";
    }
    Put(Path(), "[S]\na=1\n");
    const QByteArray name = QFile::encodeName(Path());
    ASSERT_EQ(chmod(name.constData(), GetParam()), 0);
    IniFile(Path()).WriteString("S", "a", "2");
    struct stat after {};
    ASSERT_EQ(stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, GetParam());
    EXPECT_EQ(Get(Path()), "[S]\na=2\n");
}

INSTANTIATE_TEST_SUITE_P(Modes, IniFilePermissionTest,
                         ::testing::Values(0600, 0640, 0664, 0755, 0200, 0020));

// Root saving another user's file (the program started once with sudo): the file must stay that
// user's, or his own later saves would find it unwritable and silently stop.
TEST_F(IniFileTest, SaveByRootKeepsTheOwner) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may save a file that belongs to someone else";
    }
    // A folder where the owner may save as well.
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0777), 0);
    Put(Path(), "[S]\na=1\n");
    const QByteArray name = QFile::encodeName(Path());
    ASSERT_EQ(chown(name.constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(name.constData(), 0644), 0);
    IniFile(Path()).WriteString("S", "a", "2");
    struct stat after {};
    ASSERT_EQ(stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(Get(Path()), "[S]\na=2\n");
    // And the owner can go on saving.
    EXPECT_EQ(InChild(
                  [&] {
                      IniFile(Path()).WriteString("S", "a", "3");
                      return 0;
                  },
                  true),
              0);
    EXPECT_EQ(Get(Path()), "[S]\na=3\n");
}

// A folder that refuses new files but holds a writable file: the file is written in place rather
// than not at all. Root may create files in any folder, so the write runs as "nobody" then.
TEST_F(IniFileTest, LockedFolderWithWritableFileIsWrittenInPlace) {
    const QString folder = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/conv.ini");
    Put(file, "[S]\na=1\n");
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray fileName = QFile::encodeName(file);
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(fileName.constData(), 0666), 0);
    ASSERT_EQ(chmod(folderName.constData(), 0555), 0);
    struct stat before {};
    ASSERT_EQ(stat(fileName.constData(), &before), 0);

    const bool root = geteuid() == 0;
    const auto writeAs = [&](const QString& path, const char* value) {
        return InChild(
            [&] {
                IniFile(path).WriteString("S", "a", value);
                return 0;
            },
            root);
    };
    EXPECT_EQ(writeAs(file, "2"), 0);
    EXPECT_EQ(Get(file), "[S]\na=2\n");
    struct stat after {};
    ASSERT_EQ(stat(fileName.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0666u);

    // The same folder refuses a file that does not exist yet.
    EXPECT_EQ(writeAs(folder + QStringLiteral("/new.ini"), "1"), 102);
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("conv.ini")});
    ASSERT_EQ(chmod(folderName.constData(), 0755), 0);
}

// The same locked folder with a full disk: written in place, the file must still never be left
// cut short. The old contents come back and the write fails.
TEST_F(IniFileTest, LockedFolderWithFullDiskKeepsTheOldFile) {
    const QString folder = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/conv.ini");
    const QByteArray before = "; mine\n[S]\na=1\n[T]\nb=2\n";
    Put(file, before);
    const QByteArray folderName = QFile::encodeName(folder);
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0666), 0);
    ASSERT_EQ(chmod(folderName.constData(), 0555), 0);

    const int code = InChild(
        [&] {
            try {
                IniFile(file).WriteString("S", "a", QString(4096, u'9'));
            } catch (const IniWriteError&) {
                return 0;
            }
            return 1;
        },
        geteuid() == 0,
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlim_t size = static_cast<rlim_t>(before.size()) + 8;
            const rlimit limit{size, size};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    ASSERT_EQ(chmod(folderName.constData(), 0755), 0);
    EXPECT_EQ(code, 0) << "the write did not report the full disk";
    EXPECT_EQ(Get(file), before);
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("conv.ini")});
}

// Sets fs.protected_regular for the life of the object, where the machine lets us, and puts the old
// value back. At 2, opening another user's file in a sticky folder with O_CREAT is refused.
class ProtectedRegular {
public:
    explicit ProtectedRegular(const QByteArray& value) {
        old_ = Read();
        set_ = old_ && Write(value) && Read() == value;
    }
    ProtectedRegular(const ProtectedRegular&) = delete;
    ProtectedRegular& operator=(const ProtectedRegular&) = delete;
    ~ProtectedRegular() {
        if (set_) {
            Write(*old_);
        }
    }
    bool isSet() const { return set_; }

private:
    static constexpr const char* Path = "/proc/sys/fs/protected_regular";
    static std::optional<QByteArray> Read() {
        QFile file(QString::fromLatin1(Path));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll().trimmed();
    }
    static bool Write(const QByteArray& value) {
        QFile file(QString::fromLatin1(Path));
        return file.open(QIODevice::WriteOnly) && file.write(value + '\n') > 0 && file.flush();
    }
    std::optional<QByteArray> old_;
    bool set_ = false;
};

// A shared sticky folder (mode 1777, as /tmp) holding a writable file of another user: renaming
// over it is refused, so it is written in place; and under fs.protected_regular=2 it is opened
// without O_CREAT, which that setting would refuse. The saver is "nobody", the file belongs to a
// third user, the folder to root.
class IniFileStickyTest : public IniFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IniFileStickyTest, AnotherUsersWritableFileIsWrittenInPlace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give files to other users";
    }
    const ProtectedRegular setting(GetParam());
    if (!setting.isSet()) {
        GTEST_SKIP() << "fs.protected_regular cannot be set to " << GetParam() << " here";
    }
    const QString folder = Path(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString file = folder + QStringLiteral("/conv.ini");
    Put(file, "; theirs\n[S]\na=1\n");
    const QByteArray fileName = QFile::encodeName(file);
    ASSERT_EQ(chown(fileName.constData(), 65533, 65533), 0);
    ASSERT_EQ(chmod(fileName.constData(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(stat(fileName.constData(), &before), 0);

    const int code = InChild(
        [&] {
            IniFile ini(file);
            ini.WriteBool("S", "WriteTest", true);
            ini.WriteString("S", "a", "2");
            return ini.ReadString("S", "a") == QStringLiteral("2") ? 0 : 1;
        },
        true);
    EXPECT_EQ(code, 0) << "102: the save failed";
    EXPECT_EQ(Get(file), "; theirs\n[S]\na=2\nWriteTest=1\n");
    struct stat after {};
    ASSERT_EQ(stat(fileName.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 65533u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("conv.ini")});
}

INSTANTIATE_TEST_SUITE_P(ProtectedRegular, IniFileStickyTest, ::testing::Values("0", "2"));

// A folder that refuses new files, with a writable file in it: the in-place write, as "nobody"
// where root could create files anyway.
class IniFileInPlaceTest : public IniFileTest {
protected:
    void SetUp() override {
        IniFileTest::SetUp();
        folder_ = Path(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        file_ = folder_ + QStringLiteral("/conv.ini");
        Put(file_, "[S]\na=1\n");
        ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
        ASSERT_EQ(chmod(QFile::encodeName(file_).constData(), 0666), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder_).constData(), 0555), 0);
    }
    void TearDown() override {
        chmod(QFile::encodeName(folder_).constData(), 0755);
        IniFileTest::TearDown();
    }

    pid_t StartSaver(const std::function<int()>& work) const {
        return StartChild(work, geteuid() == 0);
    }
    int AsSaver(const std::function<int()>& work) const { return WaitForChild(StartSaver(work)); }

    // Whether another descriptor could take the file's lock now.
    bool LockFree() const {
        const int fd = open(QFile::encodeName(file_).constData(), O_RDONLY | O_CLOEXEC);
        const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) {
            close(fd);
        }
        return free;
    }

    QString folder_;
    QString file_;
};

// The lock is taken at the first write in place and held until the accessor goes, so that the
// writes of one save come one after the other without another save in between.
TEST_F(IniFileInPlaceTest, LockHeldFromFirstWriteToRelease) {
    const int code = AsSaver([&] {
        {
            IniFile ini(file_);
            if (!LockFree()) {
                return 1;
            }
            ini.WriteString("S", "a", "2");
            if (LockFree()) {
                return 2;
            }
            ini.WriteString("S", "b", "3");
            if (ini.ReadString("S", "b") != QStringLiteral("3")) {
                return 3;
            }
        }
        return LockFree() ? 0 : 4;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Get(file_), "[S]\na=2\nb=3\n");
}

// A lock that another program holds is waited for, for a while: released soon, the save goes on;
// held for ever, the save gives up and leaves the file alone instead of hanging.
TEST_F(IniFileInPlaceTest, WaitsForAnotherLockButNotForEver) {
    const int holder = open(QFile::encodeName(file_).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const auto started = std::chrono::steady_clock::now();
    const int refused = AsSaver([&] {
        try {
            IniFile(file_).WriteString("S", "a", "2");
        } catch (const IniWriteError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(refused, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(Get(file_), "[S]\na=1\n");

    const pid_t saver = StartSaver([&] {
        IniFile(file_).WriteString("S", "a", "3");
        return 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    flock(holder, LOCK_UN);
    const int saved = WaitForChild(saver);
    close(holder);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(Get(file_), "[S]\na=3\n");
}

// Two programs saving at once, each entry by entry with values of other lengths: the file always
// ends as whole lines, each entry once, never two lines run together or old text left behind.
TEST_F(IniFileInPlaceTest, TwoSavesAtOnceLeaveWholeLines) {
    const auto saver = [&](char letter, int length) {
        return [this, letter, length] {
            for (int round = 0; round < 20; ++round) {
                IniFile ini(file_);
                for (int k = 0; k < 5; ++k) {
                    const int size = 1 + (length * (round + k)) % 40;
                    ini.WriteString("S", QStringLiteral("k%1").arg(k),
                                    QString(size, QLatin1Char(letter)));
                }
            }
            return 0;
        };
    };
    const pid_t a = StartSaver(saver('A', 7));
    const pid_t b = StartSaver(saver('B', 13));
    const int codeA = WaitForChild(a);
    const int codeB = WaitForChild(b);
    EXPECT_EQ(codeA, 0);
    EXPECT_EQ(codeB, 0);
    const std::optional<QByteArray> text = Get(file_);
    ASSERT_TRUE(text);
    static const QRegularExpression whole(
        QRegularExpression::anchoredPattern(QStringLiteral("\\[S\\]\na=1\n(k[0-4]=(A+|B+)\n){5}")));
    EXPECT_TRUE(whole.match(QString::fromUtf8(*text)).hasMatch()) << text->toStdString();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(text->count(QStringLiteral("\nk%1=").arg(k).toUtf8()), 1) << k;
    }
}

// A file that may be written but not read: replacing it would keep only the new entry, so the
// write is refused and the file left as it is.
TEST_F(IniFileTest, UnreadableFileIsNeverReplaced) {
    const bool root = geteuid() == 0;
    const QString folder = Path(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString file = folder + QStringLiteral("/conv.ini");
    const QByteArray before = "[S]\na=1\n[T]\nb=2\n";
    Put(file, before);
    const QByteArray fileName = QFile::encodeName(file);
    // Root reads everything, so the write runs as "nobody", for whom the file is write-only.
    ASSERT_EQ(chmod(fileName.constData(), root ? 0622 : 0200), 0);

    const int code = InChild(
        [&] {
            try {
                IniFile(file).WriteString("S", "a", "2");
            } catch (const IniWriteError&) {
                return 0;
            }
            return 1;
        },
        root);
    EXPECT_EQ(code, 0) << "a file that could not be read was written";
    ASSERT_EQ(chmod(fileName.constData(), 0644), 0);
    EXPECT_EQ(Get(file), before);
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("conv.ini")});
}

// --- One save, one replacement ------------------------------------------------------------------

// The six entries of one instance's save, told apart by their values.
std::vector<platform::IniEntry> Save(int instance) {
    const auto text = [](int value) { return QString::number(value); };
    return {{QStringLiteral("WriteTest"), QStringLiteral("1")},
            {QStringLiteral("Value1precision"), text(instance)},
            {QStringLiteral("Value2precision"), text(instance + 1)},
            {QStringLiteral("Value1Index"), text(instance + 2)},
            {QStringLiteral("Value2Index"), text(instance + 3)},
            {QStringLiteral("Value1"), QString(instance % 7 + 1, QLatin1Char('9'))}};
}

// The file a save of `instance` makes of OtherLines: the lines around the section as they were.
QByteArray FileOf(int instance) {
    QByteArray bytes = "; mine\r\n[Other]\r\nx = 1\r\n[UserPrefs]\r\n";
    for (const platform::IniEntry& entry : Save(instance)) {
        bytes += entry.key.toUtf8() + '=' + entry.value.toUtf8() + "\r\n";
    }
    return bytes + "\r\n[Tail]\r\ny=2\r\n";
}

class IniFileReplaceTest : public IniFileTest {
protected:
    void SetUp() override {
        IniFileTest::SetUp();
        Put(Path(), FileOf(10));
    }

    // The instance whose whole save the file holds, or -1.
    int Holder() const {
        const std::optional<QByteArray> bytes = Get(Path());
        for (const int instance : {10, 20, 30}) {
            if (bytes == FileOf(instance)) {
                return instance;
            }
        }
        return -1;
    }

    // Entries other than the file: temporaries of a save cut short.
    QStringList Others() const {
        QStringList names = Entries(dir_.path());
        names.removeAll(QStringLiteral("conv.ini"));
        return names;
    }
};

// The write test and the five values go into the file in one replacement: one new file, the old
// one whole beside it until then.
TEST_F(IniFileReplaceTest, AllEntriesInOneReplacement) {
    Put(Path(), "; mine\r\n[Other]\r\nx = 1\r\n[UserPrefs]\r\nValue1=5\r\n\r\n[Tail]\r\ny=2\r\n");
    QFile reader(Path());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(Path()).constData(), &before), 0);
    IniFile(Path()).WriteEntries("UserPrefs", Save(20));
    EXPECT_EQ(reader.readAll(),
              "; mine\r\n[Other]\r\nx = 1\r\n[UserPrefs]\r\nValue1=5\r\n\r\n[Tail]\r\ny=2\r\n");
    // Value1 keeps its place; the others follow it in their order.
    QByteArray expected =
        "; mine\r\n[Other]\r\nx = 1\r\n[UserPrefs]\r\nValue1=" + Save(20)[5].value.toUtf8() +
        "\r\n";
    for (int i = 0; i < 5; ++i) {
        expected += Save(20)[i].key.toUtf8() + '=' + Save(20)[i].value.toUtf8() + "\r\n";
    }
    EXPECT_EQ(Get(Path()), expected + "\r\n[Tail]\r\ny=2\r\n");
    EXPECT_TRUE(Others().isEmpty());
}

// A close killed half-way (SIGTERM, then SIGKILL a moment later, at varying points of the save)
// leaves one instance's whole set, old or new, and the lines around it as they were. A temporary
// that a kill left is the next save's to remove, and no other file is touched.
TEST_F(IniFileReplaceTest, KilledMidSaveLeavesOneWholeSet) {
    Put(dir_.filePath(QStringLiteral("conv.ini.backup")), "mine\n");
    for (int round = 0; round < 60; ++round) {
        const pid_t saver = StartChild([&] {
            for (int i = 0;; ++i) {
                IniFile(Path()).WriteEntries("UserPrefs", Save(i % 2 == 0 ? 20 : 10));
            }
            return 0;
        });
        ASSERT_GT(saver, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(round * 397 % 25000));
        kill(saver, SIGTERM);
        std::this_thread::sleep_for(std::chrono::microseconds(round * 211 % 25000));
        kill(saver, SIGKILL);
        WaitForChild(saver);
        const int holder = Holder();
        ASSERT_TRUE(holder == 10 || holder == 20)
            << "round " << round << ":\n"
            << Get(Path()).value_or("<no file>").toStdString();
        for (const QString& name : Others()) {
            ASSERT_TRUE(name == QStringLiteral("conv.ini.backup") ||
                        platform::fs::IsTemporaryName(name, Path()))
                << name.toStdString();
        }
        ASSERT_LE(Others().size(), 2) << "temporaries pile up";
    }
    IniFile(Path()).WriteEntries("UserPrefs", Save(30));
    EXPECT_EQ(Holder(), 30);
    EXPECT_EQ(Others(), QStringList{QStringLiteral("conv.ini.backup")});
    EXPECT_EQ(Get(dir_.filePath(QStringLiteral("conv.ini.backup"))), "mine\n");
}

// Two instances closing at once, as at the end of a session: each save comes wholly before or
// after the other, so that every look at the file finds one instance's whole set.
TEST_F(IniFileReplaceTest, TwoSaversAtOnceLeaveOneWholeSet) {
    const auto saver = [&](int instance) {
        return [this, instance] {
            for (int round = 0; round < 150; ++round) {
                IniFile(Path()).WriteEntries("UserPrefs", Save(instance));
            }
            return 0;
        };
    };
    const pid_t a = StartChild(saver(20));
    const pid_t b = StartChild(saver(30));
    int looks = 0;
    int torn = 0;
    std::optional<QByteArray> tornFile;
    while (waitpid(a, nullptr, WNOHANG) == 0 || looks == 0) {
        ++looks;
        if (Holder() < 0) {
            ++torn;
            tornFile = Get(Path());
        }
    }
    EXPECT_EQ(WaitForChild(b), 0);
    EXPECT_EQ(torn, 0) << tornFile.value_or("<no file>").toStdString();
    EXPECT_TRUE(Holder() == 20 || Holder() == 30);
    EXPECT_TRUE(Others().isEmpty());
}

// Two instances making the file at once: the second finds the first's file and saves over it.
TEST_F(IniFileTest, TwoSaversMakingTheFileAtOnceLeaveOneWholeSet) {
    for (int round = 0; round < 20; ++round) {
        QFile::remove(Path());
        const pid_t a = StartChild([&] {
            IniFile(Path()).WriteEntries("UserPrefs", Save(20));
            return 0;
        });
        const pid_t b = StartChild([&] {
            IniFile(Path()).WriteEntries("UserPrefs", Save(30));
            return 0;
        });
        ASSERT_EQ(WaitForChild(a), 0);
        ASSERT_EQ(WaitForChild(b), 0);
        const std::optional<QByteArray> bytes = Get(Path());
        ASSERT_TRUE(bytes);
        const auto whole = [&](int instance) {
            QByteArray expected = "[UserPrefs]\n";
            for (const platform::IniEntry& entry : Save(instance)) {
                expected += entry.key.toUtf8() + '=' + entry.value.toUtf8() + '\n';
            }
            return *bytes == expected;
        };
        ASSERT_TRUE(whole(20) || whole(30)) << bytes->toStdString();
        ASSERT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
    }
}

// Only our own temporaries are removed: another user's file or a folder of such a name stays.
TEST_F(IniFileTest, OnlyOurOwnStaleTemporariesAreRemoved) {
    Put(Path(), "[S]\na=1\n");
    const QString stale = Path(QStringLiteral("conv.ini.voltaris-save-AbC123"));
    const QString theirs = Path(QStringLiteral("conv.ini.voltaris-save-xYz789"));
    const QString folder = Path(QStringLiteral("conv.ini.voltaris-save-folder"));
    const QString longer = Path(QStringLiteral("conv.ini.voltaris-save-AbC1234"));
    const QString other = Path(QStringLiteral("other.ini.voltaris-save-AbC123"));
    for (const QString& name : {stale, theirs, longer, other}) {
        Put(name, "[S]\na=0\n");
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chown(QFile::encodeName(theirs).constData(), geteuid() + 1, getegid()), 0);
    IniFile(Path()).WriteString("S", "a", "2");
    EXPECT_FALSE(QFileInfo::exists(stale));
    for (const QString& name : {theirs, folder, longer, other}) {
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    }
    EXPECT_EQ(Get(Path()), "[S]\na=2\n");
}

// A save that would grow the file past what is read back fails as for a file that cannot be
// written, and leaves it whole: never a file that the next start reads as no file. One that keeps
// the size is still made. Sparse, so that the test writes next to nothing.
TEST_F(IniFileTest, SaveNeverGrowsTheFilePastTheSizeBound) {
    Put(Path(), "[UserPrefs]\nWriteTest=0\n;");
    const qint64 size = IniFile::MaxFileSize - 3;
    ASSERT_TRUE(QFile::resize(Path(), size));
    IniFile ini(Path());
    try {
        ini.WriteEntries("UserPrefs", {{QStringLiteral("WriteTest"), QStringLiteral("1")},
                                       {QStringLiteral("Value1"), QStringLiteral("1")}});
        ADD_FAILURE() << "the file grew past the bound";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(error.reason(), IniWriteError::Reason::Unwritable);
    }
    EXPECT_EQ(QFileInfo(Path()).size(), size);
    EXPECT_EQ(ini.ReadString("UserPrefs", "WriteTest"), QStringLiteral("0"));

    ini.WriteBool("UserPrefs", "WriteTest", true);
    EXPECT_EQ(QFileInfo(Path()).size(), size);
    EXPECT_EQ(ini.ReadString("UserPrefs", "WriteTest"), QStringLiteral("1"));
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("conv.ini")});
}

// Why a write was not done: a file that cannot be written at all, or a write that failed on the
// way (a full disk).
TEST_F(IniFileTest, WriteErrorsTellUnwritableFromFailed) {
    Put(Path(), "[S]\na=1\n");
    ASSERT_EQ(chmod(QFile::encodeName(Path()).constData(), 0444), 0);
    try {
        IniFile(Path()).WriteString("S", "a", "2");
        ADD_FAILURE() << "a read-only file was written";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(error.reason(), IniWriteError::Reason::Unwritable);
    }
    ASSERT_EQ(chmod(QFile::encodeName(Path()).constData(), 0644), 0);
    const int code = InChild(
        [&] {
            try {
                IniFile(Path()).WriteString("S", "a", QString(4096, u'9'));
            } catch (const IniWriteError& error) {
                return error.reason() == IniWriteError::Reason::Failed ? 0 : 1;
            }
            return 2;
        },
        false,
        [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_EQ(code, 0) << "1: a full disk taken for an unwritable file, 2: written";
    EXPECT_EQ(Get(Path()), "[S]\na=1\n");
}

#if defined(VOLTARIS_PREFS_SAVER)

// --- Symbolic links someone else planted --------------------------------------------------------

// Runs the saver process (it loads the file, prints the unit index it read and saves) as `user`
// through setpriv, in the group shared by both users; root when `user` is 0. Its output and exit
// code.
struct SaverRun {
    QByteArray output;
    int code = -1;
};

constexpr uid_t Alice = 64301;   // the user whose window closes
constexpr uid_t Mallory = 64302; // another member of the group
constexpr gid_t Team = 64300;    // the group that shares the portable folder

SaverRun RunAs(uid_t user, const QStringList& command) {
    QStringList arguments;
    if (user != 0) {
        arguments << QStringLiteral("--reuid=%1").arg(user)
                  << QStringLiteral("--regid=%1").arg(Team)
                  << QStringLiteral("--groups=%1").arg(Team);
    } else {
        arguments << QStringLiteral("--reuid=0");
    }
    arguments << QStringLiteral("--") << command;
    QProcess process;
    process.start(QStringLiteral("setpriv"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.readAllStandardOutput(), process.exitCode()};
}

struct LinkCase {
    const char* name;
    uid_t linker;      // who made the link
    uid_t saver;       // who saves through it
    bool targetExists; // the link names an existing file of Alice's, or one still to be made
    bool followed;     // the save reads and writes the target
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

// A portable folder shared by a group (mode 2775): another member plants a link named as the
// preferences file that points at one of Alice's private files (0600, in her own 0700 folder).
// The link is followed only when it belongs to the user who saves, or to root: anyone else's
// reads as no file (defaults) and takes no save, neither into the file it names nor by making
// it. The link itself stays.
class IniFileLinkTest : public IniFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(IniFileLinkTest, FollowsOnlyTheUsersOwnLinks) {
    const LinkCase& c = GetParam();
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        GTEST_SKIP() << "needs root and setpriv to act as two users";
    }
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    const QString shared = Path(QStringLiteral("shared"));
    const QString home = Path(QStringLiteral("alice"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(chown(QFile::encodeName(shared).constData(), 0, Team), 0);
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 02775), 0);
    ASSERT_EQ(chown(QFile::encodeName(home).constData(), Alice, Alice), 0);
    ASSERT_EQ(chmod(QFile::encodeName(home).constData(), 0700), 0);
    const QString target = home + QStringLiteral("/notes.txt");
    const QByteArray secret = "[UserPrefs]\nValue1Index=5\n; private notes\n";
    if (c.targetExists) {
        Put(target, secret);
        ASSERT_EQ(chown(QFile::encodeName(target).constData(), Alice, Alice), 0);
        ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0600), 0);
    }
    const QString ini = shared + QStringLiteral("/voltaris.ini");
    ASSERT_EQ(RunAs(c.linker, {QStringLiteral("ln"), QStringLiteral("-s"), target, ini}).code, 0);

    const SaverRun run = RunAs(c.saver, {QStringLiteral(VOLTARIS_PREFS_SAVER), ini});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_EQ(Entries(shared), QStringList{QStringLiteral("voltaris.ini")});
    if (c.followed) {
        EXPECT_EQ(run.output, QByteArray(c.targetExists ? "Value1Index=5\n" : "Value1Index=0\n"));
        const std::optional<QByteArray> saved = Get(target);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->contains("Value1Index=8\n")) << saved->toStdString();
        EXPECT_EQ(saved->contains("; private notes\n"), c.targetExists);
    } else {
        EXPECT_EQ(run.output, QByteArray("Value1Index=0\n")) << "read through the link";
        EXPECT_EQ(Get(target), c.targetExists ? std::optional(secret) : std::nullopt)
            << "written through the link";
    }
    if (c.targetExists) {
        struct stat after {};
        ASSERT_EQ(stat(QFile::encodeName(target).constData(), &after), 0);
        EXPECT_EQ(after.st_uid, Alice);
        EXPECT_EQ(after.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(Entries(home), c.targetExists || c.followed ? QStringList{QStringLiteral("notes.txt")}
                                                          : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Links, IniFileLinkTest,
    ::testing::Values(LinkCase{"AnotherMembersLink", Mallory, Alice, true, false},
                      LinkCase{"AnotherMembersDanglingLink", Mallory, Alice, false, false},
                      LinkCase{"RootThroughAnotherMembersLink", Mallory, 0, true, false},
                      LinkCase{"RootThroughAnotherMembersDanglingLink", Mallory, 0, false, false},
                      LinkCase{"TheUsersOwnLink", Alice, Alice, true, true},
                      LinkCase{"TheUsersOwnDanglingLink", Alice, Alice, false, true},
                      LinkCase{"RootsLink", 0, Alice, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
