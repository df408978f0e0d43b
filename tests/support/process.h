#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <string>

namespace support {

struct Finished
{
    /// -1 when the program did not start, crashed or had to be killed.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    /// How the program ended when it did not exit by itself, such as "killed by signal 9" or
    /// "did not end within 300 s"; empty when it exited.
    QString ending;
};

/// How `finished` ended, for a failure's message: "exit code 2", or how it failed to exit.
std::string describeEnding(const Finished& finished);

/// Runs a program of the suite ("vphone") or, when the suite has none of that name, of the system.
Finished run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

/// Runs the program as run() does on a faked clock that shows `time` ("2027-03-25 12:00:00") as
/// it starts, in the PC's zone, for the program and what it starts. Where the tests themselves run
/// on a faked clock, the program takes neither it nor anything else that they preload: faketime
/// under another would move its clock by both offsets and show another day.
Finished runOnTheClockAt(const QString& time, const QString& program, const QStringList& arguments);

/// Adds the kill point (libkillpoint.so, beside the test) before the libraries that `environment`
/// already preloads, such as a faked clock's, which the program and those it starts keep.
void preloadKillPoint(QProcessEnvironment& environment);

/// Runs the program at `path`, killed through the preloaded kill point (libkillpoint.so, beside
/// the test) just before its `nth` change of a file under `folder`: a write, which goes half way
/// first, a rename, a removal or a cut. True when it was killed there; false when it ended before.
bool runKilledAtChange(const QString& path, const QStringList& arguments, const QString& folder,
                       int nth);

/// Runs a script with Debian's Python, which has the modules of packages.txt.
Finished runPython(const QString& script, const QStringList& arguments = {});

/// What a reader, a script of Debian's Python, writes for the files that `arguments` name; a
/// reader that fails fails the test, with its errors.
QString readWithPython(const QString& script, const QStringList& arguments);

/// The command lines, "PID ARGUMENTS" as `pgrep -a` gives them, of the running processes of a
/// program of the suite that were started under this test's root: by the test or by a program it
/// started. Those of tests that run beside it are not among them.
QStringList runningCommandsOf(const QString& program);

/// The threads that this process has now.
qsizetype ownThreadCount();

/// A program that runs beside the test and answers what it is told, line by line. Its errors go
/// to the test's own.
class Conversation
{
public:
    /// Takes the names that run() does.
    explicit Conversation(const QString& program, const QStringList& arguments = {});
    /// Ends the program as finish() does.
    ~Conversation();
    Q_DISABLE_COPY_MOVE(Conversation)

    /// Sends `line` with its line end and answers the line that comes back, without its line end;
    /// empty when none came.
    QByteArray ask(const QByteArray& line);

    /// Closes the program's input and waits for it to end: its exit code, or -1 as in Finished.
    int finish();

    class Channel;

private:
    std::unique_ptr<Channel> m_channel;
};

} // namespace support
