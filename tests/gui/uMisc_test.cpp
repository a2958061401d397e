// SPDX-License-Identifier: MIT
// The shell helpers without ever starting a desktop program, the two paths from the executable's
// path, and the layouts that choose the preferences file and the read-me.
#include "gui/uMisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

struct PathsCase {
    const char* exe;
    const char* appPath;
    const char* iniFileName;
};

class PathsFromExeTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(PathsFromExeTest, AppPathAndIniFileName) {
    const uMisc::AppPaths paths = uMisc::PathsFromExe(QString::fromUtf8(GetParam().exe));
    EXPECT_EQ(paths.AppPath, QString::fromUtf8(GetParam().appPath)) << GetParam().exe;
    EXPECT_EQ(paths.IniFileName, QString::fromUtf8(GetParam().iniFileName)) << GetParam().exe;
}

INSTANTIATE_TEST_SUITE_P(
    Exes, PathsFromExeTest,
    ::testing::Values(PathsCase{"/opt/tools/conv.exe", "/opt/tools/", "/opt/tools/conv.ini"},
                      PathsCase{"/opt/tools/conv", "/opt/tools/", "/opt/tools/conv.ini"},
                      PathsCase{"/opt/my.tools/conv", "/opt/my.tools/", "/opt/my.tools/conv.ini"},
                      PathsCase{"/opt/voltaris.2.0.AppImage", "/opt/", "/opt/voltaris.2.0.ini"},
                      PathsCase{"/usr/bin/voltaris", "/usr/bin/", "/usr/bin/voltaris.ini"},
                      // The last dot of the name starts the extension, even as its first character.
                      PathsCase{"/x/.voltaris", "/x/", "/x/.ini"},
                      PathsCase{"/x/conv.", "/x/", "/x/conv.ini"},
                      PathsCase{"conv.exe", "", "conv.ini"}, PathsCase{"conv", "", "conv.ini"},
                      PathsCase{"/conv", "/", "/conv.ini"},
                      PathsCase{"/opt/\xC3\xA9t\xC3\xA9/conv.bin", "/opt/\xC3\xA9t\xC3\xA9/",
                                "/opt/\xC3\xA9t\xC3\xA9/conv.ini"}));

// Each test puts an opener of its own in place, which records what it is given.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString MakeFile(const QString& name) const {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir dir_;
    QStringList opened_;
    bool accept_ = true;
    const uMisc::ShellOpener opener_ = [this](const QString& path) {
        opened_.append(path);
        return accept_;
    };
};

TEST_F(ShellOpenTest, MissingFileStartsNothing) {
    const QString missing = dir_.filePath(QStringLiteral("A_Lire.txt"));
    EXPECT_EQ(uMisc::ShellOpen(missing, {}, {}, uMisc::SW_SHOWNORMAL, opener_), uMisc::SE_ERR_FNF);
    EXPECT_FALSE(uMisc::ShellOpenOk(missing, uMisc::SW_SHOWNORMAL, opener_));
    EXPECT_FALSE(uMisc::ShellOpenOk(QString(), uMisc::SW_SHOWNORMAL, opener_));
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(ShellOpenTest, DesktopTakingTheFileIsSuccess) {
    const QString file = MakeFile(QStringLiteral("A_Lire.txt"));
    const int result = uMisc::ShellOpen(file, {}, {}, uMisc::SW_SHOWNORMAL, opener_);
    EXPECT_GT(result, 32);
    EXPECT_TRUE(uMisc::ShellOpenOk(file, uMisc::SW_SHOWNORMAL, opener_));
    EXPECT_EQ(opened_, QStringList({file, file}));
}

TEST_F(ShellOpenTest, DesktopRefusingIsAnErrorCode) {
    accept_ = false;
    const QString file = MakeFile(QStringLiteral("notes.unknownkind"));
    const int result = uMisc::ShellOpen(file, {}, {}, uMisc::SW_SHOWNORMAL, opener_);
    EXPECT_EQ(result, uMisc::SE_ERR_NOASSOC);
    EXPECT_FALSE(uMisc::ShellOpenOk(file, uMisc::SW_SHOWNORMAL, opener_));
}

TEST_F(ShellOpenTest, FailingOpenerRaisesNothing) {
    const uMisc::ShellOpener failing = [](const QString&) -> bool {
        throw std::runtime_error("no desktop");
    };
    EXPECT_FALSE(
        uMisc::ShellOpenOk(MakeFile(QStringLiteral("a.txt")), uMisc::SW_SHOWNORMAL, failing));
}

// The opener gets the file as one absolute path, whatever characters its name holds: nothing
// between here and the desktop reads it as a command line.
TEST_F(ShellOpenTest, OpenerGetsTheAbsolutePathAsIs) {
    const QString name = QStringLiteral("a b;$(touch x)'\".txt");
    const QString file = MakeFile(name);
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    const bool ok = uMisc::ShellOpenOk(name, uMisc::SW_SHOWNORMAL, opener_);
    QDir::setCurrent(saved);
    EXPECT_TRUE(ok);
    EXPECT_EQ(opened_, QStringList{file});
}

} // namespace

// The two layouts, on a tree of files made for each case under a temporary folder: `files` are
// made (a name ending in "/" is a folder), the executable is <root>/<exe>; the expected names are
// relative to the root, "USER" standing for the user's configuration file.
struct LayoutCase {
    const char* name;
    std::vector<const char*> files;
    const char* exe;
    const char* prefsFile;
    const char* readme;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    QString Path(const char* relative) const {
        const QString name = QString::fromUtf8(relative);
        return name == QLatin1String("USER") ? UserFile : dir_.filePath(name);
    }
    const QString UserFile = QStringLiteral("/home/u/.config/voltaris/voltaris.ini");
    QTemporaryDir dir_;
};

TEST_P(LayoutTest, PrefsFileAndReadme) {
    ASSERT_TRUE(dir_.isValid());
    for (const char* file : GetParam().files) {
        const QString path = dir_.filePath(QString::fromUtf8(file));
        if (path.endsWith(u'/')) {
            ASSERT_TRUE(QDir().mkpath(path));
            continue;
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const uMisc::AppPaths paths = uMisc::PathsFromExe(Path(GetParam().exe));
    EXPECT_EQ(uMisc::PrefsFileName(paths, UserFile), Path(GetParam().prefsFile));
    EXPECT_EQ(uMisc::ReadmeFileName(paths.AppPath), Path(GetParam().readme));
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LayoutTest,
    ::testing::Values(
        // The build folder and the portable archive: everything beside the executable.
        LayoutCase{"Portable",
                   {"p/voltaris", "p/A_Lire.txt"},
                   "p/voltaris",
                   "p/voltaris.ini",
                   "p/A_Lire.txt"},
        LayoutCase{"PortableWithFile",
                   {"p/voltaris", "p/A_Lire.txt", "p/voltaris.ini"},
                   "p/voltaris",
                   "p/voltaris.ini",
                   "p/A_Lire.txt"},
        LayoutCase{"PortableInsideAnInstalledTree",
                   {"usr/bin/A_Lire.txt", "usr/share/doc/voltaris/A_Lire.txt"},
                   "usr/bin/voltaris",
                   "usr/bin/voltaris.ini",
                   "usr/bin/A_Lire.txt"},
        // Installed: the user's file, and the read-me from the documentation folder.
        LayoutCase{"Installed",
                   {"usr/bin/voltaris", "usr/share/doc/voltaris/A_Lire.txt"},
                   "usr/bin/voltaris",
                   "USER",
                   "usr/share/doc/voltaris/A_Lire.txt"},
        LayoutCase{"InstalledWithAdministratorsFile",
                   {"usr/bin/voltaris.ini", "usr/share/doc/voltaris/A_Lire.txt"},
                   "usr/bin/voltaris",
                   "usr/bin/voltaris.ini",
                   "usr/share/doc/voltaris/A_Lire.txt"},
        LayoutCase{"InstalledWithoutDocumentation",
                   {"usr/bin/voltaris"},
                   "usr/bin/voltaris",
                   "USER",
                   "usr/bin/A_Lire.txt"},
        // Folders of those names are not files: neither makes a layout nor is opened.
        LayoutCase{"FoldersOfTheNames",
                   {"opt/A_Lire.txt/", "opt/voltaris.ini/", "share/doc/voltaris/A_Lire.txt/"},
                   "opt/voltaris",
                   "USER",
                   "opt/A_Lire.txt"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(UserIniFileNameTest, FollowsXdgConfigHome) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const QString name = uMisc::UserIniFileName();
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
    EXPECT_EQ(name, dir.filePath(QStringLiteral("voltaris/voltaris.ini")));
}

// Sets or removes an environment variable for the life of the object, and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value)
        : name_(name),
          saved_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        Set(value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() { Set(saved_); }

private:
    void Set(const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(name_, *value);
        } else {
            qunsetenv(name_);
        }
    }
    const char* name_;
    std::optional<QByteArray> saved_;
};

struct ConfigFolderCase {
    const char* name;
    std::optional<QByteArray> configHome; // nothing: unset
    std::optional<QByteArray> home;
    const char* expected; // "ACCOUNT" stands for the password database's home
};

class UserConfigFolderTest : public ::testing::TestWithParam<ConfigFolderCase> {};

// XDG's rules: only an absolute XDG_CONFIG_HOME counts, else ~/.config, and without a usable HOME
// the account's home rather than the root folder or the folder the program started in.
TEST_P(UserConfigFolderTest, FollowsTheXdgRules) {
    const ConfigFolderCase& c = GetParam();
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
    const ScopedEnvironment home("HOME", c.home);
    QString expected = QString::fromUtf8(c.expected);
    if (expected.startsWith(QStringLiteral("ACCOUNT"))) {
        const passwd* account = getpwuid(geteuid());
        ASSERT_NE(account, nullptr);
        expected.replace(QStringLiteral("ACCOUNT"),
                         QDir::cleanPath(QFile::decodeName(account->pw_dir)));
    }
    EXPECT_EQ(uMisc::UserConfigFolder(), expected);
    EXPECT_EQ(uMisc::UserIniFileName(), expected + QStringLiteral("/voltaris/voltaris.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, UserConfigFolderTest,
    ::testing::Values(ConfigFolderCase{"AbsoluteConfigHome", "/srv/conf/", "/home/a", "/srv/conf"},
                      ConfigFolderCase{"RelativeConfigHomeIgnored", "conf", "/home/a",
                                       "/home/a/.config"},
                      ConfigFolderCase{"DotConfigHomeIgnored", "./x", "/home/a", "/home/a/.config"},
                      ConfigFolderCase{"EmptyConfigHome", "", "/home/a/", "/home/a/.config"},
                      ConfigFolderCase{"NoConfigHome", std::nullopt, "/home/a", "/home/a/.config"},
                      ConfigFolderCase{"NoHome", std::nullopt, std::nullopt, "ACCOUNT/.config"},
                      ConfigFolderCase{"EmptyHome", std::nullopt, "", "ACCOUNT/.config"},
                      ConfigFolderCase{"RelativeHome", "rel", "home", "ACCOUNT/.config"}),
    [](const ::testing::TestParamInfo<ConfigFolderCase>& info) { return info.param.name; });
