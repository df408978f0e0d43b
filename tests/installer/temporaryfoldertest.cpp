/*
 * Points TMPDIR at a folder with chosen permissions, lets the installer's resources prepare their
 * temporary folder, and reads from QDir::tempPath() which folder was taken. In each test the
 * variable's guard is declared before the resources object, so the resources are destroyed first
 * and the guard restores the environment last. The helpers make the folders and judge from the
 * file system whether one belongs to the user alone.
 */
#include "installer/resources/installerresources.h"

#include "platform/folders.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace installer;

namespace {

/// Sets TMPDIR for the test and puts the earlier value back afterwards.
class TemporaryVariable
{
public:
    explicit TemporaryVariable(const QString& folder)
        : m_saved(qgetenv("TMPDIR"))
        , m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryVariable()
    {
        // An unset variable and an empty one are different states, so the flag decides, not the
        // saved bytes, which are empty in both.
        if (m_wasSet)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

QString makeFolder(const QString& name, mode_t mode)
{
    const QString folder = support::scratchPath(name);
    // The umask limits what mkpath grants, so the chmod after it sets the exact bits.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), mode);
    return folder;
}

bool isOnlyTheUsers(const QString& folder)
{
    struct stat status = {};
    // lstat judges a symbolic link itself, and on Linux a link's mode is 0777, so a link in the
    // folder's place fails the write-bit test.
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0
           && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

TEST(TemporaryFolder, ASharedFolderGivesWayToTheUsersOwnAndAPlantedLinkIsNotFollowed)
{
    const QString shared = makeFolder("shared", S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX);
    const QByteArray bytes = "another user's file\n";
    const QString victim = support::writeFile("victim", bytes);
    // Writing through this link would change the victim's bytes, which are compared further down.
    ASSERT_TRUE(QFile::link(victim, shared + "/i_B914A2E8_22C5_4aa0_B3AB-CA72AAEAE6BE.tmp"));
    const TemporaryVariable variable(shared);

    CInstallerResources resources(nullptr);
    EXPECT_TRUE(resources.PrepareTempFolder());

    EXPECT_EQ(support::readFile(victim), bytes);
    EXPECT_EQ(QDir::tempPath(), platform::knownFolder(platform::Folder::Temporary));
    EXPECT_TRUE(isOnlyTheUsers(QDir::tempPath()));
    EXPECT_TRUE(QDir(QDir::tempPath()).isEmpty());
    resources.RestoreTempVariable();
    EXPECT_EQ(QDir::tempPath(), shared);
}

TEST(TemporaryFolder, TheUsersOwnWritableFolderStaysAndOneThatCannotBeWrittenGivesWay)
{
    const QString own = makeFolder("own", S_IRWXU);
    {
        const TemporaryVariable variable(own);
        CInstallerResources resources(nullptr);
        EXPECT_TRUE(resources.PrepareTempFolder());
        EXPECT_EQ(QDir::tempPath(), own);
        EXPECT_TRUE(QDir(own).isEmpty());
    }
    const QString missing = support::scratchPath("missing/tmp");
    QDir(missing).removeRecursively();
    const TemporaryVariable variable(missing);
    CInstallerResources resources(nullptr);
    EXPECT_TRUE(resources.PrepareTempFolder());
    EXPECT_EQ(QDir::tempPath(), platform::knownFolder(platform::Folder::Temporary));
}
