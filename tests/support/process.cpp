#include "support/process.h"

#include "platform/resolver.h"

#include <QProcess>
#include <QTemporaryFile>

#if defined(__SANITIZE_THREAD__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>
#endif

namespace support {
namespace {

QString programPath(const QString& program)
{
    const QString ours = platform::findProgram(program);
    return ours.isEmpty() ? program : ours;
}

#if defined(__SANITIZE_THREAD__)

/// QProcess makes its child share the test's memory until the program runs, which
/// ThreadSanitizer cannot follow: it takes what the child does for the test's own doing. A plain
/// fork it follows, so these builds start programs that way, with files in place of pipes.
Finished runForked(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QTemporaryFile in, out, errors;
    if (!in.open() || !out.open() || !errors.open() || in.write(input) != input.size()
        || !in.flush())
        return {};

    std::vector<QByteArray> words{QFile::encodeName(programPath(program))};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray paths[] = {QFile::encodeName(in.fileName()), QFile::encodeName(out.fileName()),
                                QFile::encodeName(errors.fileName())};

    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe after a fork, until the program runs.
        const int streams[] = {open(paths[0].constData(), O_RDONLY),
                               open(paths[1].constData(), O_WRONLY | O_TRUNC),
                               open(paths[2].constData(), O_WRONLY | O_TRUNC)};
        for (int stream = 0; stream < 3; ++stream)
            dup2(streams[stream], stream);
        execvp(argv[0], argv.data());
        _exit(127);
    }

    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return {};
    return {WEXITSTATUS(status), out.readAll(), errors.readAll()};
}

#endif

} // namespace

Finished run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
#if defined(__SANITIZE_THREAD__)
    return runForked(program, arguments, input);
#else
    constexpr int kLongestRunMs = 300'000;
    QProcess process;
    process.start(programPath(program), arguments);
    process.write(input);
    process.closeWriteChannel();

    const bool ended =
        process.waitForFinished(kLongestRunMs) && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
#endif
}

Finished runPython(const QString& script, const QStringList& arguments)
{
    return run(QStringLiteral(SUITE_PYTHON), QStringList{"-c", script} + arguments);
}

} // namespace support
