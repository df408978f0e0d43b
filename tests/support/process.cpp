#include "support/process.h"

#include "platform/resolver.h"

#include <QProcess>

namespace support {

Finished run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    constexpr int kLongestRunMs = 300'000;

    const QString ours = platform::findProgram(program);
    QProcess process;
    process.start(ours.isEmpty() ? program : ours, arguments);
    process.write(input);
    process.closeWriteChannel();

    const bool ended =
        process.waitForFinished(kLongestRunMs) && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

Finished runPython(const QString& script, const QStringList& arguments)
{
    return run(QStringLiteral(SUITE_PYTHON), QStringList{"-c", script} + arguments);
}

} // namespace support
