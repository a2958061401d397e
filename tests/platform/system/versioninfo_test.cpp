// SPDX-License-Identifier: MIT
// The program's own version information, as the executable that links voltaris_versioninfo
// carries it: made from the project's version and copyright line at build time.
#include "platform/system/ExeInfo.h"
#include "voltaris_version.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionInfo, LinkedIntoTheExecutable) {
    const platform::ExeInfo info;
    ASSERT_TRUE(info.HasInformation());
    EXPECT_EQ(info.FileVersion(), QString::fromUtf8(VoltarisVersion));
    EXPECT_EQ(info.FileVersion(), QStringLiteral("2.0.0.0"));
    EXPECT_EQ(info.LegalCopyright(), QString::fromUtf8(VoltarisCopyright));
    EXPECT_EQ(info.Comments(), QStringLiteral("Freeware"));
    EXPECT_EQ(info.String(QStringLiteral("ProductName")), QStringLiteral("Voltaris"));
    EXPECT_EQ(info.String(QStringLiteral("ProductVersion")), QString::fromUtf8(VoltarisVersion));
    EXPECT_EQ(info.String(QStringLiteral("FileDescription")),
              QString::fromUtf8("Convertisseur d'unit\xC3\xA9s"));
}

} // namespace
