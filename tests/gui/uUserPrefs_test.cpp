// SPDX-License-Identifier: MIT
// The preferences through the main window: what a file's entries make of the panel at start, what
// each way of closing writes back, and files that cannot be written or fail half-way.
#include "engine/numtext.h"
#include "engine/uConv.h"
#include "gui/frmMain.h"
#include "gui/uUserPrefs.h"
#include "platform/controls/IntSpinEdit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/RealSpinEdit.h"
#include "platform/prefsfile/IniFile.h"
#include "platform/system/Application.h"
#include "support/GuiTestFixture.h"
#include "support/MainWindowControls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <limits>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

struct Report {
    QString title;
    QString text;
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<none>";
    }
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Files beyond `bytes` cannot grow in this process while it lives: a disk that fills up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

class TestUserPrefs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunShowsDefaultsAndCloseBoxCreatesTheFile();
    void storedEntries_data();
    void storedEntries();
    void laterSaveReplacesValuesInPlaceAndKeepsOtherLines();
    void menuCloseSavesTheChangedPanel();
    void readOnlyFileStaysUnchangedAndWindowClosesSilently();
    void unwritableFolderClosesSilently();
    void writeFailingAfterTheTestKeepsWindowOpen();
    void installedProgramKeepsTheFileInTheUsersFolder();
    void portableFolderRemovedWhileOpenIsNotMadeAgain();
    void saveThatWouldPassTheSizeBoundClosesSilently();

private:
    void startWindow();
    QString ini() const { return dir_->filePath(QStringLiteral("voltaris.ini")); }
    QString saved(const char* key) const {
        return platform::IniFile(ini()).ReadString("UserPrefs", key, QStringLiteral("<missing>"));
    }

    std::unique_ptr<TfmMain> makeWindow();

    std::unique_ptr<QTemporaryDir> dir_;
    QString exeName_;
    QString userIniFileName_;
    numtext::NumberFormat format_;
    std::unique_ptr<TfmMain> form_;
    // The window's controls, found by their names.
    guitest::MainWindowControls controls() const {
        return guitest::MainWindowControls(form_.get());
    }
    std::vector<Report> reports_;
};

void TestUserPrefs::init() {
    format_ = numtext::NumberFormat{};
    reports_.clear();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The window takes its preferences file from beside the executable, in a portable folder: the
    // read-me lies beside it. An installed one's would lie in the test's own configuration folder.
    exeName_ = dir_->filePath(QStringLiteral("voltaris"));
    WriteAll(dir_->filePath(QStringLiteral("A_Lire.txt")), "Lisez-moi\n");
    userIniFileName_ = dir_->filePath(QStringLiteral("config/voltaris/voltaris.ini"));
}

std::unique_ptr<TfmMain> TestUserPrefs::makeWindow() {
    TfmMainServices services;
    services.exeName = exeName_;
    services.userIniFileName = userIniFileName_;
    services.numberFormat = format_;
    services.reportError = [this](const QString& title, const QString& text) {
        reports_.push_back({title, text});
    };
    return std::make_unique<TfmMain>(services);
}

void TestUserPrefs::cleanup() {
    form_.reset();
    dir_.reset();
    QCOMPARE(guitest::TakeReports(), QStringList());
}

void TestUserPrefs::startWindow() {
    form_ = makeWindow();
    QCOMPARE(form_->IniFileName, ini());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestUserPrefs::firstRunShowsDefaultsAndCloseBoxCreatesTheFile() {
    startWindow();
    QCOMPARE(controls().seEdValue1Precision->text(), QStringLiteral("4"));
    QCOMPARE(controls().seEdValue2Precision->text(), QStringLiteral("4"));
    QCOMPARE(controls().lstUnits1->itemIndex(), 0);
    QCOMPARE(controls().lstUnits2->itemIndex(), 0);
    QCOMPARE(controls().edValue1->text(), QStringLiteral("1.0000"));
    QVERIFY(controls().edValue1->hasFocus());
    QVERIFY(!QFile::exists(ini())); // reading created nothing

    // The window system's close, as the title bar's close box or its keyboard shortcut asks.
    QVERIFY(form_->windowHandle()->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(ReadAll(ini()), QByteArray("[UserPrefs]\n"
                                        "WriteTest=1\n"
                                        "Value1precision=4\n"
                                        "Value2precision=4\n"
                                        "Value1Index=0\n"
                                        "Value2Index=0\n"
                                        "Value1=1\n"));
    QVERIFY(reports_.empty());
}

void TestUserPrefs::storedEntries_data() {
    QTest::addColumn<QByteArray>("entries"); // the section's lines
    QTest::addColumn<QString>("value1");     // what edValue1 shows
    QTest::addColumn<double>("prefValue1");
    QTest::addColumn<int>("decimals1");
    QTest::addColumn<int>("decimals2");
    QTest::addColumn<int>("unit1");
    QTest::addColumn<int>("unit2");

    QTest::newRow("only some entries")
        << QByteArray("Value2Index=5\nValue2precision=2\n") << "1.0000" << 1.0 << 4 << 2 << 0 << 5;
    QTest::newRow("decimals by their low eight bits: 260")
        << QByteArray("Value1precision=260\n") << "1.0000" << 1.0 << 4 << 4 << 0 << 0;
    QTest::newRow("decimals 44 brought to 10")
        << QByteArray("Value1precision=44\nValue2precision=44\n") << "1.0000000000" << 1.0 << 10
        << 10 << 0 << 0;
    QTest::newRow("decimals -1 is 255, brought to 10")
        << QByteArray("Value1precision=-1\n") << "1.0000000000" << 1.0 << 10 << 4 << 0 << 0;
    QTest::newRow("hexadecimal index") << QByteArray("Value1Index=0x0A\nValue2Index=0X3\n")
                                       << "1.0000" << 1.0 << 4 << 4 << 10 << 3;
    QTest::newRow("number that is no number")
        << QByteArray("Value1=abc\n") << "1.0000" << 1.0 << 4 << 4 << 0 << 0;
    QTest::newRow("number rounded to four decimals first")
        << QByteArray("Value1=1.23456789\nValue1precision=6\n") << "1.234600" << 1.2346 << 6 << 4
        << 0 << 0;
    QTest::newRow("number beyond a double")
        << QByteArray("Value1=1E400\n") << "1.0000" << 1.0 << 4 << 4 << 0 << 0;
    // The largest double as the file stores it, in 15 digits, comes back as that double.
    QTest::newRow("largest double as stored")
        << QByteArray("Value1=1.79769313486232E308\n") << "1.79769313486232E0308"
        << std::numeric_limits<double>::max() << 4 << 4 << 0 << 0;
    QTest::newRow("comma-written number read under a point")
        << QByteArray("Value1=2,5\nValue1Index=7\n") << "1.0000" << 1.0 << 4 << 4 << 7 << 0;
    QTest::newRow("whole number") << QByteArray("Value1=-3\n") << "-3.0000" << -3.0 << 4 << 4 << 0
                                  << 0;
    // Indexes that name no unit select the first one, as a first run does.
    QTest::newRow("index past the catalogue")
        << QByteArray("Value1Index=18\nValue2Index=255\n") << "1.0000" << 1.0 << 4 << 4 << 0 << 0;
    QTest::newRow("negative index, 300")
        << QByteArray("Value1Index=-1\nValue2Index=300\n") << "1.0000" << 1.0 << 4 << 4 << 0 << 0;
}

void TestUserPrefs::storedEntries() {
    QFETCH(QByteArray, entries);
    QFETCH(QString, value1);
    QFETCH(double, prefValue1);
    QFETCH(int, decimals1);
    QFETCH(int, decimals2);
    QFETCH(int, unit1);
    QFETCH(int, unit2);

    WriteAll(ini(), "[UserPrefs]\n" + entries);
    startWindow();

    // The panel shows what the record holds.
    QCOMPARE(controls().edValue1->text(), value1);
    QCOMPARE(controls().seEdValue1Precision->value(), decimals1);
    QCOMPARE(controls().seEdValue2Precision->value(), decimals2);
    QCOMPARE(controls().edValue1->precision(), decimals1);
    QCOMPARE(controls().edValue2->precision(), decimals2);
    QCOMPARE(controls().lstUnits1->itemIndex(), unit1);
    QCOMPARE(controls().lstUnits2->itemIndex(), unit2);
    QCOMPARE(controls().lblUnit1->text(), QString::fromUtf8(uConv::UnitShortNames[unit1]));
    QCOMPARE(controls().lblUnit2->text(), QString::fromUtf8(uConv::UnitShortNames[unit2]));
    QCOMPARE(form_->UserPrefs.PrefValue1, prefValue1);
    QCOMPARE(int(form_->UserPrefs.PrefValue1Precision), decimals1);
    QCOMPARE(int(form_->UserPrefs.PrefValue2Precision), decimals2);
    QCOMPARE(int(form_->UserPrefs.PrefValue1Index), unit1);
    QCOMPARE(int(form_->UserPrefs.PrefValue2Index), unit2);
    QCOMPARE(form_->Panel.source, uConvPanel::Side::One); // the left side stays the source

    // Closing unchanged writes back what was applied.
    QVERIFY(form_->close());
    QCOMPARE(saved("WriteTest"), QStringLiteral("1"));
    QCOMPARE(saved("Value1precision"), QString::number(decimals1));
    QCOMPARE(saved("Value2precision"), QString::number(decimals2));
    QCOMPARE(saved("Value1Index"), QString::number(unit1));
    QCOMPARE(saved("Value2Index"), QString::number(unit2));
    QCOMPARE(saved("Value1"), QString::fromStdString(numtext::FormatGeneral(prefValue1, format_)));
    QVERIFY(reports_.empty());
}

void TestUserPrefs::laterSaveReplacesValuesInPlaceAndKeepsOtherLines() {
    // A file edited by hand, with the entries in another order and with another spelling.
    WriteAll(ini(), "; mes réglages\r\n"
                    "[Fenetre]\r\n"
                    "x = 12\r\n"
                    "\r\n"
                    "[userprefs]\r\n"
                    "value1 = 2,5\r\n"
                    "Inconnu=oui\r\n"
                    "VALUE1INDEX=3\r\n"
                    "\r\n"
                    "[Autre]\r\n"
                    "y=1\r\n");
    format_.DecimalSeparator = U',';
    startWindow();
    QCOMPARE(controls().edValue1->text(), QStringLiteral("2,5000"));
    QVERIFY(form_->close());
    QCOMPARE(ReadAll(ini()), QByteArray("; mes réglages\r\n"
                                        "[Fenetre]\r\n"
                                        "x = 12\r\n"
                                        "\r\n"
                                        "[userprefs]\r\n"
                                        "value1=2,5\r\n"
                                        "Inconnu=oui\r\n"
                                        "VALUE1INDEX=3\r\n"
                                        "WriteTest=1\r\n"
                                        "Value1precision=4\r\n"
                                        "Value2precision=4\r\n"
                                        "Value2Index=0\r\n"
                                        "\r\n"
                                        "[Autre]\r\n"
                                        "y=1\r\n"));
}

void TestUserPrefs::menuCloseSavesTheChangedPanel() {
    startWindow();
    // The panel's handlers keep the record current as the user changes the controls.
    controls().seEdValue2Precision->setValue(7);
    controls().lstUnits2->setItemIndex(uConv::UnitDbu);
    form_->lstUnits1Click(controls().lstUnits2);
    controls().edValue1->writeText(QStringLiteral("0.25"));

    QVERIFY(form_->CloseWindow());
    QVERIFY(!form_->isVisible());
    QCOMPARE(saved("Value2precision"), QStringLiteral("7"));
    QCOMPARE(saved("Value2Index"), QString::number(uConv::UnitDbu));
    QCOMPARE(saved("Value1"), QStringLiteral("0.25"));
}

void TestUserPrefs::readOnlyFileStaysUnchangedAndWindowClosesSilently() {
    const QByteArray contents = "[UserPrefs]\nValue1precision=2\nValue1Index=5\n; à moi\n";
    WriteAll(ini(), contents);
    // No write permission for anyone: read-only even for root, who runs many test machines.
    QVERIFY(QFile::setPermissions(ini(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    startWindow();
    QCOMPARE(controls().seEdValue1Precision->value(), 2);
    QCOMPARE(controls().lstUnits1->itemIndex(), 5);
    controls().seEdValue1Precision->setValue(3);

    QVERIFY(form_->windowHandle()->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(ReadAll(ini()), contents);
    QVERIFY(reports_.empty());
}

void TestUserPrefs::unwritableFolderClosesSilently() {
    // The executable's folder has gone away, or was never one that may hold files, and the user's
    // configuration folder cannot be made: a file stands where its parent should be.
    exeName_ = dir_->filePath(QStringLiteral("gone/voltaris"));
    userIniFileName_ = dir_->filePath(QStringLiteral("A_Lire.txt/config/voltaris.ini"));
    form_ = makeWindow();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(controls().edValue1->text(), QStringLiteral("1.0000"));

    QVERIFY(form_->windowHandle()->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("A_Lire.txt")});
    QVERIFY(reports_.empty());
}

void TestUserPrefs::writeFailingAfterTheTestKeepsWindowOpen() {
    // The write test only replaces its own value; the next entry makes the file longer than the
    // disk allows.
    const QByteArray contents = "[UserPrefs]\nWriteTest=1\n; " + QByteArray(100, '-') + "\n";
    WriteAll(ini(), contents);
    startWindow();
    {
        const FileSizeLimit full(static_cast<rlim_t>(contents.size() + 4));
        QVERIFY(!form_->close());
    }
    QVERIFY(form_->isVisible());
    QCOMPARE(ReadAll(ini()), contents); // the old file whole, no half-written one
    QCOMPARE(reports_.size(), std::size_t{1});
    QCOMPARE(reports_[0].title, platform::Application::Title());
    QCOMPARE(reports_[0].text, QStringLiteral("Impossible d'écrire dans %1.").arg(ini()));

    // Closing again repeats the save, which now succeeds.
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(saved("Value1"), QStringLiteral("1"));
    QCOMPARE(reports_.size(), std::size_t{1});
}

void TestUserPrefs::installedProgramKeepsTheFileInTheUsersFolder() {
    // An installed executable, with its read-me in the documentation folder, not beside it: the
    // file and its folder are made in the user's configuration folder at the first close, read
    // back at the next start, and nothing is ever made beside the executable.
    const QString bin = dir_->filePath(QStringLiteral("usr/bin"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("usr/share/doc/voltaris"))));
    WriteAll(dir_->filePath(QStringLiteral("usr/share/doc/voltaris/A_Lire.txt")), "Lisez-moi\n");
    exeName_ = bin + QStringLiteral("/voltaris");

    form_ = makeWindow();
    QCOMPARE(form_->IniFileName, userIniFileName_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    controls().seEdValue2Precision->setValue(7);
    QVERIFY(form_->close());
    QCOMPARE(ReadAll(userIniFileName_),
             QByteArray("[UserPrefs]\nWriteTest=1\nValue1precision=4\nValue2precision=7\n"
                        "Value1Index=0\nValue2Index=0\nValue1=1\n"));

    form_ = makeWindow();
    QCOMPARE(controls().seEdValue2Precision->value(), 7);
    form_.reset();
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    QVERIFY(reports_.empty());
}

void TestUserPrefs::portableFolderRemovedWhileOpenIsNotMadeAgain() {
    // The user removes the portable folder, executable and all, while the window is open: the
    // close saves nothing and makes no folder again.
    exeName_ = dir_->filePath(QStringLiteral("portable/voltaris"));
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("portable"))));
    WriteAll(dir_->filePath(QStringLiteral("portable/A_Lire.txt")), "Lisez-moi\n");
    form_ = makeWindow();
    QCOMPARE(form_->IniFileName, dir_->filePath(QStringLiteral("portable/voltaris.ini")));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QVERIFY(QDir(dir_->filePath(QStringLiteral("portable"))).removeRecursively());

    QVERIFY(form_->windowHandle()->close());
    QVERIFY(!form_->isVisible());
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("portable"))));
    QVERIFY(!QFileInfo::exists(userIniFileName_));
    QVERIFY(reports_.empty());
}

void TestUserPrefs::saveThatWouldPassTheSizeBoundClosesSilently() {
    // A file just under the bound that the save would grow past it: saved, it would read as no
    // file from then on and the defaults would come back at every start. It is left as it is, as
    // a file that cannot be written, and the window closes. Sparse: next to nothing is written.
    WriteAll(ini(), "[UserPrefs]\nValue1Index=3\n;");
    const qint64 size = platform::IniFile::MaxFileSize - 2;
    QVERIFY(QFile::resize(ini(), size));
    startWindow();
    QCOMPARE(controls().lstUnits1->itemIndex(), 3);
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(QFileInfo(ini()).size(), size);
    QCOMPARE(saved("Value1Index"), QStringLiteral("3"));
    QCOMPARE(saved("WriteTest"), QStringLiteral("<missing>"));
    QVERIFY(reports_.empty());
}

VOLTARIS_GUI_TEST_MAIN(TestUserPrefs)

#include "uUserPrefs_test.moc"
