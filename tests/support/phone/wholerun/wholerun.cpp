/*
 * Sets up a partnership between a virtual phone and a PC engine, runs the synchronizer over it and
 * checks what a run does when the PC store is gone or damaged. writeProfile() must come before the
 * first run, as each run opens the profile by its path. synchronise() leaves its sink behind, and
 * reports(), warnings() and the two store checks read the last run's outcome from it. Both checks
 * follow one pattern: a good run sets the baseline, each spoiled run must fail and change nothing,
 * and a last good run must match the baseline.
 */
#include "support/phone/wholerun/wholerun.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"
#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/kavrelsetup.h"

#include "platform/componentfactory.h"
#include "platform/storage/stream.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>

using namespace platform;
using namespace syncmodel;

namespace support {
namespace {

/// The window's unit of days.
constexpr std::int16_t kMonth = 30;
// Five minutes, the longest that killRunWhen() waits for its condition.
constexpr int kKillWaitMilliseconds = 300000;

/// Replaces the settings of a node of the profile that `synch` has open.
void writeNodeSettings(ISynchU* synch, std::int16_t node, const QByteArray& bytes)
{
    IStream* stream = ComponentPtr<IComponent>(synch->ReadSetup(node)).as<IStream>().get();
    ASSERT_TRUE(stream) << "no settings stream for node " << node;
    stream->seek(0, SeekOrigin::Start);
    stream->write(bytes.constData(), std::uint32_t(bytes.size()));
}

} // namespace

void setCalendarWindow(CSynchSetup& setup)
{
    // One unit of 30 days back and six units, 180 days, ahead.
    for (const std::int16_t type : {kAppointments, kEvents, kAnniversaries, kToDos}) {
        setup.SetStartTime(type, 1, kMonth);
        setup.SetEndTime(type, 6, kMonth);
    }
}

PhoneWholeRun::PhoneWholeRun()
    : profile(scratchPath(u"profile.qsf"_qs))
{}

void PhoneWholeRun::seedPhone(int contacts, int events)
{
    // The limit is lifted before the seeding, so that a large number of events does not run into
    // it.
    device.set({u"limit"_qs, u"events"_qs, u"0"_qs});
    device.seed(contacts, 0, events);
    device.select();
}

void PhoneWholeRun::writeProfile(const QString& engineKey,
                                 std::initializer_list<std::int16_t> types,
                                 const QByteArray& engineSettings,
                                 const std::function<void(CSynchSetup&)>& adjust)
{
    auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
    ASSERT_TRUE(synch);
    ASSERT_EQ(synch->Init(profile, 0), 0);
    CSynchSetup setup;
    // Loaded first, so that whatever is not set below keeps the value the profile has.
    setup.Load(synch->ReadSetup(-1));
    for (const std::int16_t type : types) {
        setup.SetDataTypeEnabled(type, 1);
        // Side 0 is the phone and side 1 the PC engine, the same numbers as the nodes whose
        // settings are written below.
        setup.SetApplicationKey(0, type, QString::fromUtf16(kPhoneEngine));
        setup.SetApplicationKey(1, type, engineKey);
    }
    setup.SetDeleteThreshold(30000);
    // Runs after the settings above and before Save(), so a test can override any of them, the
    // delete threshold too.
    if (adjust)
        adjust(setup);
    ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
    // The phone's reminders are read and written, as the configuration sets a phone of this kind.
    constexpr std::uint16_t kUseReminders = 0x1000;
    CKavrelSetup phone;
    phone.ModifyDataOptions(kUseReminders, 0);
    // Comes after the reminders are switched on, so the test's function has the last word on the
    // phone's settings.
    if (phoneLimits)
        phoneLimits(phone);
    writeNodeSettings(synch.get(), 0, setupBytes(phone));
    writeNodeSettings(synch.get(), 1, engineSettings);
    // The main settings and those of both nodes have to be in their streams by now, since this
    // call writes the profile.
    ASSERT_EQ(synch->WriteSetup(), 0);
    synch->Term();
}

std::int32_t PhoneWholeRun::synchronise()
{
    auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynch2"_qs).as<ISynch2>();
    EXPECT_TRUE(synch);
    // The function returns a value, so a fatal assertion cannot be used here; the check keeps the
    // null pointer from being used, and -1 stands for a run that did not take place.
    if (!synch)
        return -1;
    // A new sink for each run keeps the records of earlier runs out of reports() and warnings().
    sink = ComponentPtr<RecordingSink>(new RecordingSink);
    EXPECT_EQ(synch->Init2(profile, 0, nullptr), 0);
    const std::int32_t result = synch->Synchronise2(0, sink.get());
    synch->Term2();
    return result;
}

std::string PhoneWholeRun::reports() const
{
    return sink ? sink->reports.join(u'\n').toStdString() : std::string();
}

std::string PhoneWholeRun::warnings() const
{
    QStringList lines;
    if (!sink)
        return {};
    for (const LogRecord& record : sink->log) {
        // Records of other types are left out; a warning becomes "title | text | text2".
        if (record.type == kLogWrn)
            lines << record.title + u" | "_qs + record.text + u" | "_qs + record.text2;
    }
    return lines.join(u'\n').toStdString();
}

testing::AssertionResult PhoneWholeRun::killRunWhen(const std::function<bool()>& reached) const
{
    QProcess killed;
    // The program is looked for beside the test's own, so both have to be built into the same
    // folder.
    killed.setProgram(QCoreApplication::applicationDirPath() + u"/synch_run"_qs);
    killed.setArguments({profile});
    // Merged, so that the failure message below shows the run's errors along with its output.
    killed.setProcessChannelMode(QProcess::MergedChannels);
    killed.start();
    if (!killed.waitForStarted())
        return testing::AssertionFailure() << "the run did not start";
    QElapsedTimer waited;
    waited.start();
    // The condition is asked about every 2 ms, so the kill can land slightly after the moment it
    // first holds.
    while (!reached() && waited.elapsed() < kKillWaitMilliseconds
           && killed.state() == QProcess::Running)
        QThread::msleep(2);
    const bool running = killed.state() == QProcess::Running;
    // SIGKILL cannot be caught, so the run gets no chance to finish or tidy up what it was
    // writing.
    if (running)
        ::kill(pid_t(killed.processId()), SIGKILL);
    killed.waitForFinished();
    // Asked again once the process is gone: writes that landed between the last look and the kill
    // still count, and the run can add no more.
    const bool writesMade = reached();
    if (!running)
        return testing::AssertionFailure()
               << "the run ended before it could be killed, "
               << (writesMade ? "after the writes" : "short of the writes") << ": "
               << killed.readAll().constData();
    if (!writesMade)
        return testing::AssertionFailure() << "the run was killed short of the writes, "
                                           << kKillWaitMilliseconds << " ms after it started";
    return testing::AssertionSuccess();
}

QByteArray PhoneWholeRun::phoneDump() const
{
    return device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});
}

void PhoneWholeRun::expectEveryWayAStoreGoesToFailTheRun(
    const QString& place, const std::function<QByteArray()>& storeDump, const QString& shownAs)
{
    const QString name = shownAs.isEmpty() ? place : shownAs;
    // Brings both sides into step first, so that the dumps taken next are the baseline and later
    // runs have nothing to carry.
    ASSERT_EQ(synchronise(), 0) << reports();
    const QByteArray phoneBefore = phoneDump();
    const QByteArray storeBefore = storeDump();
    // A sibling name stays in the same folder, so the move there and back is a plain rename.
    const QString away = place + u".away"_qs;
    const std::pair<const char*, std::function<bool()>> ways[] = {
        {"moved away", [&] { return QDir().rename(place, away); }},
        {"on a disk that is gone",
         [&] {
             // The store's name stays, but as a link whose target is not there, unlike the first
             // way, which leaves nothing under that name.
             return QDir().rename(place, away)
                    && QFile::link(scratchPath(u"gone/"_qs) + QFileInfo(place).fileName(), place);
         }},
    };
    for (const auto& [way, takeAway] : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(takeAway());
        EXPECT_NE(synchronise(), 0) << reports();
        // The name may stand in either text, but the second text must not be empty: that is where
        // the advice on what to do is expected.
        const bool named = std::ranges::any_of(sink->log, [&](const LogRecord& record) {
            return record.type == kLogWrn && (record.text + record.text2).contains(name)
                   && !record.text2.isEmpty();
        });
        EXPECT_TRUE(named) << warnings();
        // exists() follows links, so a dangling link counts as absent, while a store made anew
        // through it would be found.
        EXPECT_FALSE(QFileInfo::exists(place)) << "the store was made anew";
        EXPECT_EQ(phoneDump(), phoneBefore);
        // The link has to go before the store can return to its name. After the plain move there
        // is nothing to remove, and the result is ignored.
        QFile::remove(place);
        ASSERT_TRUE(QDir().rename(away, place));
    }
    // With the store back, a run must succeed and leave both sides as they were, which shows that
    // the failed runs left nothing behind to be carried now.
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(storeDump(), storeBefore);
}

void PhoneWholeRun::expectEachDamageOfAStoreFileToFailTheRun(
    const QStringList& files, const std::function<QByteArray()>& storeDump, const QString& shownAs)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QByteArray phoneBefore = phoneDump();
    const QByteArray storeBefore = storeDump();
    const std::pair<const char*, std::function<QByteArray(const QByteArray&)>> ways[] = {
        {"emptied", [](const QByteArray&) { return QByteArray(); }},
        {"cut short", [](const QByteArray& whole) { return whole.left(whole.size() / 2); }},
        {"zeroed", [](const QByteArray& whole) { return QByteArray(whole.size(), '\0'); }},
    };
    for (const QString& file : files) {
        // Contents and time are taken before any damage, as each way starts from the whole file
        // and the file is put back after each.
        const QByteArray whole = readFile(file);
        const QDateTime modified = QFileInfo(file).lastModified();
        // An empty file would come out of all three ways unchanged, and the check would prove
        // nothing.
        ASSERT_FALSE(whole.isEmpty()) << file.toStdString();
        const QString name = shownAs.isEmpty() ? QFileInfo(file).fileName() : shownAs;
        for (const auto& [way, damage] : ways) {
            SCOPED_TRACE(file.toStdString() + ", " + way);
            const QByteArray damaged = damage(whole);
            writeFile(file, damaged);
            EXPECT_NE(synchronise(), 0) << reports();
            const bool named = std::ranges::any_of(sink->log, [&](const LogRecord& record) {
                return record.type == kLogWrn && (record.text + record.text2).contains(name)
                       && !record.text2.isEmpty();
            });
            EXPECT_TRUE(named) << warnings();
            EXPECT_EQ(phoneDump(), phoneBefore);
            // Compared with the damaged bytes, not the whole ones: a run that repaired or replaced
            // the file fails here too.
            EXPECT_EQ(readFile(file), damaged) << "the damaged file was written";
            // Put back as a copy would be, with its time: a store may tell a change by it.
            writeFile(file, whole);
            // Writing gave the file a new time, so the old one is set afterwards. setFileTime()
            // needs an open file, and ReadWrite opens it without cutting its contents.
            QFile put(file);
            ASSERT_TRUE(put.open(QIODevice::ReadWrite)
                        && put.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(storeDump(), storeBefore);
}

} // namespace support
