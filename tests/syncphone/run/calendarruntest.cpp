// Whole synchronisations of appointments through Synch.Control with the virtual phone's SyncML
// client: the PC's entries reach the phone, the phone's reach the PC, each store is read back by
// its own tool and an independent reader, and the next run writes nothing.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncmodel/setup/synchsetup.h"

#include "support/clockchanges.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

/// The phone's kind of an appointment goes to the PC side with it, so that the partnership's
/// record of the entry keeps it; a PC calendar leaves it out, this test's store keeps every line.
const QString kAppointmentMark = u"X-VELOAGENDAENTRYTYPE:APPOINTMENT"_qs;

struct Dialect
{
    std::int16_t version;
    bool wbxml;
    const char* name;
};

class CalendarRunTest : public synchtest::SynchTest, public ::testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        m_zone.emplace("Europe/Berlin");
        SynchTest::SetUp();
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam().wbxml ? u"wbxml"_qs : u"xml"_qs});
        writeCalendarProfile();
    }

    void TearDown() override { m_zone.reset(); }

    void writeCalendarProfile()
    {
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kAppointments, 1);
            setup.SetApplicationKey(0, syncmodel::kAppointments, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kAppointments, u"MEMB"_qs);
            setup.SetPrefChar(1, syncmodel::kAppointments, 65001);
        });
        smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
            syncml.SetServerLocURI(u"Harvane"_qs);
            // The calendar's own record, where the server keeps the anchors that let the next
            // run be two-way.
            syncml.GetServerStores()->SetServerDataStore(syncmodel::kCalendarStore, u"Calendar"_qs,
                                                         0x1);
            auto& client = syncml.editBlock().clientDataStore[syncmodel::kCalendarStore];
            const QString database = u"./Calendar"_qs;
            std::fill(std::begin(client.clientDatabase), std::end(client.clientDatabase), u'\0');
            std::copy(database.utf16(), database.utf16() + database.size(), client.clientDatabase);
            client.dataType = 0x1;
        });
    }

    /// Runs the task; `logged` gets the texts of its log, `received` the messages of the phone.
    std::vector<std::int64_t> run(QByteArrayList* sent = nullptr, QStringList* logged = nullptr,
                                  QByteArrayList* received = nullptr)
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults results =
            smlservertest::runTask(m_profile, transport, sink.get());
        if (sent)
            *sent = transport.sent();
        if (received)
            *received = transport.received();
        for (const support::LogRecord& record : sink->log) {
            if (logged)
                *logged << record.title + u' ' + record.text + u' ' + record.text2;
        }
        return results.inOrder;
    }

    QJsonArray phoneCalendar() const { return m_phone.dump(u"calendar"_qs); }

    /// The PC forgets the anchor of the phone's calendar, so that the next run starts afresh.
    void loseTheCalendarAnchor()
    {
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                auto& anchor =
                    syncml.editBlock().clientDataStore[syncmodel::kCalendarStore].clientAnchor;
                std::fill(std::begin(anchor), std::end(anchor), u'\0');
            }));
    }

    /// The entries of the phone's calendar by subject: start, end, alarm, exceptions and the
    /// repeat's type and weekdays.
    QMap<QString, QStringList> phoneEntries() const
    {
        QMap<QString, QStringList> entries;
        for (const QJsonValue& value : phoneCalendar()) {
            const QJsonObject entry = value.toObject();
            QStringList exceptions;
            for (const QJsonValue& exception : entry.value(u"exceptions"_qs).toArray())
                exceptions << exception.toString();
            const QJsonObject repeat = entry.value(u"recurrence"_qs).toObject();
            entries[entry.value(u"subject"_qs).toString()] = {
                entry.value(u"start"_qs).toString(), entry.value(u"end"_qs).toString(),
                entry.value(u"alarm"_qs).toString(), exceptions.join(u','),
                QString::number(repeat.value(u"type"_qs).toInt()) + u'/'
                    + QString::number(repeat.value(u"weekdays"_qs).toInt())};
        }
        return entries;
    }

    /// The vCalendar documents of the messages that the PC sent.
    static QByteArrayList calendarItems(const QByteArrayList& messages)
    {
        QByteArrayList items;
        for (const QByteArray& message : messages) {
            for (qsizetype from = message.indexOf("BEGIN:VCALENDAR"); from >= 0;
                 from = message.indexOf("BEGIN:VCALENDAR", from + 1)) {
                const QByteArray end = "END:VCALENDAR";
                const qsizetype to = message.indexOf(end, from);
                if (to > from)
                    items << message.mid(from, to + end.size() - from);
            }
        }
        return items;
    }

    /// A weekly meeting that the PC keeps in New York's zone, with a day left out and an end:
    /// the phone gets every moment of it in the form it takes, UTC or New York's time beside New
    /// York's TZ and DAYLIGHT, the left-out day and the end as much as the start, so that it
    /// leaves out that occurrence and keeps the last; and the next run writes nothing.
    void expectASeriesInNewYorkWhole(bool utc)
    {
        m_phone.set({u"syncml"_qs, u"utc"_qs, utc ? u"on"_qs : u"off"_qs});
        // 15:00 in Berlin, the PC's time, is 09:00 in New York.
        engine(u"MEMB"_qs).store[u"m1"_qs] = {
            u"SUMMARY:New York"_qs,
            u"TZ:-05"_qs,
            u"DAYLIGHT:TRUE;-04;20090308T070000Z;20091101T060000Z;;"_qs,
            u"DTSTART:20090105T150000"_qs,
            u"DTEND:20090105T160000"_qs,
            u"RRULE:W1 MO 20090126T000000"_qs,
            u"EXDATE:20090112T000000"_qs};
        QByteArrayList sent;
        EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
        const QByteArray item = calendarItems(sent).value(0);
        EXPECT_TRUE(
            item.contains(utc ? "\nEXDATE:20090112T140000Z\r\n" : "\nEXDATE:20090112T090000\r\n"))
            << item.toStdString();
        EXPECT_TRUE(item.contains(utc ? " 20090126T140000Z\r\n" : " 20090126T090000\r\n"))
            << item.toStdString();
        const QJsonArray phone = phoneCalendar();
        ASSERT_EQ(phone.size(), 1);
        EXPECT_EQ(phone[0][u"start"_qs].toString(), u"2009-01-05T14:00:00Z"_qs);
        EXPECT_EQ(phone[0][u"exceptions"_qs].toArray(), QJsonArray{u"2009-01-12T14:00:00Z"_qs});
        EXPECT_EQ(phone[0][u"recurrence"_qs][u"end"_qs].toString(), u"2009-01-26T14:00:00Z"_qs);

        const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
        EXPECT_EQ(phoneCalendar(), phone);
    }

    /// A run after the last carries nothing: the PC's engine writes nothing and the phone's
    /// calendar stays as it is.
    void expectTheNextRunWritesNothing()
    {
        const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
        const QJsonArray phone = phoneCalendar();
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
        EXPECT_EQ(phoneCalendar(), phone);
    }

    /// The PC side's entry of that summary, its lines sorted.
    QStringList pcEntry(const QString& summary)
    {
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store) {
            if (lines.contains(u"SUMMARY:"_qs + summary)) {
                QStringList sorted = lines;
                sorted.sort();
                return sorted;
            }
        }
        return {};
    }

    /// The DAYLIGHT lines of the one vCalendar document that the PC sent.
    static QByteArrayList daylightLines(const QByteArrayList& sent)
    {
        const QByteArrayList items = calendarItems(sent);
        EXPECT_EQ(items.size(), 1);
        QByteArrayList daylight;
        for (const QByteArray& line : items.value(0).split('\n')) {
            if (line.startsWith("DAYLIGHT:"))
                daylight << line.trimmed();
        }
        return daylight;
    }

    /// A meeting of the PC, weekly across the clock changes of several years, for a phone that
    /// takes no UTC: it gets the meeting's local times and the zone of each year in local time,
    /// keeps the moment that the PC meant, and the next run writes nothing.
    void expectLocalTimesOnAPhoneWithoutUtc(const QStringList& meeting, const QString& phoneStart,
                                            const QByteArray& start, const QByteArrayList& daylight)
    {
        m_phone.set({u"syncml"_qs, u"utc"_qs, u"off"_qs});
        engine(u"MEMB"_qs).store = {{u"m1"_qs, meeting}};
        QByteArrayList sent;
        EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(phoneEntries().value(u"Weekly"_qs).value(0), phoneStart);
        ASSERT_EQ(calendarItems(sent).size(), 1);
        EXPECT_TRUE(calendarItems(sent)[0].contains("\nDTSTART:" + start + "\r\n"))
            << calendarItems(sent)[0].toStdString();
        EXPECT_EQ(daylightLines(sent), daylight);

        const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
        const QJsonArray phone = phoneCalendar();
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
        EXPECT_EQ(phoneCalendar(), phone);
        QStringList sorted = meeting;
        sorted.sort();
        EXPECT_EQ(pcEntry(u"Weekly"_qs), sorted);
    }

    /// The codes with which the PC answered the phone's Alerts: 200 lets a run be two-way, 508
    /// makes it slow.
    static QStringList alertAnswers(const QByteArrayList& sent)
    {
        static const QRegularExpression answer(
            uR"(<Cmd>Alert</Cmd>(?:(?!</Status>).)*?<Data>(\d+)</Data>)"_qs);
        QStringList codes;
        const QString xml = QString::fromUtf8(smlservertest::messagesAsXml(sent));
        for (const QRegularExpressionMatch& match : answer.globalMatch(xml))
            codes << match.captured(1);
        return codes;
    }

    /// The summaries of the PC side's entries, sorted.
    QStringList pcSummaries()
    {
        QStringList summaries;
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store) {
            for (const QString& line : lines) {
                if (line.startsWith(u"SUMMARY:"))
                    summaries << line.mid(8);
            }
        }
        summaries.sort();
        return summaries;
    }

    /// The summary and start of each entry that the phone would send, as python3-vobject reads
    /// them.
    QStringList phoneEntriesAsRead() const
    {
        const QString path = support::writeFile(
            QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"phone-calendar.vcs"_qs),
            m_phone.run(u"export"_qs, {u"Calendar"_qs}));
        QStringList read =
            support::readWithPython(QString::fromUtf8(kExportCheck), {path}).split(u'\n');
        read.removeAll(QString());
        read.sort();
        return read;
    }

    /// The user changes the summary of the phone's entry of that summary, on the phone.
    void retitleOnThePhone(const QString& summary, const QString& title)
    {
        editOnThePhone(summary, "SUMMARY:" + title.toUtf8()
                                    + "\r\nDTSTART:20090701T070000Z\r\nDTEND:20090701T080000Z\r\n");
    }

    /// The user gives the phone's entry of that summary these lines of an event, on the phone.
    void editOnThePhone(const QString& summary, const QByteArray& event)
    {
        for (const QJsonValue& value : phoneCalendar()) {
            const QJsonObject entry = value.toObject();
            if (entry.value(u"subject"_qs).toString() != summary)
                continue;
            const QString path = support::writeFile(
                QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"phone-edit.vcs"_qs),
                "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n" + event
                    + "END:VEVENT\r\nEND:VCALENDAR\r\n");
            m_phone.run(u"edit"_qs, {entry.value(u"uid"_qs).toString(), path});
            return;
        }
        ADD_FAILURE() << "no entry " << summary.toStdString() << " on the phone";
    }

    /// A first run over the phone's "Review" and the PC's "Dentist"; then the user chooses a
    /// direction, changes "Dentist" on the PC and "Review" on the phone, and the two runs after
    /// leave these summaries on each side.
    void expectDirectionAfterTheFirstRun(std::uint16_t direction, std::uint16_t conflicts,
                                         const QStringList& pc, const QStringList& phone)
    {
        m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                      "SUMMARY:Review\r\nDTSTART:20090701T070000Z\r\n"
                                      "DTEND:20090701T080000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        engine(u"MEMB"_qs).store = {
            {u"a2"_qs,
             {u"SUMMARY:Dentist"_qs, u"DTSTART:20091215T083000"_qs, u"DTEND:20091215T090000"_qs}}};
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

        writeProfile([&](syncmodel::CSynchSetup& setup) {
            setup.SetAllDataSynchModes(direction);
            setup.SetAllDataConflictModes(conflicts);
        });
        for (auto& [uid, lines] : engine(u"MEMB"_qs).store) {
            const qsizetype at = lines.indexOf(u"SUMMARY:Dentist"_qs);
            if (at >= 0)
                lines[at] = u"SUMMARY:Dentist on the PC"_qs;
        }
        retitleOnThePhone(u"Review"_qs, u"Review on the phone"_qs);
        for (int later = 2; later <= 3; ++later) {
            SCOPED_TRACE(testing::Message() << "run " << later);
            EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
            EXPECT_EQ(pcSummaries(), pc);
            QStringList onThePhone;
            for (const QJsonValue& entry : phoneCalendar())
                onThePhone << entry[u"subject"_qs].toString();
            onThePhone.sort();
            EXPECT_EQ(onThePhone, phone);
        }
    }

    static constexpr auto kExportCheck = R"(
import sys, vobject
for calendar in vobject.readComponents(open(sys.argv[1], 'rb').read().decode('utf-8')):
    for event in calendar.vevent_list:
        print(event.summary.value, event.dtstart.value)
)";

    /// The entries of the zone's lines of `support::kTimesInTheRepeatedHour` on both sides: each
    /// reaches the other at its moments, and the next run writes nothing.
    void expectMomentsInTheRepeatedHour(const char* zone)
    {
        const support::PcZone pcZone(zone);
        std::vector<const support::TimesInTheRepeatedHour*> entries;
        for (const support::TimesInTheRepeatedHour& entry : support::kTimesInTheRepeatedHour) {
            if (QByteArrayView(entry.zone) != QByteArrayView(zone))
                continue;
            entries.push_back(&entry);
            const QString start = QString::fromUtf16(entry.start);
            engine(u"MEMB"_qs).store[u"pc"_qs + start] = {
                u"SUMMARY:PC "_qs + start, u"DTSTART:"_qs + QString::fromUtf16(entry.pcStart),
                u"DTEND:"_qs + QString::fromUtf16(entry.pcEnd)};
            m_phone.importData(
                u"vcs"_qs, u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Phone %1\r\n"
                           u"DTSTART:%1\r\nDTEND:%2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs
                               .arg(start, QString::fromUtf16(entry.end))
                               .toUtf8());
        }
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        const QMap<QString, QStringList> phone = phoneEntries();
        for (const support::TimesInTheRepeatedHour* entry : entries) {
            const QString start = QString::fromUtf16(entry->start);
            EXPECT_EQ(
                phone.value(u"PC "_qs + start).mid(0, 2),
                (QStringList{support::isoMoment(entry->start), support::isoMoment(entry->end)}));
            const QStringList pc = pcEntry(u"Phone "_qs + start);
            EXPECT_TRUE(pc.contains(u"DTSTART:"_qs + QString::fromUtf16(entry->pcStart)))
                << pc.join(u' ').toStdString();
            EXPECT_TRUE(pc.contains(u"DTEND:"_qs + QString::fromUtf16(entry->pcEnd)))
                << pc.join(u' ').toStdString();
        }
        const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
        const QJsonArray written = phoneCalendar();
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
        EXPECT_EQ(phoneCalendar(), written);
    }

    support::VirtualPhone m_phone;
    std::optional<support::PcZone> m_zone;
};

constexpr auto kItemCheck = R"(
import sys, vobject
for path in sys.argv[1:]:
    calendar = vobject.readOne(open(path, 'rb').read().decode('utf-8'))
    event = calendar.vevent
    print(event.summary.value, event.dtstart.value, calendar.tz.value)
)";

TEST_P(CalendarRunTest, ThePcsAppointmentsReachThePhoneInItsTimeAndTheNextRunWritesNothing)
{
    engine(u"MEMB"_qs).store = {
        {u"a1"_qs,
         {u"SUMMARY:Team meeting"_qs, u"DTSTART:20090610T100000"_qs, u"DTEND:20090610T110000"_qs,
          u"RRULE:W1 WE #0"_qs, u"EXDATE:20090617T100000"_qs, u"AALARM:20090610T094500;;;"_qs}},
        {u"a2"_qs,
         {u"SUMMARY:Dentist"_qs, u"DTSTART:20091215T083000"_qs, u"DTEND:20091215T090000"_qs}}};
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));

    // Berlin is two hours ahead of UTC in June, one in December; the phone keeps UTC.
    const QMap<QString, QStringList> expected{
        {u"Team meeting"_qs,
         {u"2009-06-10T08:00:00Z"_qs, u"2009-06-10T09:00:00Z"_qs, u"2009-06-10T07:45:00Z"_qs,
          u"2009-06-17T08:00:00Z"_qs, u"2/4"_qs}},
        {u"Dentist"_qs,
         {u"2009-12-15T07:30:00Z"_qs, u"2009-12-15T08:00:00Z"_qs, QString(), QString(),
          u"0/0"_qs}}};
    EXPECT_EQ(phoneEntries(), expected);

    // An independent reader takes every document that the phone got.
    const QByteArrayList items = calendarItems(sent);
    ASSERT_EQ(items.size(), 2);
    QStringList paths;
    for (int i = 0; i < items.size(); ++i) {
        paths << QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"item%1.vcs"_qs.arg(i));
        QFile file(paths.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(items[i]);
    }
    const support::Finished check = support::runPython(QString::fromUtf8(kItemCheck), paths);
    EXPECT_EQ(check.exitCode, 0) << check.errors.toStdString();
    QStringList read = QString::fromUtf8(check.output).trimmed().split(u'\n');
    read.sort();
    EXPECT_EQ(read, (QStringList{u"Dentist 2009-12-15 07:30:00+00:00 +01"_qs,
                                 u"Team meeting 2009-06-10 08:00:00+00:00 +01"_qs}))
        << check.output.toStdString();

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    const QJsonArray phone = phoneCalendar();
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneCalendar(), phone);
    EXPECT_EQ(pcEntry(u"Dentist"_qs),
              (QStringList{u"DTEND:20091215T090000"_qs, u"DTSTART:20091215T083000"_qs,
                           u"SUMMARY:Dentist"_qs}));
}

TEST_P(CalendarRunTest, AMeetingInTheSouthGetsTheZoneOfEveryYearItSpans)
{
    const support::PcZone sydney("Australia/Sydney");
    // Weekly until 2011, across the clock changes of April and October.
    engine(u"MEMB"_qs).store = {{u"s1"_qs,
                                 {u"SUMMARY:Stand-up"_qs, u"DTSTART:20090105T090000"_qs,
                                  u"DTEND:20090105T093000"_qs, u"RRULE:W1 MO 20110627T000000"_qs}}};
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    // Sydney is eleven hours ahead of UTC in January.
    EXPECT_EQ(phoneEntries().value(u"Stand-up"_qs).value(0), u"2009-01-04T22:00:00Z"_qs);

    // Under SyncML 1.2 every year of the repeat, each daylight time beginning in the October
    // before; below it the start's year alone.
    const QByteArrayList expected =
        GetParam().version == 0x12
            ? QByteArrayList{"DAYLIGHT:TRUE;+11;20081004T160000Z;20090404T160000Z;+10;+11",
                             "DAYLIGHT:TRUE;+11;20091003T160000Z;20100403T160000Z;+10;+11",
                             "DAYLIGHT:TRUE;+11;20101002T160000Z;20110402T160000Z;+10;+11",
                             "DAYLIGHT:TRUE;+11;20111001T160000Z;20120331T160000Z;+10;+11"}
            : QByteArrayList{"DAYLIGHT:TRUE;+11;20091003T160000Z;20090404T160000Z;+10;+11"};
    EXPECT_EQ(daylightLines(sent), expected);
}

TEST_P(CalendarRunTest, APhoneWithoutUtcKeepsTheLocalTimeOfAMeetingInBerlin)
{
    // Under SyncML 1.2 every year of the repeat; below it the start's year alone.
    const QByteArrayList daylight =
        GetParam().version == 0x12
            ? QByteArrayList{"DAYLIGHT:TRUE;+02;20090329T020000;20091025T030000;+01;+02",
                             "DAYLIGHT:TRUE;+02;20100328T020000;20101031T030000;+01;+02",
                             "DAYLIGHT:TRUE;+02;20110327T020000;20111030T030000;+01;+02"}
            : QByteArrayList{"DAYLIGHT:TRUE;+02;20090329T020000;20091025T030000;+01;+02"};
    expectLocalTimesOnAPhoneWithoutUtc({u"SUMMARY:Weekly"_qs, u"DTSTART:20090610T100000"_qs,
                                        u"DTEND:20090610T110000"_qs,
                                        u"RRULE:W1 WE 20110629T000000"_qs},
                                       u"2009-06-10T08:00:00Z"_qs, "20090610T100000", daylight);
}

TEST_P(CalendarRunTest, APhoneWithoutUtcKeepsTheLocalTimeOfAMeetingInSydney)
{
    const support::PcZone sydney("Australia/Sydney");
    const QByteArrayList daylight =
        GetParam().version == 0x12
            ? QByteArrayList{"DAYLIGHT:TRUE;+11;20081005T020000;20090405T030000;+10;+11",
                             "DAYLIGHT:TRUE;+11;20091004T020000;20100404T030000;+10;+11",
                             "DAYLIGHT:TRUE;+11;20101003T020000;20110403T030000;+10;+11",
                             "DAYLIGHT:TRUE;+11;20111002T020000;20120401T030000;+10;+11"}
            : QByteArrayList{"DAYLIGHT:TRUE;+11;20091004T020000;20090405T030000;+10;+11"};
    expectLocalTimesOnAPhoneWithoutUtc({u"SUMMARY:Weekly"_qs, u"DTSTART:20090105T090000"_qs,
                                        u"DTEND:20090105T093000"_qs,
                                        u"RRULE:W1 MO 20110627T000000"_qs},
                                       u"2009-01-04T22:00:00Z"_qs, "20090105T090000", daylight);
}

/// A series that the PC ends on a day reaches the phone with that day's occurrence, on a phone
/// that keeps UTC and on one that keeps local times: the phone ends it at the time of its start,
/// not at the day's midnight, and the next run writes nothing.
TEST_P(CalendarRunTest, APcSeriesEndingOnADayKeepsItsLastOccurrenceOnThePhone)
{
    for (const bool utc : {true, false}) {
        SCOPED_TRACE(utc ? "a phone in UTC" : "a phone in local time");
        m_phone.set({u"syncml"_qs, u"utc"_qs, utc ? u"on"_qs : u"off"_qs});
        const QString title = utc ? u"Course"_qs : u"Course in local time"_qs;
        engine(u"MEMB"_qs).store[title] = {u"SUMMARY:"_qs + title, u"DTSTART:20090701T090000"_qs,
                                           u"DTEND:20090701T100000"_qs,
                                           u"RRULE:D1 20090703T000000"_qs};
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        QJsonObject course;
        for (const QJsonValue entry : phoneCalendar()) {
            if (entry[u"subject"_qs].toString() == title)
                course = entry.toObject();
        }
        EXPECT_EQ(course.value(u"start"_qs).toString(), u"2009-07-01T07:00:00Z"_qs);
        EXPECT_EQ(course.value(u"recurrence"_qs).toObject().value(u"end"_qs).toString(),
                  u"2009-07-03T07:00:00Z"_qs);

        const QJsonArray phone = phoneCalendar();
        const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
        EXPECT_EQ(phoneCalendar(), phone);
    }
}

TEST_P(CalendarRunTest, APcSeriesInAnotherZoneKeepsItsExceptionAndEndOnAPhoneInUtc)
{
    expectASeriesInNewYorkWhole(true);
}

TEST_P(CalendarRunTest, APcSeriesInAnotherZoneKeepsItsMomentsOnAPhoneInLocalTime)
{
    expectASeriesInNewYorkWhole(false);
}

/// A phone that takes no UTC sends its entries' times on its own clock beside its zone's lines:
/// the PC gets the moments that the phone holds, a PC entry of another zone keeps that zone when
/// the phone's user retitles it, and a run afresh then names nothing as held differently and
/// writes nothing.
TEST_P(CalendarRunTest, APhoneInLocalTimeSendsItsOwnTimesAndThePcsEntriesKeepTheirZone)
{
    m_phone.set({u"syncml"_qs, u"utc"_qs, u"off"_qs});
    m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                  "SUMMARY:Review\r\nDTSTART:20090701T070000Z\r\n"
                                  "DTEND:20090701T080000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // 15:00 in Berlin, the PC's time and the phone's, is 09:00 in New York.
    const QStringList newYork = {u"TZ:-05"_qs,
                                 u"DAYLIGHT:TRUE;-04;20090308T070000Z;20091101T060000Z;;"_qs};
    engine(u"MEMB"_qs).store = {
        {u"m1"_qs, newYork
                       + QStringList{u"SUMMARY:New York"_qs, u"DTSTART:20090706T150000"_qs,
                                     u"DTEND:20090706T160000"_qs}}};
    QByteArrayList received;
    EXPECT_EQ(run(nullptr, nullptr, &received), (std::vector<std::int64_t>{0, 0}));
    const QByteArray item = calendarItems(received).value(0);
    for (const QByteArray line :
         {"\nTZ:+01\r\n", "\nDAYLIGHT:TRUE;+02;20090329T010000Z;20091025T010000Z;CET;CEST\r\n",
          "\nDTSTART:20090701T090000\r\n"})
        EXPECT_TRUE(item.contains(line)) << item.toStdString();
    QStringList review = pcEntry(u"Review"_qs);
    EXPECT_TRUE(review.contains(u"DTSTART:20090701T090000"_qs)) << review.join(u'|').toStdString();
    EXPECT_TRUE(review.contains(u"DTEND:20090701T100000"_qs)) << review.join(u'|').toStdString();

    editOnThePhone(u"New York"_qs, "SUMMARY:New York with guests\r\nDTSTART:20090706T130000Z\r\n"
                                   "DTEND:20090706T140000Z\r\n");
    EXPECT_EQ(run(nullptr, nullptr, &received), (std::vector<std::int64_t>{0, 0}));
    EXPECT_TRUE(calendarItems(received).value(0).contains("\nDTSTART:20090706T150000\r\n"))
        << calendarItems(received).value(0).toStdString();
    QStringList expected =
        newYork
        + QStringList{u"SUMMARY:New York with guests"_qs, u"DTSTART:20090706T150000"_qs,
                      u"DTEND:20090706T160000"_qs};
    expected.sort();
    EXPECT_EQ(pcEntry(u"New York with guests"_qs), expected);

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    const QJsonArray phone = phoneCalendar();
    loseTheCalendarAnchor();
    QStringList logged;
    QByteArrayList sent;
    EXPECT_EQ(run(&sent, &logged), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(alertAnswers(sent), QStringList{u"508"_qs}) << "the run starts afresh";
    EXPECT_TRUE(logged.filter(u"differently"_qs).isEmpty())
        << logged.filter(u"differently"_qs).join(u'\n').toStdString();
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneCalendar(), phone);
    EXPECT_EQ(pcEntry(u"New York with guests"_qs), expected);
}

/// A meeting of the PC in Sydney after its clock went forward in October, on a phone that takes
/// no UTC: the zone that the PC keeps as the phone's holds the daylight time that the meeting
/// lies in, which began in the meeting's own year, and a run afresh then names nothing as held
/// differently and writes nothing.
TEST_P(CalendarRunTest, AMeetingInTheSouthsDaylightTimeKeepsItsTimeOnAPhoneInLocalTime)
{
    const support::PcZone sydney("Australia/Sydney");
    m_phone.set({u"syncml"_qs, u"utc"_qs, u"off"_qs});
    const QStringList meeting = {u"SUMMARY:Planning"_qs, u"DTSTART:20091013T090000"_qs,
                                 u"DTEND:20091013T100000"_qs};
    engine(u"MEMB"_qs).store = {{u"p1"_qs, meeting}};
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    // Sydney is eleven hours ahead of UTC from 4 October 2009.
    EXPECT_EQ(phoneEntries().value(u"Planning"_qs).value(0), u"2009-10-12T22:00:00Z"_qs);

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    const QJsonArray phone = phoneCalendar();
    loseTheCalendarAnchor();
    QStringList logged;
    EXPECT_EQ(run(nullptr, &logged), (std::vector<std::int64_t>{0, 0}));
    EXPECT_TRUE(logged.filter(u"differently"_qs).isEmpty())
        << logged.filter(u"differently"_qs).join(u'\n').toStdString();
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneCalendar(), phone);
    QStringList sorted = meeting;
    sorted.sort();
    EXPECT_EQ(pcEntry(u"Planning"_qs), sorted);
}

TEST_P(CalendarRunTest, ThePhonesWeeklyMeetingReachesThePcInItsLocalTime)
{
    m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                  "SUMMARY:Review\r\nDTSTART:20090701T070000Z\r\n"
                                  "DTEND:20090701T080000Z\r\nRRULE:W1 WE #0\r\n"
                                  "EXDATE:20090708T070000Z\r\nAALARM:20090701T065000Z\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    // The exception keeps its day; the repeat's dates are whole days on the PC side.
    EXPECT_EQ(pcEntry(u"Review"_qs),
              (QStringList{u"AALARM:20090701T085000;;;"_qs, u"DTEND:20090701T100000"_qs,
                           u"DTSTART:20090701T090000"_qs, u"EXDATE:20090708T000000"_qs,
                           u"RRULE:W1 WE #0"_qs, u"SUMMARY:Review"_qs, kAppointmentMark}));

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    const QJsonArray phone = phoneCalendar();
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneCalendar(), phone);
}

/// On the mornings that the clock changes, an alarm before the change rings on the phone at the
/// moment that the PC holds, and the phone's own reaches the PC at the moment that it rings.
TEST_P(CalendarRunTest, AnAlarmBeforeAChangeOfTheClockKeepsItsMomentBothWays)
{
    for (const char* zone : {"Europe/Berlin", "Australia/Sydney"}) {
        SCOPED_TRACE(zone);
        const support::PcZone pcZone(zone);
        auto& store = engine(u"MEMB"_qs).store;
        std::vector<const support::AlarmAcrossAChange*> changes;
        for (const support::AlarmAcrossAChange& change : support::kAlarmsAcrossAChange) {
            if (QByteArrayView(change.zone) != QByteArrayView(zone))
                continue;
            changes.push_back(&change);
            const QString start = QString::fromUtf16(change.start);
            store[u"pc"_qs + start] = {
                u"SUMMARY:PC "_qs + start, u"DTSTART:"_qs + start, u"DTEND:"_qs + start,
                u"AALARM:"_qs + QString::fromUtf16(change.alarm) + u";;;"_qs};
            m_phone.importData(
                u"vcs"_qs,
                u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Phone %1\r\n"
                u"DTSTART:%2\r\nDTEND:%2\r\nAALARM:%3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs
                    .arg(start, QString::fromUtf16(change.startsAt),
                         QString::fromUtf16(change.ringsAt))
                    .toUtf8());
        }
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        const QMap<QString, QStringList> phone = phoneEntries();
        for (const support::AlarmAcrossAChange* change : changes) {
            const QString start = QString::fromUtf16(change->start);
            EXPECT_EQ(phone.value(u"PC "_qs + start).value(2), support::isoMoment(change->ringsAt))
                << start.toStdString();
            EXPECT_TRUE(
                pcEntry(u"Phone "_qs + start)
                    .contains(u"AALARM:"_qs + QString::fromUtf16(change->alarm) + u";;;"_qs))
                << pcEntry(u"Phone "_qs + start).join(u' ').toStdString();
        }
    }
}

TEST_P(CalendarRunTest, ATimeInTheHourThatSydneysClockRepeatsKeepsItsMomentBothWays)
{
    expectMomentsInTheRepeatedHour("Australia/Sydney");
}

TEST_P(CalendarRunTest, ATimeInTheHourThatNewYorksClockRepeatsKeepsItsMomentBothWays)
{
    expectMomentsInTheRepeatedHour("America/New_York");
}

TEST_P(CalendarRunTest, AWeeklySeriesKeepsItsDaysWhereUtcHasAnotherDay)
{
    const support::PcZone sydney("Australia/Sydney");
    // Sunday at 14:00 UTC is Monday at 01:00 in Sydney: a phone's document counts the days of the
    // start it writes, in UTC, the PC's record and the phone's own calendar those of Sydney.
    m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                  "SUMMARY:Harbour\r\nDTSTART:20270103T140000Z\r\n"
                                  "DTEND:20270103T150000Z\r\nRRULE:W1 SU #0\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n");
    engine(u"MEMB"_qs).store = {{u"m1"_qs,
                                 {u"SUMMARY:Ferry"_qs, u"DTSTART:20270104T013000"_qs,
                                  u"DTEND:20270104T020000"_qs, u"RRULE:W1 MO #0"_qs}}};
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(pcEntry(u"Harbour"_qs),
              (QStringList{u"DTEND:20270104T020000"_qs, u"DTSTART:20270104T010000"_qs,
                           u"RRULE:W1 MO #0"_qs, u"SUMMARY:Harbour"_qs, kAppointmentMark}));
    const QByteArrayList items = calendarItems(sent);
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].contains("\nDTSTART:20270103T143000Z\r\n")) << items[0].toStdString();
    EXPECT_TRUE(items[0].contains("\nRRULE:W1 SU #0\r\n")) << items[0].toStdString();
    // The phone repeats both on its Mondays, Monday's being the first weekday.
    EXPECT_EQ(phoneEntries().value(u"Harbour"_qs).value(4), u"2/1"_qs);
    EXPECT_EQ(phoneEntries().value(u"Ferry"_qs).value(4), u"2/1"_qs);

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    const QJsonArray phone = phoneCalendar();
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneCalendar(), phone);
    EXPECT_EQ(pcEntry(u"Ferry"_qs),
              (QStringList{u"DTEND:20270104T020000"_qs, u"DTSTART:20270104T013000"_qs,
                           u"RRULE:W1 MO #0"_qs, u"SUMMARY:Ferry"_qs}));
}

/// After the phone's first run, which is slow, the runs are two-way: an edit and a deletion on
/// the PC and then an edit on the phone each reach the other side, and each side keeps one entry.
TEST_P(CalendarRunTest, AfterThePhonesSlowFirstRunEachSidesEditReachesTheOtherInATwoWayRun)
{
    // A deletion goes through without asking.
    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetDeleteThreshold(1000); });
    m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                  "SUMMARY:Review\r\nDTSTART:20090701T070000Z\r\n"
                                  "DTEND:20090701T080000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    engine(u"MEMB"_qs).store = {
        {u"a2"_qs,
         {u"SUMMARY:Dentist"_qs, u"DTSTART:20091215T083000"_qs, u"DTEND:20091215T090000"_qs}}};
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(alertAnswers(sent), QStringList{u"200"_qs});
    EXPECT_EQ(pcSummaries(), (QStringList{u"Dentist"_qs, u"Review"_qs}));
    EXPECT_EQ(phoneEntriesAsRead(), (QStringList{u"Dentist 2009-12-15 07:30:00+00:00"_qs,
                                                 u"Review 2009-07-01 07:00:00+00:00"_qs}));

    // The PC's user moves the phone's entry to another title and deletes the PC's own.
    auto& pc = engine(u"MEMB"_qs).store;
    std::erase_if(pc,
                  [](const auto& entry) { return entry.second.contains(u"SUMMARY:Dentist"_qs); });
    for (auto& [uid, lines] : pc)
        lines.replace(lines.indexOf(u"SUMMARY:Review"_qs), u"SUMMARY:Review with guests"_qs);
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(alertAnswers(sent), QStringList{u"200"_qs}) << "the second run is two-way";
    EXPECT_EQ(pcSummaries(), QStringList{u"Review with guests"_qs});
    EXPECT_EQ(phoneEntriesAsRead(),
              QStringList{u"Review with guests 2009-07-01 07:00:00+00:00"_qs});
    ASSERT_EQ(phoneCalendar().size(), 1);

    // Then the phone's user changes it again.
    retitleOnThePhone(u"Review with guests"_qs, u"Review in room 4"_qs);
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(alertAnswers(sent), QStringList{u"200"_qs});
    EXPECT_EQ(pcSummaries(), QStringList{u"Review in room 4"_qs});
    EXPECT_EQ(phoneEntriesAsRead(), QStringList{u"Review in room 4 2009-07-01 07:00:00+00:00"_qs});
    EXPECT_EQ(pcEntry(u"Review in room 4"_qs),
              (QStringList{u"DTEND:20090701T100000"_qs, u"DTSTART:20090701T090000"_qs,
                           u"SUMMARY:Review in room 4"_qs, kAppointmentMark}));
}

// The directions that the user can choose, as the direction page stores them: after a first
// run each carries only its own side's edit and the other side keeps its own, refreshing the
// phone puts the PC's entry in place of the phone's edit, and nothing is doubled.
constexpr std::uint16_t kFromThePhone = 1;
constexpr std::uint16_t kFromThePc = 2;
constexpr std::uint16_t kReplaceThePhonesData = 0x112;

TEST_P(CalendarRunTest, AfterTheFirstRunOneWayFromThePhoneCarriesOnlyThePhonesEdit)
{
    expectDirectionAfterTheFirstRun(kFromThePhone, 0,
                                    {u"Dentist on the PC"_qs, u"Review on the phone"_qs},
                                    {u"Dentist"_qs, u"Review on the phone"_qs});
}

TEST_P(CalendarRunTest, AfterTheFirstRunOneWayFromThePcCarriesOnlyThePcsEdit)
{
    expectDirectionAfterTheFirstRun(kFromThePc, 1, {u"Dentist on the PC"_qs, u"Review"_qs},
                                    {u"Dentist on the PC"_qs, u"Review on the phone"_qs});
}

TEST_P(CalendarRunTest, AfterTheFirstRunReplacingThePhonesDataLeavesItThePcsEntries)
{
    expectDirectionAfterTheFirstRun(kReplaceThePhonesData, 1,
                                    {u"Dentist on the PC"_qs, u"Review"_qs},
                                    {u"Dentist on the PC"_qs, u"Review"_qs});
}

/// A run that starts afresh, as after a lost anchor, keeps an appointment that the phone's user
/// retitled or moved since the last run as one entry on each side, with the phone's change.
TEST_P(CalendarRunTest, ASlowRunKeepsAnAppointmentRetitledOrMovedOnThePhoneAsOne)
{
    m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                  "SUMMARY:Review\r\nDTSTART:20090701T070000Z\r\n"
                                  "DTEND:20090701T080000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
                                  "SUMMARY:Planning\r\nDTSTART:20090702T070000Z\r\n"
                                  "DTEND:20090702T080000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    retitleOnThePhone(u"Review"_qs, u"Review on the phone"_qs);
    editOnThePhone(u"Planning"_qs,
                   "SUMMARY:Planning\r\nDTSTART:20090703T120000Z\r\nDTEND:20090703T130000Z\r\n");
    loseTheCalendarAnchor();
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(alertAnswers(sent), QStringList{u"508"_qs}) << "the run starts afresh";
    EXPECT_EQ(pcSummaries(), (QStringList{u"Planning"_qs, u"Review on the phone"_qs}));
    EXPECT_EQ(pcEntry(u"Planning"_qs),
              (QStringList{u"DTEND:20090703T150000"_qs, u"DTSTART:20090703T140000"_qs,
                           u"SUMMARY:Planning"_qs, kAppointmentMark}));
    EXPECT_EQ(phoneEntriesAsRead(),
              (QStringList{u"Planning 2009-07-03 12:00:00+00:00"_qs,
                           u"Review on the phone 2009-07-01 07:00:00+00:00"_qs}));
}

/// A run that starts afresh carries the place that the phone's user changed and the description
/// that the user gave an appointment since the last run, which keeps its title and its time.
TEST_P(CalendarRunTest, ASlowRunCarriesThePlaceEditedAndTheDescriptionAddedOnThePhone)
{
    engine(u"MEMB"_qs).store = {{u"a1"_qs,
                                 {u"SUMMARY:Review"_qs, u"LOCATION:Room 1"_qs,
                                  u"DTSTART:20090701T090000"_qs, u"DTEND:20090701T100000"_qs}}};
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    editOnThePhone(u"Review"_qs, "SUMMARY:Review\r\nLOCATION:Room 4\r\n"
                                 "DESCRIPTION:Bring the figures and the plan\r\n"
                                 "DTSTART:20090701T070000Z\r\nDTEND:20090701T080000Z\r\n");
    loseTheCalendarAnchor();
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(alertAnswers(sent), QStringList{u"508"_qs}) << "the run starts afresh";
    EXPECT_EQ(
        pcEntry(u"Review"_qs),
        (QStringList{u"DESCRIPTION:Bring the figures and the plan"_qs, u"DTEND:20090701T100000"_qs,
                     u"DTSTART:20090701T090000"_qs, u"LOCATION:Room 4"_qs, u"SUMMARY:Review"_qs}));
    ASSERT_EQ(phoneCalendar().size(), 1);
    const QJsonObject onThePhone = phoneCalendar().at(0).toObject();
    EXPECT_EQ(onThePhone.value(u"location"_qs).toString(), u"Room 4"_qs);
    EXPECT_EQ(onThePhone.value(u"description"_qs).toString(), u"Bring the figures and the plan"_qs);
}

/// A run that starts afresh carries the end of an appointment that the phone's user moved since
/// the last run, where its title and its start stay.
TEST_P(CalendarRunTest, ASlowRunCarriesTheEndOfAnAppointmentMovedOnThePhone)
{
    engine(u"MEMB"_qs).store = {
        {u"a1"_qs,
         {u"SUMMARY:Review"_qs, u"DTSTART:20090701T090000"_qs, u"DTEND:20090701T100000"_qs}}};
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    editOnThePhone(u"Review"_qs, "SUMMARY:Review\r\nDTSTART:20090701T070000Z\r\n"
                                 "DTEND:20090701T093000Z\r\n");
    loseTheCalendarAnchor();
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(alertAnswers(sent), QStringList{u"508"_qs}) << "the run starts afresh";
    EXPECT_EQ(pcEntry(u"Review"_qs),
              (QStringList{u"DTEND:20090701T113000"_qs, u"DTSTART:20090701T090000"_qs,
                           u"SUMMARY:Review"_qs}));
    EXPECT_EQ(phoneEntries().value(u"Review"_qs).value(1), u"2009-07-01T09:30:00Z"_qs);
}

/// A run that starts afresh carries an alarm or a repeat that the phone's user changed, added or
/// removed since the last run, where the title and the start stay; one that the phone gives back
/// in its own form and zone is no change.
TEST_P(CalendarRunTest, ASlowRunCarriesTheAlarmsAndRepeatsChangedOnThePhone)
{
    struct Case
    {
        QString title;
        QStringList pc;
        QByteArray onThePhone;
        QStringList carried;
    };
    const QByteArray review = "DTSTART:20090701T070000Z\r\nDTEND:20090701T080000Z\r\n";
    const QStringList pcReview = {u"DTEND:20090701T100000"_qs, u"DTSTART:20090701T090000"_qs};
    const std::vector<Case> cases = {
        {u"Alarm moved"_qs,
         {u"AALARM:20090701T085000;;;"_qs},
         review + "AALARM:20090701T063000Z\r\n",
         {u"AALARM:20090701T083000;;;"_qs}},
        {u"Alarm added"_qs,
         {},
         review + "AALARM:20090701T064500Z\r\n",
         {u"AALARM:20090701T084500;;;"_qs}},
        {u"Alarm removed"_qs, {u"AALARM:20090701T085000;;;"_qs}, review, {}},
        {u"Count changed"_qs,
         {u"RRULE:D1 #5"_qs},
         review + "RRULE:D1 #3\r\n",
         {u"RRULE:D1 20090703T000000"_qs}},
        {u"Count kept"_qs, {u"RRULE:D1 #5"_qs}, {}, {u"RRULE:D1 #5"_qs}},
        {u"Exception added"_qs,
         {u"RRULE:W1 WE #0"_qs},
         review + "RRULE:W1 WE #0\r\nEXDATE:20090708T070000Z\r\n",
         {u"EXDATE:20090708T000000"_qs, u"RRULE:W1 WE #0"_qs}},
        {u"Kept"_qs,
         {u"AALARM:20090701T085000;;;"_qs, u"EXDATE:20090715T000000"_qs, u"RRULE:W1 WE #0"_qs},
         {},
         {u"AALARM:20090701T085000;;;"_qs, u"EXDATE:20090715T000000"_qs, u"RRULE:W1 WE #0"_qs}},
    };
    const auto entryOf = [&](const Case& entry, const QStringList& timing) {
        QStringList lines = pcReview + timing;
        lines << u"SUMMARY:"_qs + entry.title;
        lines.sort();
        return lines;
    };
    auto& store = engine(u"MEMB"_qs).store;
    for (const Case& entry : cases)
        store[entry.title] = entryOf(entry, entry.pc);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    for (const Case& entry : cases) {
        if (!entry.onThePhone.isEmpty())
            editOnThePhone(entry.title,
                           "SUMMARY:" + entry.title.toUtf8() + "\r\n" + entry.onThePhone);
    }
    const QMap<QString, QStringList> phone = phoneEntries();
    loseTheCalendarAnchor();
    QByteArrayList sent;
    QStringList logged;
    EXPECT_EQ(run(&sent, &logged), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(alertAnswers(sent), QStringList{u"508"_qs}) << "the run starts afresh";
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.title.toStdString());
        EXPECT_EQ(pcEntry(entry.title), entryOf(entry, entry.carried));
    }
    EXPECT_EQ(phoneEntries(), phone) << "the phone keeps its edits";
    EXPECT_TRUE(calendarItems(sent).isEmpty()) << "nothing goes to the phone";
    EXPECT_TRUE(logged.filter(u"differently"_qs).isEmpty()) << logged.join(u'\n').toStdString();
    EXPECT_EQ(phoneEntriesAsRead().size(), qsizetype(cases.size()));

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneEntries(), phone);
}

/// The phone's user makes an alarm that sounds one that shows the entry, and back: each change
/// of the alarm's kind alone reaches the PC in a two-way run, whose stores keep a display alarm
/// as its DALARM beside the AALARM that they read its time from.
TEST_P(CalendarRunTest, ATwoWayRunCarriesTheKindOfAnAlarmChangedOnThePhone)
{
    const QStringList pcReview = {u"DTEND:20090701T100000"_qs, u"DTSTART:20090701T090000"_qs,
                                  u"SUMMARY:Review"_qs};
    const QByteArray review = "SUMMARY:Review\r\nDTSTART:20090701T070000Z\r\n"
                              "DTEND:20090701T080000Z\r\n";
    const auto withAlarms = [&](const QStringList& alarms) {
        QStringList lines = pcReview + alarms;
        lines.sort();
        return lines;
    };
    engine(u"MEMB"_qs).store = {{u"a1"_qs, withAlarms({u"AALARM:20090701T085000;;;"_qs})}};
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    editOnThePhone(u"Review"_qs, review + "DALARM:20090701T065000Z;;;\r\n");
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(pcEntry(u"Review"_qs),
              withAlarms({u"AALARM:20090701T085000;;;"_qs, u"DALARM:20090701T085000;;;"_qs}))
        << "the alarm shows the entry";
    expectTheNextRunWritesNothing();

    editOnThePhone(u"Review"_qs, review + "AALARM:20090701T065000Z;;;\r\n");
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(pcEntry(u"Review"_qs), withAlarms({u"AALARM:20090701T085000;;;"_qs}))
        << "the alarm sounds again";
    expectTheNextRunWritesNothing();
}

/// An alarm that both sides moved since the last run goes as the conflict setting says in a run
/// that starts afresh: the phone's side wins, then the PC's.
TEST_P(CalendarRunTest, ASlowRunSettlesAnAlarmMovedOnBothSidesByTheConflictSetting)
{
    const QStringList meeting = {u"AALARM:20090701T085000;;;"_qs, u"DTEND:20090701T100000"_qs,
                                 u"DTSTART:20090701T090000"_qs, u"SUMMARY:Review"_qs};
    engine(u"MEMB"_qs).store = {{u"a1"_qs, meeting}};
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    struct Case
    {
        std::uint16_t winner;
        QByteArray onThePhone;
        QString onThePc;
        QString carried;
        QString phonesAlarm;
    };
    for (const Case& round : {Case{0, "AALARM:20090701T063000Z\r\n", u"20090701T084000;;;"_qs,
                                   u"AALARM:20090701T083000;;;"_qs, u"2009-07-01T06:30:00Z"_qs},
                              Case{1, "AALARM:20090701T062000Z\r\n", u"20090701T081000;;;"_qs,
                                   u"AALARM:20090701T081000;;;"_qs, u"2009-07-01T06:10:00Z"_qs}}) {
        SCOPED_TRACE(testing::Message() << "side " << round.winner << " wins");
        writeProfile(
            [&](syncmodel::CSynchSetup& setup) { setup.SetAllDataConflictModes(round.winner); });
        editOnThePhone(u"Review"_qs, "SUMMARY:Review\r\nDTSTART:20090701T070000Z\r\n"
                                     "DTEND:20090701T080000Z\r\n"
                                         + round.onThePhone);
        for (QString& line : engine(u"MEMB"_qs).store[u"a1"_qs]) {
            if (line.startsWith(u"AALARM:"))
                line = u"AALARM:"_qs + round.onThePc;
        }
        loseTheCalendarAnchor();
        QByteArrayList sent;
        EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(alertAnswers(sent), QStringList{u"508"_qs}) << "the run starts afresh";
        EXPECT_TRUE(pcEntry(u"Review"_qs).contains(round.carried))
            << pcEntry(u"Review"_qs).join(u' ').toStdString();
        EXPECT_EQ(phoneEntries().value(u"Review"_qs).value(2), round.phonesAlarm);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, CalendarRunTest,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x11, true, "SyncML11Wbxml"},
                                           Dialect{0x12, false, "SyncML12Xml"},
                                           Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
