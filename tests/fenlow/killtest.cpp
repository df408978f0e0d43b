// A run of FF.Control killed in mid-copy, in a process of its own: neither side holds a
// half-written file, the source is as it was, and the next run makes both sides equal. And a PC
// folder that cannot be read fails the run instead of reading as empty.

#include "fenlowfixture.h"

#include "support/files.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using namespace fenlowtest;

namespace {

constexpr int kFiles = 8;
constexpr int kFileBytes = 200 * 1024;

QByteArray contentOf(int index)
{
    return QByteArray(kFileBytes, char('a' + index));
}

/// The files below the folder, by their path relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList names;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        names << QDir(folder).relativeFilePath(files.next());
    names.sort();
    return names;
}

/// Which side the files start on: the PC, or the phone.
class KillTest : public FenlowTest, public ::testing::WithParamInterface<bool>
{
protected:
    QString sourceFile(const QString& name) const
    {
        return GetParam() ? pcFile(name) : phoneFile(name);
    }
    QString targetFolder() const { return GetParam() ? phoneFolder() : m_pc; }
    QString sourceFolder() const { return GetParam() ? m_pc : phoneFolder(); }
};

TEST_P(KillTest, ARunKilledInMidCopyLeavesNoHalfFileAndTheNextRunCompletes)
{
    for (int index = 0; index < kFiles; ++index)
        writeTestFile(sourceFile(u"file %1.bin"_qs.arg(index)), contentOf(index));
    writeProfile();
    const QByteArray sourceBefore = treeDigest(sourceFolder());
    m_phone->fault({u"slow"_qs, u"200"_qs});

    QProcess run;
    run.setProgram(QCoreApplication::applicationDirPath() + u"/fenlow_task"_qs);
    run.setArguments({m_profile});
    run.start();
    ASSERT_TRUE(run.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (filesBelow(targetFolder()).isEmpty() && waited.elapsed() < 120000
           && run.state() == QProcess::Running)
        run.waitForFinished(20);
    ASSERT_EQ(run.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(run.processId()), SIGKILL);
    run.waitForFinished();

    // Whatever reached the other side is whole; nothing else lies there, under any name.
    const QStringList copied = filesBelow(targetFolder());
    EXPECT_LT(copied.size(), kFiles);
    for (const QString& name : copied) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(support::readFile(targetFolder() + u'/' + name),
                  support::readFile(sourceFile(name)));
    }
    EXPECT_EQ(treeDigest(sourceFolder()), sourceBefore);

    m_phone->clearFaults();
    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(treeDifference(m_pc, phoneFolder()), QByteArray());
    EXPECT_EQ(filesBelow(targetFolder()).size(), kFiles);
}

INSTANTIATE_TEST_SUITE_P(FromEitherSide, KillTest, ::testing::Values(true, false));

TEST_F(FenlowTest, APcFolderThatCannotBeReadFailsTheRunAndThePhoneKeepsItsFiles)
{
    writeTestFile(pcFile(u"a.txt"_qs), "a");
    writeTestFile(phoneFile(u"b.txt"_qs), "b");
    writeProfile();
    ASSERT_EQ(runResult(), 0);
    EXPECT_TRUE(entries(8).empty());
    const QByteArray phoneBefore = treeDigest(phoneFolder());

    // A plain file where the PC folder was: the folder cannot be listed, so it is not empty.
    ASSERT_TRUE(QDir(m_pc).removeRecursively());
    writeTestFile(m_pc, "not a folder");
    EXPECT_NE(runResult(), 0);
    EXPECT_EQ(treeDigest(phoneFolder()), phoneBefore);
    // The layer's own notice of the failed reading, beside the run's error.
    const auto warnings = entries(8);
    EXPECT_TRUE(std::ranges::any_of(warnings, [](const support::LogRecord& entry) {
        return entry.text == u"The folders could not be read.";
    }));
    EXPECT_GE(warnings.size(), 2u);
}

} // namespace
