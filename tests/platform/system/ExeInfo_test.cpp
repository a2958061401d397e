// SPDX-License-Identifier: MIT
// The version-information reader on resource trees of the test's own, and on a build that carries
// no version information at all (this test links none).
#include "platform/system/ExeInfo.h"

#include <gtest/gtest.h>

namespace {

const QString NotRead = QString::fromUtf16(platform::ExeInfo::NotRead);

struct StringCase {
    const char* root;
    const char* name;
    QString expected;
};

class ExeInfoTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(ExeInfoTest, ReadsTheString) {
    const StringCase& c = GetParam();
    EXPECT_EQ(platform::ExeInfo(QString::fromUtf8(c.root)).String(QString::fromUtf8(c.name)),
              c.expected)
        << c.root << " " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ExeInfoTest,
    ::testing::Values(StringCase{":/exeinfo/full", "FileVersion", "3.1.4.1"},
                      StringCase{":/exeinfo/full", "LegalCopyright",
                                 QString::fromUtf8("Copyright \xC2\xA9 Essai")},
                      StringCase{":/exeinfo/full", "Comments", "Freeware"},
                      StringCase{":/exeinfo/full", "CompanyName", ""},
                      // A string missing from the block reads empty.
                      StringCase{":/exeinfo/partial", "Comments", ""},
                      StringCase{":/exeinfo/partial", "FileVersion", "1.0.0.0"},
                      // The first pair of the translation table is the one read.
                      StringCase{":/exeinfo/twopairs", "FileVersion", "fr"},
                      // Translation names a block that is not there: information, but no strings.
                      StringCase{":/exeinfo/noblock", "FileVersion", ""},
                      // Without a translation table there is no information.
                      StringCase{":/exeinfo/notranslation", "FileVersion", NotRead},
                      StringCase{":/nowhere", "FileVersion", NotRead},
                      StringCase{":/nowhere", "Comments", NotRead}));

TEST(ExeInfoAccessors, NameTheirStrings) {
    const platform::ExeInfo info(QStringLiteral(":/exeinfo/full"));
    EXPECT_TRUE(info.HasInformation());
    EXPECT_EQ(info.FileVersion(), QStringLiteral("3.1.4.1"));
    EXPECT_EQ(info.LegalCopyright(), QString::fromUtf8("Copyright \xC2\xA9 Essai"));
    EXPECT_EQ(info.Comments(), QStringLiteral("Freeware"));
}

TEST(ExeInfoAccessors, BuildWithoutInformation) {
    const platform::ExeInfo info;
    EXPECT_FALSE(info.HasInformation());
    EXPECT_EQ(info.FileVersion(), QStringLiteral("Updated at run-time"));
    EXPECT_EQ(info.LegalCopyright(), QStringLiteral("Updated at run-time"));
    EXPECT_EQ(info.Comments(), QStringLiteral("Updated at run-time"));
}

} // namespace
