/*
 * Keeps the journal as lines of a file in the folder that KAVREL_ROOT names, so processes with the
 * same value share one journal.
 */
#include "palisade/samples/journal.h"

#include <QCoreApplication>
#include <QFile>

namespace samples {
namespace {

QString journalPath()
{
    return qEnvironmentVariable("KAVREL_ROOT") + "/journal";
}

} // namespace

void note(const QString& line)
{
    // Opened and closed for every line, so another process can read it once `note` returns.
    QFile file(journalPath());
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

QStringList journal()
{
    QFile file(journalPath());
    // No file yet, or a cleared one, reads as an empty journal.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void clearJournal()
{
    QFile::remove(journalPath());
}

QString library(const QString& name)
{
    return QCoreApplication::applicationDirPath() + "/Sample" + name + ".so";
}

} // namespace samples
