// A store that cannot be read fails the run and never reads as empty: after a first run between
// the virtual phone and each PC store, in each direction that the partnership's settings offer and
// after a Reset, which compares both sides in full, a file of the PC store, or the phone's own
// store, is emptied, cut short or zeroed behind their backs; or the PC store is held or damaged
// as its own tool makes it, or the phone answers a call of the run with an error. The run over it
// must fail with a warning that names the store, write nothing to the other side and leave the
// damaged file as it was; put back, the next run succeeds and changes neither side.

#include "killing.h"
#include "roundtrip.h"

#include "support/files.h"
#include "support/fixedday.h"
#include "virtualphone/core/phonestore.h"

#include "phone/api/codes.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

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

/// A dump as text, so that a failure shows the lines that differ.
std::string dumped(const QString& file)
{
    return support::readFile(file).toStdString();
}

std::pair<std::string, std::string> contentsOf(const std::pair<QString, QString>& files)
{
    return {dumped(files.first), dumped(files.second)};
}

/// The lines of `held` that `dump` lacks, one a line, but those of the time that an item was
/// last written, which a run that writes it again changes.
std::string linesMissingFrom(const std::string& dump, const std::string& held)
{
    const QStringList lines = QString::fromStdString(dump).split(u'\n');
    const QSet<QString> there(lines.begin(), lines.end());
    std::string missing;
    for (const QString& line : QString::fromStdString(held).split(u'\n')) {
        const bool stamp = line.startsWith(u"LAST-MODIFIED"_qs) || line.startsWith(u"DTSTAMP"_qs)
                           || line.startsWith(u"REV"_qs);
        if (!stamp && !there.contains(line))
            missing += line.toStdString() + '\n';
    }
    return missing;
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

using ModedPath = std::tuple<KillPath, const roundtrip::SyncMode*>;

class UnreadableStore : public testing::TestWithParam<ModedPath>
{
protected:
    /// After a first run both ways, the partnership is set to the mode and runs in it twice: the
    /// second tells whether a run of the mode over whole stores leaves them as they were.
    void SetUp() override
    {
        ASSERT_EQ(m_scenario.prepare(), QString());
        const RunOutcome first = m_scenario.run(QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(first.succeeded) << first.output.toStdString();
        m_wholeRunLines = linesOf(first.output);
        ASSERT_TRUE(m_scenario.setMode(*std::get<1>(GetParam())));
        const RunOutcome inMode = m_scenario.run(QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(inMode.succeeded) << inMode.output.toStdString();
        m_wholeRunLines.unite(linesOf(inMode.output));
        const auto once = contentsOf(m_scenario.dumpSides(u"once"_qs));
        const RunOutcome again = m_scenario.run(QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(again.succeeded) << again.output.toStdString();
        m_wholeRunLines.unite(linesOf(again.output));
        m_settled = contentsOf(m_scenario.dumpSides(u"settled"_qs));
        m_repeatable = m_settled == once;
        ASSERT_FALSE(m_settled.first.empty());
        ASSERT_FALSE(m_settled.second.empty());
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
            expectAFailedRunThatLeavesTheOtherSide(names, pcStoreDamaged);
            EXPECT_EQ(support::readFile(file), damaged) << "the damaged file was written";
            ASSERT_NO_FATAL_FAILURE(putBack(file, whole, modified));
        }
    }

    /// A run must fail with a warning that gives one of the `names` and leave the other side,
    /// the phone where the PC store is in trouble, as it was.
    void expectAFailedRunThatLeavesTheOtherSide(const QStringList& names, bool pcStoreInTrouble)
    {
        const RunOutcome run = m_scenario.run(QProcessEnvironment::systemEnvironment());
        // A file of one item that cannot be read keeps the item on both sides, named.
        EXPECT_TRUE(!run.succeeded || run.output.contains(kKeptUnread))
            << "the run over the store in trouble succeeded:\n"
            << run.output.toStdString();
        EXPECT_TRUE(namesAny(run.output, names, m_wholeRunLines))
            << "the run named none of " << names.join(u", "_qs).toStdString() << ":\n"
            << run.output.toStdString();
        if (pcStoreInTrouble) {
            EXPECT_EQ(dumped(m_scenario.dumpPhone(u"damaged"_qs)), m_settled.second)
                << "the phone was written";
        } else {
            EXPECT_EQ(dumped(m_scenario.dumpPc(u"damaged"_qs)), m_settled.first)
                << "the PC store was written";
        }
    }

    /// Put back, the stores synchronise as before, and nothing changes: the runs over the store
    /// in trouble took nothing for new or deleted. Where a second run of the mode over whole
    /// stores changed them already, as one after a Reset does with an item that a side keeps
    /// otherwise, which it keeps in both forms, each side must still hold all that it held.
    void expectARunThatChangesNothing()
    {
        ASSERT_EQ(m_scenario.runOnce(QProcessEnvironment::systemEnvironment()), QString());
        const auto after = contentsOf(m_scenario.dumpSides(u"after"_qs));
        if (m_repeatable) {
            EXPECT_EQ(after, m_settled);
            return;
        }
        EXPECT_EQ(linesMissingFrom(after.first, m_settled.first), std::string()) << "the PC store";
        EXPECT_EQ(linesMissingFrom(after.second, m_settled.second), std::string()) << "the phone";
    }

    const KillPath& path() const { return std::get<0>(GetParam()); }

    /// How a run names the PC store: as the table of fields does, or as its settings name the
    /// application, "Windows 7 Contacts and Calendar", "Windows Address Book".
    QStringList namesOfTheStore() const
    {
        QStringList names = {roundtrip::tableName(path().store)};
        if (path().store == roundtrip::Store::WindowsContacts)
            names << u"Contacts and Calendar"_qs;
        if (path().store == roundtrip::Store::AddressBook)
            names << u"Windows Address Book"_qs;
        return names;
    }

    /// The calls by which a run reads the phone's items: its sync agent's packages from a SyncML
    /// phone, each contact or calendar entry from a phone without SyncML.
    QStringList phoneFunctionsThatRead() const
    {
        if (QStringView(path().model) == u"KV-500")
            return {u"SARVSAGetPackage"_qs};
        if (path().content == roundtrip::Content::Contacts)
            return {u"PhoneContactServer::fetch"_qs};
        return {u"PhoneCalendarServer::list"_qs, u"PhoneCalendarServer::fetch"_qs};
    }

    /// The runs before a damage and after it are compared: all on one day.
    support::FixedDay m_day;
    Scenario m_scenario{std::get<0>(GetParam()), m_day.day()};
    std::pair<std::string, std::string> m_settled;
    /// Whether a second run of the mode over whole stores left both as the first did.
    bool m_repeatable = true;
    /// What the first run, over both stores whole, printed.
    QSet<QString> m_wholeRunLines;
};

TEST_P(UnreadableStore, ADamagedFileOfThePcStoreFailsTheRunNamingItAndWritesNothingToThePhone)
{
    const QStringList files = filesToDamage(m_scenario.store());
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        expectEachDamageToFailTheRun(
            file, {QFileInfo(file).fileName(), roundtrip::tableName(path().store)}, true);
    expectARunThatChangesNothing();
}

TEST_P(UnreadableStore, APcStoreThatAnotherProgramHoldsOrThatIsDamagedFailsTheRunNamingIt)
{
    if (path().store == roundtrip::Store::WindowsCalendar)
        GTEST_SKIP() << "a calendar file is held or damaged only as a file";
    for (const QString& trouble : {u"lock"_qs, u"damage"_qs}) {
        SCOPED_TRACE(trouble.toStdString());
        ASSERT_EQ(m_scenario.store().setTrouble(trouble), QString());
        expectAFailedRunThatLeavesTheOtherSide(namesOfTheStore(), true);
        ASSERT_EQ(m_scenario.store().setTrouble(u"clear"_qs), QString());
    }
    expectARunThatChangesNothing();
}

TEST_P(UnreadableStore, APhoneThatAnswersARunsCallWithAnErrorFailsTheRunAndWritesNothingToThePc)
{
    const QString error = u"0x%1"_qs.arg(std::uint32_t(phone::ESARV_UNKNOWN_ERROR_DEVICE), 0, 16);
    for (const QString& function : phoneFunctionsThatRead()) {
        SCOPED_TRACE(function.toStdString());
        m_scenario.phone().fault({u"call"_qs, function, error, u"--nth"_qs, u"2"_qs});
        expectAFailedRunThatLeavesTheOtherSide({u"The phone"_qs}, false);
        m_scenario.phone().clearFaults();
    }
    expectARunThatChangesNothing();
}

TEST_P(UnreadableStore, ADamagedStoreOfThePhoneFailsTheRunAndWritesNothingToThePc)
{
    const QString items = virtualphone::phoneFolder(m_scenario.phone().serial()) + u"/items.db"_qs;
    ASSERT_TRUE(QFileInfo::exists(items));
    expectEachDamageToFailTheRun(items, {u"The phone"_qs}, false);
    expectARunThatChangesNothing();
}

/// Each path in each mode that its phone offers.
std::vector<ModedPath> modedPaths()
{
    std::vector<ModedPath> paths;
    for (const KillPath& path : killPaths()) {
        for (const roundtrip::SyncMode& mode : roundtrip::syncModes()) {
            if (roundtrip::offersMode(QString::fromUtf16(path.model), mode))
                paths.emplace_back(path, &mode);
        }
    }
    return paths;
}

std::string modedTestName(const ModedPath& path)
{
    std::string mode;
    for (const QString& word : QString::fromUtf16(std::get<1>(path)->name).split(u'-'))
        mode += (word.left(1).toUpper() + word.mid(1)).toStdString();
    return testName(std::get<0>(path)) + "_" + mode;
}

INSTANTIATE_TEST_SUITE_P(Paths, UnreadableStore, testing::ValuesIn(modedPaths()),
                         [](const auto& info) { return modedTestName(info.param); });

} // namespace
