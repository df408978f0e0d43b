// Days of past years whose summer time the zone's rules of today place otherwise, carried from a
// phone into Outlook by whole runs: the profile holds each day at the moment in UTC at which
// Outlook's own user, typing the same file into Outlook's windows, would have it held.

#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

namespace outlooktest {
namespace {

using namespace support;

/// A PC's zone, a day that its clock is held at and days in the calendar window around it, on
/// which that year's rules and today's give the zone's clock the same or another offset: where
/// the zone changes its clock, one of summer time by both, one between that year's change of the
/// clock and the one that today's rules give, one of winter time by both.
struct PastYearClock
{
    const char* zone;
    const char* today;
    QStringList days;
};

std::ostream& operator<<(std::ostream& out, const PastYearClock& clock)
{
    return out << clock.zone << " " << clock.today;
}

const PastYearClock kClocks[] = {
    // New York's summer time of 2006 ended on 29 October, where today's rules end it on 5
    // November.
    {"America/New_York",
     "2006-10-25 12:00:00",
     {u"2006-10-26"_qs, u"2006-11-01"_qs, u"2006-11-10"_qs}},
    // Sydney's of 2007 ended on 25 March, where today's rules end it on 1 April.
    {"Australia/Sydney",
     "2007-03-20 12:00:00",
     {u"2007-03-21"_qs, u"2007-03-28"_qs, u"2007-04-10"_qs}},
    // Moscow kept +4 all year in 2012, an hour more than today's rules give, so that its days
    // began an hour earlier in UTC than those rules reckon.
    {"Europe/Moscow", "2012-06-10 12:00:00", {u"2012-06-15"_qs, u"2012-07-01"_qs}},
};

/// Sydney kept no summer time in 1961, where today's rules keep it in February; a card holds such
/// a day, where the phone's calendar holds none before 1980.
const QString kBirthdayOfAPastYear = u"1961-02-28"_qs;

QByteArray compact(const QDate& date)
{
    return date.toString(u"yyyyMMdd"_qs).toLatin1();
}

/// A card with a birthday and an anniversary on each day.
QByteArray cardsOn(const QStringList& days)
{
    QByteArray cards;
    for (const QString& day : days) {
        const QByteArray date = compact(QDate::fromString(day, Qt::ISODate));
        cards += "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Born " + day.toLatin1() + ";Ada\r\nBDAY:" + date
                 + "\r\nX-ANNIVERSARY:" + date + "\r\nEND:VCARD\r\n";
    }
    return cards;
}

/// An all-day event on each day, and a to-do due on it that starts the day before.
QByteArray entriesOn(const QStringList& days)
{
    QByteArray entries = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel tests//EN\r\n";
    for (const QString& day : days) {
        const QDate date = QDate::fromString(day, Qt::ISODate);
        const QByteArray stamp = "@example.org\r\nDTSTAMP:20000101T000000Z\r\n";
        entries += "BEGIN:VEVENT\r\nUID:event-" + compact(date) + stamp + "SUMMARY:Event "
                   + day.toLatin1() + "\r\nDTSTART;VALUE=DATE:" + compact(date)
                   + "\r\nDTEND;VALUE=DATE:" + compact(date.addDays(1)) + "\r\nEND:VEVENT\r\n";
        entries += "BEGIN:VTODO\r\nUID:todo-" + compact(date) + stamp + "SUMMARY:To-do "
                   + day.toLatin1() + "\r\nDTSTART;VALUE=DATE:" + compact(date.addDays(-1))
                   + "\r\nDUE;VALUE=DATE:" + compact(date) + "\r\nEND:VTODO\r\n";
    }
    return entries + "END:VCALENDAR\r\n";
}

/// Carries the file from a KV-500 into Outlook on the clock of `today`: the profile as the run
/// left it, before its user's edit, as the profile's dump tool wrote it.
QString carriedIntoOutlook(const char* today, const QString& name, const QByteArray& contents)
{
    const QString input = writeFile(scratchPath(name), contents);
    const QString output = scratchPath(name + u"-trip"_qs);
    const Finished trip = runOnTheClockAt(
        QString::fromLatin1(today), QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
        {u"--phone=KV-500"_qs, u"--edit=middle"_qs, u"phone-outlook-phone"_qs, input, output});
    EXPECT_EQ(trip.exitCode, 0) << trip.output.constData() << trip.errors.constData();
    return QDir(output).filePath(u"before.stored"_qs);
}

/// Each day of a card or an entry that the profile holds at another moment in UTC than Outlook's
/// own user, typing the same file, would have it held: "kind day property held typed".
QString daysNotAsTyped(const QString& cards, const QString& entries, const QStringList& stored)
{
    return readWithPython(
        u"import json, re, subprocess, sys\n"
        "readers, cards, entries, *dumps = sys.argv[1:]\n"
        "# The days of a card, and an item's start and end in UTC.\n"
        "APPOINTMENT = '{00062002-0000-0000-C000-000000000046}'\n"
        "COMMON = '{00062008-0000-0000-C000-000000000046}'\n"
        "DAYS = {'3A420040', '3A410040', APPOINTMENT + '#33293/0040',\n"
        "        APPOINTMENT + '#33294/0040', COMMON + '#34070/0040', COMMON + '#34071/0040'}\n"
        "def typed(typist, path):\n"
        "    out = path + '.typed.json'\n"
        "    subprocess.run([sys.executable, readers + '/' + typist, 'outlook', path, out],\n"
        "                   check=True)\n"
        "    return [item['properties'] for item in json.load(open(out))]\n"
        "def named(dump):\n"
        "    names = dump.get('names', {})\n"
        "    for message in dump['messages']:\n"
        "        properties = {}\n"
        "        for tag, value in message['properties'].items():\n"
        "            name = names.get(tag[:4])\n"
        "            properties[name + '/' + tag[4:] if name else tag] = value\n"
        "        yield properties\n"
        "def title(properties):\n"
        "    # Each item names its day, and its kind is its message class.\n"
        "    day = re.search(r'\\d{4}-\\d\\d-\\d\\d', properties.get('0037001F', ''))\n"
        "    return properties.get('001A001F'), day and day.group()\n"
        "held = {title(item): item for path in dumps for item in named(json.load(open(path)))}\n"
        "items = typed('fill.py', cards) + typed('fillcalendar.py', entries)\n"
        "for item in items:\n"
        "    kept = held.get(title(item), {})\n"
        "    days = sorted(DAYS & item.keys() & kept.keys())\n"
        "    if not days:\n"
        "        print(*title(item), 'held without its days')\n"
        "    for key in days:\n"
        "        if kept[key][:19] != item[key][:19]:\n"
        "            print(*title(item), key, kept[key][:19], item[key][:19])\n"_qs,
        QStringList{QStringLiteral(FIDELITY_READERS), cards, entries} + stored);
}

class PastYearsDays : public testing::TestWithParam<PastYearClock>
{
};

/// What the engine writes of a day that the phone gives is what Outlook's own user would have
/// Outlook hold: its midnight in UTC by the zone's rules of that year, for a birthday and an
/// anniversary as for an all-day event and a to-do's start and due.
TEST_P(PastYearsDays, AreHeldAsOutlooksOwnUserTypesThem)
{
    const PastYearClock& clock = GetParam();
    const PcZone zone(clock.zone);
    const QByteArray cards = cardsOn(QStringList{kBirthdayOfAPastYear} + clock.days);
    const QByteArray entries = entriesOn(clock.days);
    const QStringList stored{carriedIntoOutlook(clock.today, u"days.vcf"_qs, cards),
                             carriedIntoOutlook(clock.today, u"days.ics"_qs, entries)};
    ASSERT_FALSE(testing::Test::HasFailure());
    EXPECT_EQ(daysNotAsTyped(writeFile(scratchPath(u"typed.vcf"_qs), cards),
                             writeFile(scratchPath(u"typed.ics"_qs), entries), stored)
                  .toStdString(),
              "");
}

INSTANTIATE_TEST_SUITE_P(NewYorkSydneyAndMoscow, PastYearsDays, testing::ValuesIn(kClocks));

/// Beirut's clock goes from 23:59:59 to 01:00 as its summer time begins, so the days on which it
/// does begin at 01:00: Outlook holds such a day from that moment, for the engine and for its own
/// user alike, and not from 23:00 of the day before. A phone keeps no all-day event on such a day.
TEST(DaysWhoseMidnightTheClockSkips, AreHeldAsOutlooksOwnUserTypesThem)
{
    const PcZone zone("Asia/Beirut");
    const QByteArray cards = cardsOn({u"2027-03-28"_qs, u"2026-03-29"_qs});
    const QStringList stored{carriedIntoOutlook("2027-03-20 12:00:00", u"days.vcf"_qs, cards)};
    ASSERT_FALSE(testing::Test::HasFailure());
    EXPECT_EQ(daysNotAsTyped(writeFile(scratchPath(u"typed.vcf"_qs), cards),
                             writeFile(scratchPath(u"typed.ics"_qs), entriesOn({})), stored)
                  .toStdString(),
              "");
}

} // namespace
} // namespace outlooktest
