#pragma once

#include <QStringList>

namespace support {

struct Finished
{
    /// -1 when the program did not start, crashed or had to be killed.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

/// Runs a program of the suite ("vphone") or, when the suite has none of that name, of the system.
Finished run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

/// Runs a script with Debian's Python, which has the modules of packages.txt.
Finished runPython(const QString& script, const QStringList& arguments = {});

} // namespace support
