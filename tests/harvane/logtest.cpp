/*
 * Checks the exact text of a log line and that lines written by several threads at once reach the
 * file whole, through the global launcherLog that QellLog::write uses.
 */
#include "harvane/base/log.h"
#include "platform/folders.h"
#include "support/files.h"

#include <QDateTime>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace harvane;

TEST(Log, ALineHasItsTimeOnTheTwelveHourClockAndItsThread)
{
    const QDateTime afternoon(QDate(2026, 12, 21), QTime(17, 20, 7, 123));
    // 17:20 becomes 05:20 PM.
    EXPECT_EQ(QellLog::formatLine(afternoon, 42, u"started"_qs),
              "21/12/2026-05:20:07.123 PM Thread_id: 42\tstarted");
    // The line is Latin-1: Ω has no place in it and becomes a question mark, é is the single byte
    // E9, which makes seven bytes in all.
    EXPECT_EQ(QellLog::formatLine(afternoon, 1, u"Ω and é"_qs).right(7), "? and \xe9");
}

TEST(Log, LinesOfSeveralThreadsStayWholeAndANewFileStartsEmpty)
{
    const QString path = platform::knownFolder(platform::Folder::Temporary) + u"/QellALog.txt"_qs;
    support::writeFile(path, "an earlier run's line\n");
    launcherLog = new QellLog(path);
    launcherLog->startNewFile();

    const QString longText(500, u'x');
    QList<QThread*> threads;
    for (int i = 0; i < 4; ++i) {
        threads.append(QThread::create([&] {
            for (int line = 0; line < 50; ++line)
                QellLog::write(longText);
        }));
        threads.last()->start();
    }
    QellLog::write(u"from the main thread"_qs);
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    // Only after every thread has been joined, since they write through this pointer.
    delete launcherLog;
    launcherLog = nullptr;

    const QList<QByteArray> lines = support::readFile(path).split('\n');
    // 200 lines of the threads, one of the main thread and the empty piece after the last line
    // break make 202; the earlier run's line would add one more.
    ASSERT_EQ(lines.size(), 4 * 50 + 1 + 1);
    int fromOtherThreads = 0;
    for (const QByteArray& line : lines.mid(0, lines.size() - 1)) {
        EXPECT_TRUE(line.endsWith(longText.toLatin1()) || line.endsWith("from the main thread"));
        if (!line.contains("Thread_id: " + QByteArray::number(gettid()) + '\t'))
            ++fromOtherThreads;
    }
    EXPECT_EQ(fromOtherThreads, 200);
}
