/*
 * Tests the cleaning of the installer's cache, a folder whose subfolders are named by product
 * codes. It builds several caches on disk, registers one of them as the install source of a
 * product, runs CleanCache() once, and then checks what is left. A cache stays if its code is
 * passed in as the one to keep or if an uninstall entry points to it; folders whose names are not
 * GUIDs are left alone.
 */
#include "textfiles.h"

#include "installer/services/installermsi.h"

#include "platform/registry.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace installer;
using installertest::utf16;

namespace {

// The key ends in a backslash so that a product code can be appended directly.
const QString kUninstall = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\)";

/// A cache folder with its configuration, naming one package folder.
QString makeCache(const QString& data, const QString& code, const QString& packageDirectory)
{
    const QString cache = data + "/" + code;
    support::writeFile(
        cache + "/Installer/Configuration.icf",
        utf16("[GENERAL]\nMAINPACKAGE=PKG1\n[PKG 1]\nPACKAGENAME=a.msi\nPACKAGEDIRECTORY="
              + packageDirectory + "\nPRODUCTGUID={99999999-0000-0000-0000-000000000001}\n"));
    // This file serves as the mark of a surviving cache: the checks after the cleaning look for
    // it.
    support::writeFile(cache + "/KavrelSetup", "program");
    return cache;
}

} // namespace

TEST(CacheClean, DeletesOnlyUnusedCachesAndNeverFollowsALinkOrAFolderNameOutside)
{
    const QString data = support::scratchPath("Installations");
    const QString kept = "{11111111-1111-1111-1111-111111111111}";
    const QString used = "{22222222-2222-2222-2222-222222222222}";
    const QString unused = "{33333333-3333-3333-3333-333333333333}";
    // This cache names the package folder "../../outside". Counted from the cache folder, that
    // leads up past Installations to the folder "outside" beside it, whose file must survive.
    const QString hostile = "{44444444-4444-4444-4444-444444444444}";
    makeCache(data, kept, "Suite");
    makeCache(data, used, "Suite");
    const QString unusedCache = makeCache(data, unused, "Suite");
    makeCache(data, hostile, "../../outside");
    support::writeFile(data + "/{not-a-guid}/file", "kept");

    const QString outside =
        support::writeFile(support::scratchPath("outside/precious.txt"), "precious");
    QFile::link(QFileInfo(outside).path(), unusedCache + "/Packages/link");
    // The install source lies inside the cache of the used code, which is what ties the registered
    // product to that cache.
    platform::Registry::machine().setString(kUninstall + used, "InstallSource",
                                            data + "/" + used + "/Packages/Suite/Setup/");

    CleanCache(data, kept, [] { return false; });

    EXPECT_TRUE(QFileInfo::exists(data + "/" + kept + "/KavrelSetup"));
    EXPECT_TRUE(QFileInfo::exists(data + "/" + used + "/KavrelSetup"));
    EXPECT_FALSE(QFileInfo::exists(unusedCache));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "a link is deleted as a link";
    EXPECT_TRUE(QFileInfo::exists(data + "/{not-a-guid}/file"));
    EXPECT_TRUE(QFileInfo::exists(data + "/" + used + "/Installer/Configuration.icf"));
    // The folder that holds the caches stays, even though caches in it are deleted.
    EXPECT_TRUE(QFileInfo::exists(support::scratchPath("Installations")));

    // Lower-case hexadecimal digits are accepted. The second name has 11 instead of 12 digits in
    // its last group and is refused.
    EXPECT_TRUE(IsGuidName("{abcdefab-cdef-abcd-efab-cdefabcdefab}"));
    EXPECT_FALSE(IsGuidName("{abcdefab-cdef-abcd-efab-cdefabcdefa}"));
}
