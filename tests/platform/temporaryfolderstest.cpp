// Folders of a call's own in the temporary folder: what a process that ended left is removed,
// what a running one holds stays.

#include "platform/temporaryfolders.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

/// A process id that runs no more: that of a child that ended and was reaped.
qint64 endedProcess()
{
    QProcess child;
    child.start(u"true"_qs, {});
    EXPECT_TRUE(child.waitForFinished());
    return child.processId();
}

QString makeFolderWithAFile(const QString& path)
{
    EXPECT_TRUE(QDir().mkpath(path));
    QFile file(path + u"/photo.jpg"_qs);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
    return path;
}

} // namespace

TEST(TemporaryFolders, ThoseOfEndedProcessesGoAndTheOthersStay)
{
    const QString temporary = platform::knownFolder(platform::Folder::Temporary);
    const QString own = makeFolderWithAFile(platform::newTemporaryFolderPath(u"mail"_qs));
    ASSERT_TRUE(own.startsWith(temporary + u"/mail-%1-"_qs.arg(QCoreApplication::applicationPid())))
        << own.toStdString();
    const QString ended = makeFolderWithAFile(temporary + u"/mail-%1-abc"_qs.arg(endedProcess()));
    const QString otherPrefix =
        makeFolderWithAFile(temporary + u"/mailbox-%1-abc"_qs.arg(endedProcess()));
    const QString notAProcess = makeFolderWithAFile(temporary + u"/mail-notes"_qs);

    platform::removeAbandonedTemporaryFolders(u"mail"_qs);
    EXPECT_TRUE(QFile::exists(own + u"/photo.jpg"_qs));
    EXPECT_FALSE(QFile::exists(ended));
    EXPECT_TRUE(QFile::exists(otherPrefix));
    EXPECT_TRUE(QFile::exists(notAProcess));
}
