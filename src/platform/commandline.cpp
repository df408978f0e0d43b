#include "platform/commandline.h"

namespace platform {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

/// Reads the program at the start of the line, at `position`, and moves past it.
QString readProgram(const QString& line, qsizetype& position)
{
    QString program;
    if (position < line.size() && line[position] == u'"') {
        const qsizetype end = line.indexOf(u'"', position + 1);
        const qsizetype stop = end < 0 ? line.size() : end;
        program = line.mid(position + 1, stop - position - 1);
        position = end < 0 ? line.size() : end + 1;
        return program;
    }
    while (position < line.size() && !isBlank(line[position]))
        program += line[position++];
    return program;
}

/// Reads one argument at `position`, which is not a blank, and moves past it.
QString readArgument(const QString& line, qsizetype& position)
{
    QString argument;
    bool quoted = false;
    while (position < line.size()) {
        const QChar c = line[position];
        if (isBlank(c) && !quoted)
            break;
        if (c == u'\\') {
            qsizetype backslashes = 0;
            while (position < line.size() && line[position] == u'\\') {
                ++backslashes;
                ++position;
            }
            if (position < line.size() && line[position] == u'"') {
                argument += QString(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    argument += u'"';
                    ++position;
                }
            } else {
                argument += QString(backslashes, u'\\');
            }
            continue;
        }
        if (c == u'"') {
            if (quoted && position + 1 < line.size() && line[position + 1] == u'"') {
                argument += u'"';
                position += 2;
                continue;
            }
            quoted = !quoted;
            ++position;
            continue;
        }
        argument += c;
        ++position;
    }
    return argument;
}

void skipBlanks(const QString& line, qsizetype& position)
{
    while (position < line.size() && isBlank(line[position]))
        ++position;
}

} // namespace

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList arguments;
    qsizetype position = 0;
    skipBlanks(commandLine, position);
    if (position >= commandLine.size())
        return arguments;

    arguments.append(readProgram(commandLine, position));
    for (;;) {
        skipBlanks(commandLine, position);
        if (position >= commandLine.size())
            break;
        arguments.append(readArgument(commandLine, position));
    }
    return arguments;
}

QString quoteArgument(const QString& argument)
{
    QString quoted(u'"');
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"')
            quoted += QString(2 * backslashes + 1, u'\\');
        else
            quoted += QString(backslashes, u'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(2 * backslashes, u'\\');
    quoted += u'"';
    return quoted;
}

} // namespace platform
