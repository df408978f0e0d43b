/*
 * Runs the Python scripts behind the fidelity tests as child processes: one makes the corpus,
 * another compares two files by the documentation's table. A failed script is recorded as a
 * non-fatal test failure, so callers still get their folder or report and go on.
 */
#include "comparison.h"

#include "support/surroundings.h"

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace fidelity {
namespace {

const QString kReaders = QStringLiteral(FIDELITY_SOURCE "/readers");

/// The first day after the calendar window of a new partnership, which reaches a month ahead: a
/// store that keeps a series as its occurrences holds those before it.
QString windowEnd()
{
    // The month is added first, and QDate cuts it to the month's last day: 31 January gives 28
    // February, then 1 March, in a common year.
    return u"--window-end="_qs + QDate::currentDate().addMonths(1).addDays(1).toString(Qt::ISODate);
}

} // namespace

QString fieldTable()
{
    return QStringLiteral(FIDELITY_DOCS "/sync-fidelity.md");
}

support::Finished runReader(const QString& script, const QStringList& arguments)
{
    // run_path puts no script's folder on sys.path, so the first argument adds it for imports
    // between readers. The slice then leaves the script's path as argv[0], with its own arguments
    // after it.
    return support::runPython(u"import runpy, sys\n"
                              "sys.path.insert(0, sys.argv[1])\n"
                              "sys.argv = sys.argv[2:]\n"
                              "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                              QStringList{kReaders, kReaders + u'/' + script} + arguments);
}

QString corpus()
{
    const QString folder = support::scratchPath(u"corpus"_qs);
    const support::Finished made =
        support::runPython(u"import runpy, sys\nsys.argv = sys.argv[1:]\n"
                           "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                           {QStringLiteral(FIDELITY_SOURCE "/corpus/make.py"), folder});
    EXPECT_EQ(made.exitCode, 0) << made.errors.constData();
    return folder;
}

QString expectSame(const QString& before, const QString& after, const QStringList& stores)
{
    // `stores` may also hold options, such as --allow= or --from=, which pass through unchanged.
    const support::Finished compared =
        runReader(u"compare.py"_qs, QStringList{fieldTable(), before, after, windowEnd()} + stores);
    EXPECT_EQ(compared.exitCode, 0) << QFileInfo(after).fileName().toStdString() << " differs from "
                                    << QFileInfo(before).fileName().toStdString() << ":\n"
                                    << compared.output.constData() << compared.errors.constData();
    return QString::fromUtf8(compared.output).trimmed();
}

} // namespace fidelity
