// A partnership that an older version kept, whose records of the phone's appointments lack the
// phone's mark of their kind, between each PC calendar store and each phone: its first run after
// the upgrade, of changes only, after the PC lost the phone's anchors or after the user reset the
// partnership, writes neither side, and a run after it neither; after a run that compares both
// sides in full, the phone's own meetings, calls and reminders that the PC's user changes come
// back of their kind, as those of a partnership made since.

#include "roundtrip.h"

#include "olderrecords.h"
#include "pcedit.h"

#include "phonetransport.h"

#include "phone/api/calendar.h"
#include "smlserver/support/profile.h"
#include "virtualphone/content/itemstore.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using slowrun::PcCalendar;

/// An entry of the phone's as its user made it: its kind, its length and its lines beside its
/// summary and times, where "%1" is its start.
struct PhoneEntry
{
    const char* title;
    const char* kind;
    int minutes;
    const char* lines;
};

const PhoneEntry kEntries[] = {
    {"Stand-up", "APPOINTMENT", 0, ""},
    {"Planning", "APPOINTMENT", 60, "LOCATION:Room 4\r\n"},
    {"Ring the garage", "CALL", 0, "DESCRIPTION:+44 20 7946 0018\r\n"},
    {"Call the dentist", "REMINDER", 0, "AALARM:%1;;;\r\n"},
};

/// How the first run after the upgrade goes.
enum class FirstRun {
    /// Of the changes since the last run alone.
    OfChanges,
    /// Comparing every item of both sides, as the PC lost the anchors of a SyncML phone.
    AfterLostAnchors,
    /// Comparing every item of both sides, as the user reset the partnership.
    Afresh,
};

struct Upgrade
{
    PcCalendar calendar;
    const char* model;
    FirstRun run;
};

std::string nameOf(const testing::TestParamInfo<Upgrade>& info)
{
    static const char* const kRuns[] = {"OfChanges", "AfterLostAnchors", "Afresh"};
    const std::string model = info.param.model;
    return std::string(info.param.calendar.name) + '_' + (model == "KV-40" ? "KV40" : "KV500") + '_'
           + kRuns[int(info.param.run)];
}

std::vector<Upgrade> upgrades()
{
    std::vector<Upgrade> all;
    for (const PcCalendar& calendar : slowrun::kPcCalendars) {
        for (const FirstRun run :
             {FirstRun::OfChanges, FirstRun::AfterLostAnchors, FirstRun::Afresh})
            all.push_back({calendar, "KV-500", run});
        // A phone without SyncML keeps no anchors of its own.
        for (const FirstRun run : {FirstRun::OfChanges, FirstRun::Afresh})
            all.push_back({calendar, "KV-40", run});
    }
    return all;
}

/// The upgrades to a SyncML phone's partnership whose first run compares both sides in full.
std::vector<Upgrade> fullUpgrades()
{
    std::vector<Upgrade> full;
    for (const Upgrade& upgrade : upgrades()) {
        if (upgrade.run != FirstRun::OfChanges && QByteArrayView(upgrade.model) == "KV-500")
            full.push_back(upgrade);
    }
    return full;
}

QString utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

/// A day of its own for each entry from three days after today on, within a new partnership's
/// calendar window.
QDateTime startOf(int index)
{
    return QDateTime(QDate::currentDate().addDays(3 + index), QTime(9, 0), Qt::UTC);
}

QByteArray phoneCalendar()
{
    QByteArray events;
    int index = 0;
    for (const PhoneEntry& entry : kEntries) {
        const QDateTime start = startOf(index++);
        const QString at = utcText(start);
        events += "BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:" + QByteArray(entry.kind)
                  + "\r\nSUMMARY:" + entry.title + "\r\nDTSTART:" + at.toLatin1()
                  + "\r\nDTEND:" + utcText(start.addSecs(60 * entry.minutes)).toLatin1() + "\r\n"
                  + QString::fromUtf8(entry.lines).replace(u"%1"_qs, at).toUtf8()
                  + "END:VEVENT\r\n";
    }
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n" + events + "END:VCALENDAR\r\n";
}

/// What each side holds, as its store keeps it, and how far the phone's log of changes runs:
/// a write of either side changes it, also one that writes what was there.
struct Sides
{
    QByteArray pc;
    QJsonArray phone;
    qint64 phoneChanges = 0;

    bool operator==(const Sides&) const = default;
};

class AfterTheUpgrade : public testing::TestWithParam<Upgrade>
{
protected:
    void SetUp() override
    {
        m_link.m_phone.importData(u"vcs"_qs, phoneCalendar());
        ASSERT_TRUE(m_link.connectPhone());
        m_pc.makeEmpty();
        const roundtrip::RunReport first = roundtrip::synchroniseWith(m_link, m_pc, m_settings);
        ASSERT_TRUE(first.succeeded) << first.text.toStdString();
        // A SyncML phone's records hold the mark, one for each entry; the other's none.
        const bool syncml = !roundtrip::synchronisesDirectly(m_link.m_model);
        ASSERT_EQ(slowrun::forgetTheKeptAppointmentKinds(m_settings),
                  syncml ? int(std::size(kEntries)) : 0);
    }

    void runTheFirstRun()
    {
        const FirstRun kind = GetParam().run;
        if (kind == FirstRun::AfterLostAnchors) {
            ASSERT_TRUE(smlservertest::forgetClientAnchors(m_settings, {0, 1, 2, 3}));
        }
        run(kind == FirstRun::Afresh);
    }

    void run(bool afresh = false)
    {
        const roundtrip::RunReport report = roundtrip::synchronise(m_link, m_settings, afresh);
        ASSERT_TRUE(report.succeeded) << report.text.toStdString();
    }

    Sides sides() const
    {
        const QString file = support::scratchPath(u"pc-as-stored"_qs);
        const QString failure = m_pc.dumpAsStored(file);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        virtualphone::ItemStore items(m_link.m_phone.serial());
        return {support::readFile(file), m_link.m_phone.dump(u"calendar"_qs),
                items.lastChangePosition()};
    }

    /// Each entry's summary with the phone's type of it, sorted.
    QString phoneKinds() const
    {
        QStringList lines;
        for (const QJsonValue entry : m_link.m_phone.dump(u"calendar"_qs)) {
            const QJsonObject object = entry.toObject();
            lines << object[u"subject"_qs].toString() + u": "_qs
                         + QString::number(object[u"type"_qs].toInt());
        }
        lines.sort();
        return lines.join(u'\n');
    }

    PhoneLink m_link{QString::fromUtf8(GetParam().model)};
    roundtrip::PcStore m_pc{GetParam().calendar.store, roundtrip::Content::Calendar, 1};
    QString m_settings;
};

TEST_P(AfterTheUpgrade, TheFirstRunAndTheNextWriteNeitherSide)
{
    const Sides before = sides();
    ASSERT_NO_FATAL_FAILURE(runTheFirstRun());
    EXPECT_TRUE(sides() == before) << "the first run after the upgrade wrote a side";
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_TRUE(sides() == before) << "the run after it wrote a side";
}

INSTANTIATE_TEST_SUITE_P(Stores, AfterTheUpgrade, testing::ValuesIn(upgrades()), nameOf);

using AfterAFullRunSinceTheUpgrade = AfterTheUpgrade;

TEST_P(AfterAFullRunSinceTheUpgrade, APcEditKeepsThePhonesKind)
{
    ASSERT_NO_FATAL_FAILURE(runTheFirstRun());
    // By their shapes alone the first would go back a reminder and the second a meeting.
    const QString entries = m_pc.calendarEntries();
    const QString editor = QString::fromUtf8(GetParam().calendar.editor);
    slowrun::editAsThePcsUser(
        {editor, entries, u"Stand-up"_qs, u"description"_qs, u"Bring the slides"_qs});
    slowrun::editAsThePcsUser({editor, entries, u"Ring the garage"_qs, u"length"_qs, u"30"_qs});
    ASSERT_NO_FATAL_FAILURE(run());
    const QString expected = u"Call the dentist: %1\nPlanning: %2\nRing the garage: %3\n"
                             "Stand-up: %2"_qs.arg(phone::kEntryReminder)
                                 .arg(phone::kEntryMeeting)
                                 .arg(phone::kEntryCall);
    EXPECT_EQ(phoneKinds().toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Stores, AfterAFullRunSinceTheUpgrade, testing::ValuesIn(fullUpgrades()),
                         nameOf);

} // namespace
