// Whole synchronisations of a SyncML phone's series with the Organizer, which keeps single
// appointments: the series arrives as its occurrences, a change of one of them on the PC stays
// there with a warning, and the phone's series is never rewritten.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/orgsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"

#include "platform/componentfactory.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/permissions.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace platform;

namespace {

constexpr std::int16_t kSyncML12 = 0x12;
constexpr std::uint16_t kOrganizerTypes = 11;
constexpr int kTitleField = 8;
const QString kKeptOnThePc = u"A change of one occurrence kept on the PC"_qs;

class OrganizerRunTest : public synchtest::SynchTest
{
protected:
    void SetUp() override
    {
        m_zone.emplace("Europe/Berlin");
        SynchTest::SetUp();
        m_phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
        m_file = support::scratchPath(u"Diary.or6"_qs);
        ASSERT_EQ(support::run(u"vorganizer"_qs, {u"create"_qs, m_file}).exitCode, 0);
        writeOrganizerProfile();
    }

    void TearDown() override { m_zone.reset(); }

    /// The phone's calendar with the Organizer's appointments, a month ahead as a new
    /// partnership has it.
    void writeOrganizerProfile()
    {
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kAppointments, 1);
            setup.SetApplicationKey(0, syncmodel::kAppointments, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kAppointments, u"ORG50"_qs);
            setup.SetExpandRepeatMask(kOrganizerTypes);
            setup.SetDeleteThreshold(30000);
            setup.SetStartTime(syncmodel::kAppointments, 1, syncmodel::kWindowWeeks);
            setup.SetEndTime(syncmodel::kAppointments, 1, syncmodel::kWindowMonths);
        });
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(m_profile, 0), 0);
        syncmodel::COrgSetup organizer;
        organizer.Reset();
        organizer.SetFilename(m_file);
        organizer.SetSection(syncmodel::kAppointments, u"Calendar"_qs);
        organizer.SetModified();
        ASSERT_GE(organizer.Save(synch->ReadSetup(std::int16_t(SetupStream::Application1))), 0);
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                syncml.SetServerLocURI(u"Harvane"_qs);
                syncml.GetServerStores()->SetServerDataStore(syncmodel::kCalendarStore,
                                                             u"Calendar"_qs, 0x1);
                auto& client = syncml.editBlock().clientDataStore[syncmodel::kCalendarStore];
                const QString database = u"./Calendar"_qs;
                std::fill(std::begin(client.clientDatabase), std::end(client.clientDatabase),
                          u'\0');
                std::copy(database.utf16(), database.utf16() + database.size(),
                          client.clientDatabase);
                client.dataType = 0x1;
            }));
    }

    /// One task; `onLog` sees each record of its log as it is made.
    std::vector<std::int64_t> run(std::function<void(const support::LogRecord&)> onLog = {})
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), kSyncML12, false);
        m_sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        m_sink->onLog = std::move(onLog);
        return smlservertest::runTask(m_profile, transport, m_sink.get()).inOrder;
    }

    QJsonObject organizerDump() const
    {
        const support::Finished dump = support::run(u"vorganizer"_qs, {u"dump"_qs, m_file});
        EXPECT_EQ(dump.exitCode, 0) << dump.errors.constData();
        return QJsonDocument::fromJson(dump.output).object();
    }

    /// The title and first time of each appointment, in the file's order.
    QStringList appointments() const
    {
        QStringList found;
        for (const QJsonValue section : organizerDump()[u"sections"_qs].toArray()) {
            if (section[u"name"_qs].toString() != u"Calendar")
                continue;
            for (const QJsonValue record : section[u"records"_qs].toArray()) {
                const QJsonObject fields = record[u"fields"_qs].toObject();
                found << fields[QString::number(kTitleField)][u"text"_qs].toString() + u' '
                             + fields[u"6"_qs][u"date"_qs].toString().left(10);
            }
        }
        found.sort();
        return found;
    }

    /// The user changes, or deletes when `edit` gives false, the appointment on that day in the
    /// Organizer.
    void editOnThePc(const QString& day, const std::function<bool(QJsonObject& fields)>& edit)
    {
        QJsonObject dump = organizerDump();
        QJsonArray sections = dump[u"sections"_qs].toArray();
        for (qsizetype index = 0; index < sections.size(); ++index) {
            QJsonObject section = sections[index].toObject();
            QJsonArray records;
            for (const QJsonValue value : section[u"records"_qs].toArray()) {
                QJsonObject record = value.toObject();
                QJsonObject fields = record[u"fields"_qs].toObject();
                if (fields[u"6"_qs][u"date"_qs].toString().startsWith(day)) {
                    if (!edit(fields))
                        continue;
                    record[u"fields"_qs] = fields;
                }
                records.append(record);
            }
            section[u"records"_qs] = records;
            sections[index] = section;
        }
        dump[u"sections"_qs] = sections;
        QFile::remove(m_file + u".journal"_qs);
        support::writeFile(m_file, QJsonDocument(dump).toJson());
    }

    void retitleOnThePc(const QString& day, const QString& title)
    {
        editOnThePc(day, [&](QJsonObject& fields) {
            QJsonObject titleField = fields[QString::number(kTitleField)].toObject();
            titleField[u"text"_qs] = title;
            fields[QString::number(kTitleField)] = titleField;
            return true;
        });
    }

    void deleteOnThePc(const QString& day)
    {
        editOnThePc(day, [](QJsonObject&) { return false; });
    }

    int warnings(const QString& title) const
    {
        return int(std::count_if(m_sink->log.begin(), m_sink->log.end(),
                                 [&](const auto& record) { return record.title == title; }));
    }

    support::VirtualPhone m_phone;
    QString m_file;
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
    std::optional<support::PcZone> m_zone;
};

/// The day on which the test began, read once: a test that runs past midnight finds its entries
/// on the days that it made them.
QDate today()
{
    static const QDate day = QDate::currentDate();
    return day;
}

/// A day from today as a vCalendar date.
QString dayFromToday(int days)
{
    return today().addDays(days).toString(u"yyyyMMdd"_qs);
}

/// A day from today in the ISO form of the Organizer's dump.
QString isoDay(int days)
{
    return today().addDays(days).toString(Qt::ISODate);
}

TEST_F(OrganizerRunTest, AFileThatCannotBeSavedAtCloseFailsTheRunAndTheNextDoublesNothing)
{
    // Titles in scripts that the file cannot hold come back from it otherwise than they went.
    QString events = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"_qs;
    const QStringList titles = {u"Встреча"_qs, u"会議"_qs, u"Dentist"_qs, u"Συνάντηση"_qs};
    for (int index = 0; index < titles.size(); ++index) {
        const QString day = dayFromToday(index + 2);
        events += u"BEGIN:VEVENT\r\nSUMMARY;CHARSET=UTF-8:"_qs + titles[index] + u"\r\nDTSTART:"_qs
                  + day + u"T080000Z\r\nDTEND:"_qs + day + u"T083000Z\r\nEND:VEVENT\r\n"_qs;
    }
    m_phone.importData(u"vcs"_qs, (events + u"END:VCALENDAR\r\n"_qs).toUtf8());
    const QJsonArray phoneBefore = m_phone.dump(u"calendar"_qs);
    ASSERT_EQ(phoneBefore.size(), titles.size());
    {
        support::Immutable held(m_file);
        ASSERT_TRUE(held.made());
        const std::vector<std::int64_t> failed = run();
        EXPECT_TRUE(std::ranges::any_of(failed, [](std::int64_t result) { return result != 0; }));
    }
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(appointments().size(), titles.size()) << appointments().join(u", "_qs).toStdString();
    EXPECT_EQ(m_phone.dump(u"calendar"_qs).size(), titles.size());
    const QStringList after = appointments();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(appointments(), after);
    EXPECT_EQ(m_phone.dump(u"calendar"_qs).size(), titles.size());
}

class OrganizerSeriesRunTest : public OrganizerRunTest
{
protected:
    /// A daily series of four stand-ups from the day after tomorrow, on the phone, and the first
    /// run that takes it to the Organizer as its occurrences.
    void SetUp() override
    {
        OrganizerRunTest::SetUp();
        const QString first = dayFromToday(2);
        m_phone.importData(u"vcs"_qs,
                           (u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                            "SUMMARY:Standup\r\nDTSTART:"_qs
                            + first + u"T080000Z\r\nDTEND:"_qs + first
                            + u"T083000Z\r\nRRULE:D1 #4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs)
                               .toUtf8());
        m_series = m_phone.dump(u"calendar"_qs);
        ASSERT_EQ(m_series.size(), 1);
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        for (int day = 2; day < 6; ++day)
            m_days << u"Standup "_qs + isoDay(day);
        ASSERT_EQ(appointments(), m_days);
        EXPECT_EQ(warnings(u"A calendar entry was written only in part"_qs), 0);
    }

    /// Later runs with nothing changed keep both sides as they are, write nothing and name
    /// nothing: the change was named in the run that found it.
    void expectLaterRunsKeep(const QStringList& days)
    {
        for (int later = 0; later < 2; ++later) {
            EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
            EXPECT_EQ(warnings(kKeptOnThePc), 0) << "run " << later + 3;
            EXPECT_EQ(m_phone.dump(u"calendar"_qs), m_series) << "the phone keeps its series whole";
            EXPECT_EQ(appointments(), days) << "run " << later + 3;
        }
    }

    /// The phone's user renames the series; answers the Organizer's days as the change gives
    /// them.
    QStringList renameOnThePhone(const QString& title)
    {
        const QString first = dayFromToday(2);
        const QString path = support::scratchPath(u"edit.vcs"_qs);
        support::writeFile(path,
                           (u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:"_qs + title
                            + u"\r\nDTSTART:"_qs + first + u"T080000Z\r\nDTEND:"_qs + first
                            + u"T083000Z\r\nRRULE:D1 #4\r\nEND:VEVENT\r\n"
                              u"END:VCALENDAR\r\n"_qs)
                               .toUtf8());
        m_phone.run(u"edit"_qs, {m_series.at(0)[u"uid"_qs].toString(), path});
        QStringList days;
        for (int day = 2; day < 6; ++day)
            days << title + u' ' + isoDay(day);
        return days;
    }

    QJsonArray m_series;
    QStringList m_days;
};

TEST_F(OrganizerSeriesRunTest, AChangeOfOneOccurrenceOnThePcStaysThereInLaterRuns)
{
    retitleOnThePc(isoDay(3), u"Standup with guests"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"calendar"_qs), m_series);
    EXPECT_EQ(warnings(kKeptOnThePc), 1);
    m_days[1] = u"Standup with guests "_qs + isoDay(3);
    m_days.sort();
    EXPECT_EQ(appointments(), m_days);

    expectLaterRunsKeep(m_days);

    // A new change of the same occurrence is named in the run that finds it, and then no more.
    retitleOnThePc(isoDay(3), u"Standup with more guests"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(warnings(kKeptOnThePc), 1);
    m_days.replaceInStrings(u"with guests"_qs, u"with more guests"_qs);
    m_days.sort();
    expectLaterRunsKeep(m_days);

    // A change of the series on the phone reaches each of its occurrences, the changed one too.
    const QStringList renamed = renameOnThePhone(u"Daily standup"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(appointments(), renamed);
    EXPECT_EQ(warnings(kKeptOnThePc), 0);
}

TEST_F(OrganizerSeriesRunTest, AnOccurrenceDeletedOnThePcStaysDeletedInLaterRuns)
{
    deleteOnThePc(isoDay(4));
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"calendar"_qs), m_series);
    EXPECT_EQ(warnings(kKeptOnThePc), 1);
    const auto kept = std::ranges::find(m_sink->log, kKeptOnThePc, &support::LogRecord::title);
    ASSERT_NE(kept, m_sink->log.end());
    EXPECT_TRUE(kept->text.contains(dayFromToday(4))) << "the warning names the day";
    m_days.removeAll(u"Standup "_qs + isoDay(4));
    EXPECT_EQ(appointments(), m_days);

    expectLaterRunsKeep(m_days);

    // A change of the series on the phone gives the PC every occurrence again, once each.
    const QStringList renamed = renameOnThePhone(u"Daily standup"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(appointments(), renamed);
}

/// Appointments of the phone with a place, which the Organizer does not keep, from tomorrow on.
QByteArray appointmentsWithPlaces(int count)
{
    QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
    for (int n = 0; n < count; ++n) {
        const QString start =
            dayFromToday(1 + n % 20) + u"T%1"_qs.arg(7 + n / 20, 2, 10, QChar(u'0'));
        calendar += (u"BEGIN:VEVENT\r\nSUMMARY:Meeting %1\r\nLOCATION:Room %1, second floor\r\n"
                     "DTSTART:%2\r\nDTEND:%3\r\nEND:VEVENT\r\n"_qs)
                        .arg(n)
                        .arg(start + u"0000Z"_qs, start + u"3000Z"_qs)
                        .toUtf8();
    }
    return calendar + "END:VCALENDAR\r\n";
}

TEST_F(OrganizerRunTest, TheRunAfterOneWhoseWritesWereNotKeptNamesNoEntryForAFieldTheOrganizerLacks)
{
    m_phone.importData(u"vcs"_qs, appointmentsWithPlaces(40));
    // The profile may not be changed from the first appointment written on: the run ends
    // without keeping what it wrote, so the next one is slow.
    std::unique_ptr<support::Immutable> held;
    const std::vector<std::int64_t> failed = run([&](const support::LogRecord& record) {
        if (record.type == kLogAdd && !held)
            held = std::make_unique<support::Immutable>(m_profile);
    });
    ASSERT_TRUE(held && held->made());
    held.reset();
    ASSERT_FALSE(failed.empty());
    EXPECT_NE(failed.front(), 0);
    ASSERT_EQ(appointments().size(), 40);

    for (int later = 0; later < 2; ++later) {
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(warnings(u"Different on both sides"_qs), 0) << "run " << later + 2;
        EXPECT_EQ(appointments().size(), 40);
        EXPECT_EQ(m_phone.dump(u"calendar"_qs).size(), 40);
    }
}

} // namespace
