// The phone's own meetings, calls and reminders, each changed by the PC's user in the files where
// the store's application keeps it, between two two-way runs of a partnership of a SyncML phone
// with each PC calendar store: the phone gets each back of the kind that it gave it wherever the
// entry can still be one, though no store keeps the phone's kinds and the entry's shape alone
// fits another: a meeting that lasts no time stays a meeting, a call given a length a call, and a
// reminder whose description becomes a number a reminder; one that can no longer be of its kind, a
// reminder given a length or a call whose number becomes words, is a meeting. A run after them
// writes neither side.

#include "roundtrip.h"

#include "pcedit.h"

#include "phonetransport.h"

#include "phone/api/calendar.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using slowrun::PcCalendar;

/// An entry of the phone's, as its user made it, the PC's user's change of it, and what the phone
/// holds of it after the run that follows.
struct Case
{
    const char* title;
    /// The phone's mark of its kind.
    const char* kind;
    /// Its lines beside its summary and times, which start and end at one moment.
    const char* lines;
    /// The change as edit.py makes it: its kind and its text or number.
    const char* edit;
    const char* value;
    /// The phone's entry type after the run, its length in minutes and its description.
    std::uint32_t type;
    int minutes;
    const char* description;
};

const Case kCases[] = {
    {"Stand-up", "APPOINTMENT", "", "description", "Bring the slides", phone::kEntryMeeting, 0,
     "Bring the slides"},
    {"Ring the garage", "CALL", "DESCRIPTION:+44 20 7946 0018\r\n", "length", "30",
     phone::kEntryCall, 30, "+44 20 7946 0018"},
    {"Call the dentist", "REMINDER", "AALARM:%1;;;\r\n", "description", "+44 20 7946 0123",
     phone::kEntryReminder, 0, "+44 20 7946 0123"},
    {"Renew the passport", "REMINDER", "", "length", "60", phone::kEntryMeeting, 60, ""},
    {"Ring Grandma", "CALL", "DESCRIPTION:0049 30 1234567\r\n", "description",
     "Ask about the party", phone::kEntryMeeting, 0, "Ask about the party"},
};

QString utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

/// The case's start: a day of its own from three days after today on, at 09:00 UTC, within the
/// calendar window of a new partnership.
QDateTime startOf(int index)
{
    return QDateTime(QDate::currentDate().addDays(3 + index), QTime(9, 0), Qt::UTC);
}

/// "title: type, minutes, description" of an entry of the phone's own dump.
QString phoneLine(const QJsonObject& entry)
{
    const QDateTime start = QDateTime::fromString(entry[u"start"_qs].toString(), Qt::ISODate);
    const QDateTime end = QDateTime::fromString(entry[u"end"_qs].toString(), Qt::ISODate);
    return u"%1: type %2, %3 minutes, %4"_qs.arg(entry[u"subject"_qs].toString())
        .arg(entry[u"type"_qs].toInt())
        .arg(start.secsTo(end) / 60)
        .arg(entry[u"description"_qs].toString());
}

QString expectedLine(const Case& entry)
{
    return u"%1: type %2, %3 minutes, %4"_qs.arg(QString::fromUtf8(entry.title))
        .arg(entry.type)
        .arg(entry.minutes)
        .arg(QString::fromUtf8(entry.description));
}

class PhonesEntryKind : public testing::TestWithParam<PcCalendar>
{
protected:
    void SetUp() override
    {
        QByteArray events;
        int index = 0;
        for (const Case& entry : kCases) {
            const QString at = utcText(startOf(index++));
            events += "BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:" + QByteArray(entry.kind)
                      + "\r\nSUMMARY:" + entry.title + "\r\nDTSTART:" + at.toLatin1()
                      + "\r\nDTEND:" + at.toLatin1() + "\r\n"
                      + QString::fromUtf8(entry.lines).replace(u"%1"_qs, at).toUtf8()
                      + "END:VEVENT\r\n";
        }
        m_link.m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n" + events
                                                 + "END:VCALENDAR\r\n");
        ASSERT_TRUE(m_link.connectPhone());
        m_pc.makeEmpty();
        const roundtrip::RunReport first = roundtrip::synchroniseWith(m_link, m_pc, m_settings);
        ASSERT_TRUE(first.succeeded) << first.text.toStdString();
    }

    void run()
    {
        const roundtrip::RunReport report = roundtrip::synchronise(m_link, m_settings);
        ASSERT_TRUE(report.succeeded) << report.text.toStdString();
    }

    /// The phone's entries, one line each, sorted.
    QString phoneLines() const
    {
        QStringList lines;
        for (const QJsonValue entry : m_link.m_phone.dump(u"calendar"_qs))
            lines << phoneLine(entry.toObject());
        lines.sort();
        return lines.join(u'\n');
    }

    QString pcDump() const
    {
        const QString file = support::scratchPath(u"pc.ics"_qs);
        const QString failure = m_pc.dump(file);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return QString::fromUtf8(support::readFile(file));
    }

    PhoneLink m_link{u"KV-500"_qs};
    roundtrip::PcStore m_pc{GetParam().store, roundtrip::Content::Calendar, 1};
    QString m_settings;
};

TEST_P(PhonesEntryKind, StaysWhereTheEntryThatThePcsUserChangedCanStillBeOfIt)
{
    QStringList expected;
    for (const Case& entry : kCases) {
        slowrun::editAsThePcsUser({QString::fromUtf8(GetParam().editor), m_pc.calendarEntries(),
                                   QString::fromUtf8(entry.title), QString::fromUtf8(entry.edit),
                                   QString::fromUtf8(entry.value)});
        expected << expectedLine(entry);
    }
    expected.sort();
    run();
    EXPECT_EQ(phoneLines().toStdString(), expected.join(u'\n').toStdString());

    const QString pc = pcDump();
    const QJsonArray phone = m_link.m_phone.dump(u"calendar"_qs);
    run();
    EXPECT_EQ(pcDump(), pc) << "a run with nothing changed changed the PC";
    EXPECT_EQ(m_link.m_phone.dump(u"calendar"_qs), phone)
        << "a run with nothing changed changed the phone";
}

INSTANTIATE_TEST_SUITE_P(Stores, PhonesEntryKind, testing::ValuesIn(slowrun::kPcCalendars),
                         slowrun::nameOf);

} // namespace
