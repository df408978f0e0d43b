// The clock of the programs that a test starts while a fixed day lives: noon of its day as it
// begins, ahead of the real clock, also where the test's programs ran on a faked clock already;
// a program killed on it leaves no state of the clock behind; and once it ends, the programs have
// the clock that they had before.

#include "support/fixedday.h"
#include "support/fakedclock.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

/// What `date` prints in the format, run as the test's programs run.
QString programsDate(const char* format)
{
    return QString::fromLatin1(
        support::run(QStringLiteral("date"), {QString::fromLatin1(format)}).output.trimmed());
}

/// Noon of the day on the programs' clock, ahead of the real one, and no later than the time of a
/// file that a program writes.
void expectNoonOf(const support::FixedDay& fixed)
{
    const qint64 real = QDateTime::currentSecsSinceEpoch();
    EXPECT_EQ(programsDate("+%F %H"), fixed.day().toString(Qt::ISODate) + u" 12"_qs);
    const QString file = support::scratchPath(u"written"_qs);
    support::run(u"sh"_qs, {u"-c"_qs, u"echo > \"$0\""_qs, file});
    const qint64 clock = programsDate("+%s").toLongLong();
    EXPECT_GE(clock, real);
    EXPECT_LE(QFileInfo(file).lastModified().toSecsSinceEpoch(), clock);
}

TEST(FixedDay, ItsProgramsBeginAtNoonOfItsDayAheadOfTheRealClockAndGetTheirOwnClockBack)
{
    const QByteArray preloaded = qgetenv("LD_PRELOAD");
    {
        const support::FixedDay outer;
        expectNoonOf(outer);
        const QString before = programsDate("+%s");
        {
            // A test whose programs run on a faked clock already, as under faketime.
            const support::FixedDay inner;
            expectNoonOf(inner);
        }
        EXPECT_NEAR(programsDate("+%s").toLongLong(), before.toLongLong(), 60);
    }
    EXPECT_EQ(qgetenv("LD_PRELOAD"), preloaded);
    EXPECT_NEAR(programsDate("+%s").toLongLong(), QDateTime::currentSecsSinceEpoch(), 60);
}

/// The files of the faked clock's state named after the process.
QStringList clockStateOf(const QByteArray& process)
{
    return QDir(u"/dev/shm"_qs).entryList({u"*faketime_*_"_qs + QString::fromLatin1(process)});
}

TEST(FixedDay, AProgramKilledOnItsClockLeavesNoStateOfTheClockBehind)
{
    const support::FixedDay fixed;
    const support::Finished killed =
        support::run(u"sh"_qs, {u"-c"_qs, u"echo $$; kill -KILL $$"_qs});
    const QByteArray process = killed.output.trimmed();
    ASSERT_FALSE(process.isEmpty());
    ASSERT_EQ(support::describeEnding(killed), "killed by signal 9 (Killed)");
    EXPECT_EQ(clockStateOf(process), QStringList());
}

TEST(FixedDay, TheStateThatAKilledFaketimeLeftBehindGoesAsTheNextClockBegins)
{
    // faketime runs a program that ends once its input closes.
    QProcess faketime;
    faketime.start(u"faketime"_qs, {u"-f"_qs, u"+0"_qs, u"cat"_qs});
    ASSERT_TRUE(faketime.waitForStarted());
    const QByteArray process = QByteArray::number(faketime.processId());
    ASSERT_TRUE(support::waitUntil([&] { return clockStateOf(process).size() == 2; }));
    faketime.kill();
    faketime.waitForFinished();
    faketime.closeWriteChannel();
    ASSERT_EQ(clockStateOf(process).size(), 2);

    const support::FixedDay fixed;
    EXPECT_EQ(clockStateOf(process), QStringList());
    expectNoonOf(fixed);
}

} // namespace
