#include "platform/processes.h"

#include <QFile>

namespace platform {
namespace {

// The fields of /proc/<id>/stat after the program's name, which stands in brackets and may hold
// any character: the state first, the start nineteen fields after it.
constexpr qsizetype kStateField = 0;
constexpr qsizetype kStartField = 19;

/// The fields after the program's name of the process's status; none when it does not exist.
QByteArrayList statusFields(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(processId));
    if (processId <= 0 || !status.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = status.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    if (afterName < 0)
        return {};
    return line.mid(afterName + 2).trimmed().split(' ');
}

bool isRunning(const QByteArrayList& fields)
{
    return fields.size() > kStateField && fields[kStateField] != "Z";
}

} // namespace

bool isProcessRunning(qint64 processId)
{
    return isRunning(statusFields(processId));
}

std::optional<qint64> processStartTime(qint64 processId)
{
    const QByteArrayList fields = statusFields(processId);
    if (!isRunning(fields) || fields.size() <= kStartField)
        return std::nullopt;
    bool read = false;
    const qint64 started = fields[kStartField].toLongLong(&read);
    return read ? std::optional(started) : std::nullopt;
}

} // namespace platform
