#include "support/process.h"
#include "support/fakedclock.h"
#include "support/printers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Ending
{
    const char* script;
    int exitCode;
    const char* description;
};

TEST(ProgramRun, SaysWhetherTheProgramExitedOrWasKilledAndByWhichSignal)
{
    const Ending endings[] = {
        {"exit 0", 0, "exit code 0"},
        {"exit 3", 3, "exit code 3"},
        {"kill -KILL $$", -1, "killed by signal 9 (Killed)"},
        {"kill -SEGV $$", -1, "killed by signal 11 (Segmentation fault)"},
    };
    for (const Ending& ending : endings) {
        const support::Finished finished = support::run(
            QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(ending.script)});
        EXPECT_EQ(finished.exitCode, ending.exitCode) << ending.script;
        EXPECT_EQ(support::describeEnding(finished), ending.description) << ending.script;
    }
}

TEST(ProgramRun, AProgramThatCannotStartSaysSo)
{
    const support::Finished finished = support::run(QStringLiteral("/nonexistent/program"), {});
    EXPECT_EQ(finished.exitCode, -1);
    EXPECT_TRUE(finished.ending.startsWith(QStringLiteral("did not start")))
        << finished.ending.toStdString();
}

/// A variable of the tests' own environment, which the programs that they start inherit, set for
/// as long as the object lives.
class ScopedVariable
{
public:
    ScopedVariable(const QByteArray& name, const QByteArray& value)
        : m_name(name)
        , m_before(qgetenv(name.constData()))
    {
        qputenv(m_name.constData(), value);
    }
    ~ScopedVariable()
    {
        if (m_before.isNull())
            qunsetenv(m_name.constData());
        else
            qputenv(m_name.constData(), m_before);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    QByteArray m_name;
    QByteArray m_before;
};

/// The day and hour that `date` shows on the clock of noon of 15 March 2027.
QByteArray dayShownAtTheFifteenth()
{
    return support::runOnTheClockAt(QStringLiteral("2027-03-15 12:00:00"), QStringLiteral("date"),
                                    {QStringLiteral("+%F %H")})
        .output;
}

TEST(ProgramRun, AProgramOnTheClockOfADayShowsThatDayAlsoWhereTheTestsRunOnAFakedClock)
{
    EXPECT_EQ(dayShownAtTheFifteenth(), "2027-03-15 12\n");

    // The tests' programs run on a faked clock, as when the whole test program runs under
    // faketime.
    const support::FakedClock faked(QStringLiteral("@2031-05-06 07:08:09"));
    ASSERT_TRUE(faked.running()) << faked.errors().constData();
    EXPECT_EQ(dayShownAtTheFifteenth(), "2027-03-15 12\n");
}

TEST(ProgramRun, AProgramOnTheClockOfADayStartsWhereFaketimeFindsTheNameOfItsClockTaken)
{
    const QString faketime = QStandardPaths::findExecutable(QStringLiteral("faketime"));
    ASSERT_FALSE(faketime.isEmpty());
    // A faketime that finds the name of its clock taken the first time, as one does whose process
    // id a clock left behind bears.
    const QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("faketime")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "if [ ! -e \"$0.tried\" ]; then\n"
                 "    : > \"$0.tried\"\n"
                 "    echo 'faketime: sem_open: File exists' >&2\n"
                 "    exit 1\n"
                 "fi\n"
                 "exec "
                 + QFile::encodeName(faketime) + " \"$@\"\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const ScopedVariable path("PATH", QFile::encodeName(folder.path()) + ':' + qgetenv("PATH"));

    EXPECT_EQ(dayShownAtTheFifteenth(), "2027-03-15 12\n");
    EXPECT_TRUE(QFile::exists(script.fileName() + QStringLiteral(".tried")));
}

/// What a shell script writes when it runs with the kill point preloaded into `environment`.
QByteArray writtenWithTheKillPoint(QProcessEnvironment environment, const char* script)
{
    support::preloadKillPoint(environment);
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    shell.waitForFinished();
    return shell.readAllStandardOutput() + shell.readAllStandardError();
}

TEST(KillPoint, TheProgramsThatAKilledProgramStartsKeepAFakedClockButNotTheKillPoint)
{
    // The tests' programs run on a faked clock, as when the whole test program runs under
    // faketime.
    const support::FakedClock faked(QStringLiteral("@2031-05-06 07:08:09"));
    ASSERT_TRUE(faked.running()) << faked.errors().constData();
    const QByteArray fakedClock = qgetenv("LD_PRELOAD");

    EXPECT_EQ(writtenWithTheKillPoint(QProcessEnvironment::systemEnvironment(),
                                      "date -u +%Y; echo \"$LD_PRELOAD\""),
              "2031\n" + fakedClock + '\n');
}

TEST(KillPoint, WithNoOtherPreloadedLibraryTheProgramsThatAKilledProgramStartsPreloadNone)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));

    EXPECT_EQ(writtenWithTheKillPoint(environment, "echo \"${LD_PRELOAD-none}\""), "none\n");
}

/// The file of each change that a program made, as the kill point names them, and their places.
struct ChangedFiles
{
    QStringList files;
    QByteArray order;
};

/// A program that writes, renames and removes files of `folder` with the kill point preloaded,
/// whose place holds the files whose names begin with "in".
ChangedFiles filesChangedWithTheKillPoint(const QString& folder)
{
    const QString files = folder + QStringLiteral("/files.txt");
    const QString order = folder + QStringLiteral("/order.txt");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    support::preloadKillPoint(environment);
    environment.insert(QStringLiteral("KAVREL_KILL_PLACES"), QStringLiteral("0 ") + folder + "/in");
    environment.insert(QStringLiteral("KAVREL_KILL_FILES"), files);
    environment.insert(QStringLiteral("KAVREL_KILL_ORDER"), order);
    // The interpreter itself, not a wrapper that starts it, takes the preloaded library.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SUITE_PYTHON), {QStringLiteral("-c"), QStringLiteral(R"(
import os, sys
def put(name, text, mode='w'):
    with open(os.path.join(sys.argv[1], name), mode) as file:
        file.write(text)
put('in-one', 'a')
put('in-two', 'b')
put('in-one', 'c', 'a')
put('other', 'd')
os.rename(os.path.join(sys.argv[1], 'in-two'), os.path.join(sys.argv[1], 'in-three'))
os.unlink(os.path.join(sys.argv[1], 'in-one'))
)"),
                                                 folder});
    program.waitForFinished();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    QFile listed(files);
    QFile ordered(order);
    EXPECT_TRUE(listed.open(QIODevice::ReadOnly) && ordered.open(QIODevice::ReadOnly));
    return {QString::fromUtf8(listed.readAll()).split(u'\n', Qt::SkipEmptyParts),
            ordered.readAll()};
}

TEST(KillPoint, NamesTheFileOfEachChangeInTheOrderOfTheChanges)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QFileInfo(folder.path()).canonicalFilePath();

    const ChangedFiles changed = filesChangedWithTheKillPoint(path);

    // A rename counts for the file of its new name; the file outside the place not at all.
    const QStringList expected = {path + "/in-one", path + "/in-two", path + "/in-one",
                                  path + "/in-three", path + "/in-one"};
    EXPECT_EQ(changed.files, expected);
    EXPECT_EQ(changed.order, "00000");
}

} // namespace
