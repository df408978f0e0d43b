/*
 * Runs the tests' Python scripts in a process of their own and turns each outcome into a string
 * that is empty on success. Every function hands its arguments to `runScript`; those that convert,
 * type or edit put a sentence before a failure, while the checks return the script's words
 * unchanged, since these are the differences found.
 */
#include "readers.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QDate>
#include <QFileInfo>

namespace roundtrip {

namespace {

/// Runs one of the tests' Python scripts with its own folder on the module path: an empty
/// string, or what it said when it failed.
QString runScript(const QString& script, const QStringList& arguments)
{
    // Dropping the first entry of `sys.argv` leaves the script's own path at index 0, as in a
    // direct start. `run_path` does not put a plain script's folder on the module path, so without
    // the insert its imports of neighbouring modules would fail; the run name lets a `__main__`
    // block run.
    const support::Finished finished =
        support::runPython(u"import os, runpy, sys\n"
                           "sys.argv = sys.argv[1:]\n"
                           "sys.path.insert(0, os.path.dirname(sys.argv[0]))\n"
                           "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                           QStringList{script} + arguments);
    // The exit code alone decides: what a successful script prints is dropped.
    if (finished.exitCode != 0)
        return QString::fromUtf8(finished.errors + finished.output);
    return {};
}

/// The first day after the calendar window of a new partnership, which reaches a month ahead.
QString windowEnd()
{
    // `addMonths` stops at the month's last day: 31 January 2023 gives 28 February, and so
    // 2023-03-01.
    return QDate::currentDate().addMonths(1).addDays(1).toString(Qt::ISODate);
}

} // namespace

QString convertDump(const QString& kind, const QByteArray& dump, const QString& file)
{
    // The dump goes through a scratch file named after the target: `middle.vcf` gives
    // `middle.vcf.json`.
    const QString dumped =
        support::writeFile(support::scratchPath(QFileInfo(file).fileName() + u".json"_qs), dump);
    const QString failure =
        runScript(QStringLiteral(FIDELITY_READERS "/dumps.py"), {kind, dumped, file});
    if (!failure.isEmpty())
        return u"the %1 dump cannot be converted: "_qs.arg(kind) + failure;
    return {};
}

QString typeContacts(const QString& kind, const QString& input, const QString& file)
{
    const QString failure =
        runScript(QStringLiteral(FIDELITY_READERS "/fill.py"), {kind, input, file});
    if (!failure.isEmpty())
        return u"the contacts cannot be typed into %1: "_qs.arg(kind) + failure;
    return {};
}

QString typeCalendar(const QString& kind, const QString& input, const QString& file)
{
    const QString failure =
        runScript(QStringLiteral(FIDELITY_READERS "/fillcalendar.py"), {kind, input, file});
    if (!failure.isEmpty())
        return u"the calendar cannot be typed into %1: "_qs.arg(kind) + failure;
    return {};
}

QString checkFields(const QStringList& arguments)
{
    return runScript(QStringLiteral(FIDELITY_READERS "/edited.py"),
                     QStringList{u"--window-end="_qs + windowEnd()} + arguments);
}

QString compareAlongStores(const QStringList& arguments)
{
    // The window goes between the two files and the stores: {a, b, outlook} becomes table, a, b,
    // `--window-end=...`, outlook.
    return runScript(QStringLiteral(FIDELITY_READERS "/compare.py"),
                     QStringList{QStringLiteral(FIDELITY_TABLE), arguments.value(0),
                                 arguments.value(1), u"--window-end="_qs + windowEnd()}
                         + arguments.mid(2));
}

QString compareTyped(const QStringList& arguments)
{
    return runScript(QStringLiteral(FIDELITY_READERS "/compare.py"),
                     QStringList{QStringLiteral(FIDELITY_TABLE)} + arguments);
}

QString findUnaskedWrites(const QStringList& arguments)
{
    return runScript(QStringLiteral(FIDELITY_READERS "/unasked.py"), arguments);
}

QString editAsTheUser(const QStringList& arguments)
{
    const QString failure = runScript(QStringLiteral(FIDELITY_EDITOR), arguments);
    if (!failure.isEmpty())
        return u"the user's edit failed: "_qs + failure;
    return {};
}

} // namespace roundtrip
