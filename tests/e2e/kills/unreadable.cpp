// A store that cannot be read fails the run and never reads as empty: after a first run between
// the virtual phone and each PC store, a file of the PC store, or the phone's own store, is
// emptied, cut short or zeroed behind their backs. The run over it must fail with a warning that
// names the store, write nothing to the other side and leave the damaged file as it was; put
// back, the next run succeeds and changes neither side.

#include "killing.h"

#include "support/files.h"
#include "support/fixedday.h"
#include "virtualphone/core/phonestore.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using namespace killing;

/// What a run says of an item that it could not read and kept on both sides.
const QString kKeptUnread = u"could not be read, so it was kept as it was on both sides"_qs;

struct Damage
{
    const char* way;
    std::function<QByteArray(const QByteArray&)> damaged;
};

const Damage kDamages[] = {
    {"emptied", [](const QByteArray&) { return QByteArray(); }},
    {"cut short", [](const QByteArray& whole) { return whole.left(whole.size() / 2); }},
    {"zeroed", [](const QByteArray& whole) { return QByteArray(whole.size(), '\0'); }},
};

/// The files of a place: the place itself, or what a folder holds, largest first.
QStringList filesOf(const QString& place)
{
    if (QFileInfo(place).isFile())
        return {place};
    std::multimap<qint64, QString, std::greater<>> bySize;
    QDirIterator files(place, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        bySize.emplace(QFileInfo(file).size(), file);
    }
    QStringList found;
    for (const auto& [size, file] : bySize) {
        if (size > 0)
            found << file;
    }
    return found;
}

/// The files that hold the store's items: each file that the store names, or of a folder the
/// largest and the first by name, such as one card's file beside the store's index.
QStringList filesToDamage(const roundtrip::PcStore& store)
{
    QStringList files;
    for (const QString& place : store.storePlaces()) {
        const QStringList held = filesOf(place);
        if (held.isEmpty())
            continue;
        files << held.front();
        QStringList byName = held;
        byName.sort();
        if (byName.front() != held.front())
            files << byName.front();
    }
    return files;
}

std::pair<QByteArray, QByteArray> contentsOf(const std::pair<QString, QString>& files)
{
    return {support::readFile(files.first), support::readFile(files.second)};
}

/// The lines that a run printed.
QSet<QString> linesOf(const QString& output)
{
    QSet<QString> lines;
    for (const QString& line : output.split(u'\n'))
        lines.insert(line.trimmed());
    return lines;
}

/// Whether the run says one of the names in a line that a run over the whole stores never
/// printed: such a run names the phone already where it has no place for a field, and Outlook
/// in its engine's file name.
bool namesAny(const QString& output, const QStringList& names, const QSet<QString>& whole)
{
    for (const QString& line : linesOf(output)) {
        if (!whole.contains(line)
            && std::ranges::any_of(names, [&](const QString& name) { return line.contains(name); }))
            return true;
    }
    return false;
}

/// Puts the file back as a copy would, with its time: a store may tell a change by it.
void putBack(const QString& file, const QByteArray& whole, const QDateTime& modified)
{
    support::writeFile(file, whole);
    QFile put(file);
    ASSERT_TRUE(put.open(QIODevice::ReadWrite)
                && put.setFileTime(modified, QFileDevice::FileModificationTime));
}

class UnreadableStore : public testing::TestWithParam<KillPath>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_scenario.prepare(), QString());
        const RunOutcome first = m_scenario.run(QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(first.succeeded) << first.output.toStdString();
        m_wholeRunLines = linesOf(first.output);
        m_settled = contentsOf(m_scenario.dumpSides(u"settled"_qs));
        ASSERT_FALSE(m_settled.first.isEmpty());
        ASSERT_FALSE(m_settled.second.isEmpty());
    }

    /// Damages the file in each way, runs, and puts it back: each run must fail with a warning
    /// that gives one of the `names` and leave the other side, the phone where the file is the PC
    /// store's, as it was.
    void expectEachDamageToFailTheRun(const QString& file, const QStringList& names,
                                      bool pcStoreDamaged)
    {
        const QByteArray whole = support::readFile(file);
        const QDateTime modified = QFileInfo(file).lastModified();
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(file.toStdString() + ", " + damage.way);
            const QByteArray damaged = damage.damaged(whole);
            support::writeFile(file, damaged);
            const RunOutcome run = m_scenario.run(QProcessEnvironment::systemEnvironment());
            // A file of one item that cannot be read keeps the item on both sides, named.
            EXPECT_TRUE(!run.succeeded || run.output.contains(kKeptUnread))
                << "the run over the damaged store succeeded:\n"
                << run.output.toStdString();
            EXPECT_TRUE(namesAny(run.output, names, m_wholeRunLines))
                << "the run named none of " << names.join(u", "_qs).toStdString() << ":\n"
                << run.output.toStdString();
            if (pcStoreDamaged) {
                EXPECT_EQ(support::readFile(m_scenario.dumpPhone(u"damaged"_qs)), m_settled.second)
                    << "the phone was written";
            } else {
                EXPECT_EQ(support::readFile(m_scenario.dumpPc(u"damaged"_qs)), m_settled.first)
                    << "the PC store was written";
            }
            EXPECT_EQ(support::readFile(file), damaged) << "the damaged file was written";
            ASSERT_NO_FATAL_FAILURE(putBack(file, whole, modified));
        }
    }

    /// Put back, the stores synchronise as before, and nothing changes.
    void expectARunThatChangesNothing()
    {
        ASSERT_EQ(m_scenario.runOnce(QProcessEnvironment::systemEnvironment()), QString());
        EXPECT_EQ(contentsOf(m_scenario.dumpSides(u"after"_qs)), m_settled);
    }

    /// The runs before a damage and after it are compared: all on one day.
    support::FixedDay m_day;
    Scenario m_scenario{GetParam(), m_day.day()};
    std::pair<QByteArray, QByteArray> m_settled;
    /// What the first run, over both stores whole, printed.
    QSet<QString> m_wholeRunLines;
};

TEST_P(UnreadableStore, ADamagedFileOfThePcStoreFailsTheRunNamingItAndWritesNothingToThePhone)
{
    const QStringList files = filesToDamage(m_scenario.store());
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        expectEachDamageToFailTheRun(
            file, {QFileInfo(file).fileName(), roundtrip::tableName(GetParam().store)}, true);
    expectARunThatChangesNothing();
}

TEST_P(UnreadableStore, ADamagedStoreOfThePhoneFailsTheRunAndWritesNothingToThePc)
{
    const QString items = virtualphone::phoneFolder(m_scenario.phone().serial()) + u"/items.db"_qs;
    ASSERT_TRUE(QFileInfo::exists(items));
    expectEachDamageToFailTheRun(items, {u"The phone"_qs}, false);
    expectARunThatChangesNothing();
}

INSTANTIATE_TEST_SUITE_P(Paths, UnreadableStore, testing::ValuesIn(killPaths()),
                         [](const auto& info) { return testName(info.param); });

} // namespace
