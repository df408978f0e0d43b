// A phone that takes no UTC writes its entries' times on its own clock, beside its zone's TZ and a
// DAYLIGHT line for each year that they reach, the start's year first. python3's zoneinfo, given
// the phone's zone, reads every time as the moment that the phone holds and finds each DAYLIGHT
// line's changes of clock and names; a day entry's days stand as they are, without zone lines. The
// phone reads what it wrote back as the same entries.

#include "support/files.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

/// In UTC: a meeting in summer and one in winter, one in each hour around the change of clocks,
/// a daily series from December into the next year with an exception and an alarm the day before,
/// and a day entry.
constexpr char kEntries[] = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
                            "BEGIN:VEVENT\r\nSUMMARY:January\r\nDTSTART:20270115T080000Z\r\n"
                            "DTEND:20270115T090000Z\r\nAALARM:20270115T075000Z;;;\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nSUMMARY:July\r\nDTSTART:20270715T080000Z\r\n"
                            "DTEND:20270715T090000Z\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nSUMMARY:Before the change\r\n"
                            "DTSTART:20270314T050000Z\r\nDTEND:20270314T060000Z\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nSUMMARY:After the change\r\n"
                            "DTSTART:20270328T020000Z\r\nDTEND:20270328T030000Z\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nSUMMARY:Late in April\r\n"
                            "DTSTART:20270403T170000Z\r\nDTEND:20270403T180000Z\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nSUMMARY:Into the new year\r\n"
                            "DTSTART:20271230T120000Z\r\nDTEND:20271230T130000Z\r\n"
                            "AALARM:20271229T120000Z;;;\r\nRRULE:D1 20280103T120000Z\r\n"
                            "EXDATE:20280101T120000Z\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:EVENT\r\nSUMMARY:Holiday\r\n"
                            "DTSTART:20270407T000000\r\nDTEND:20270408T000000\r\nEND:VEVENT\r\n"
                            "END:VCALENDAR\r\n";

/// Each entry of the export as a row of moments in UTC, its times read in the phone's zone; the
/// days of a day entry as they stand. "zone" is "ok", or what is wrong with its zone lines.
constexpr char16_t kRead[] = uR"(
import datetime, json, sys, zoneinfo

UTC = datetime.timezone.utc
zone = zoneinfo.ZoneInfo(sys.argv[2])

def local(text):
    return datetime.datetime.strptime(text, '%Y%m%dT%H%M%S').replace(tzinfo=zone)

def moment(text):
    if text.endswith('Z'):
        return 'not on the phone clock: ' + text
    return local(text).astimezone(UTC).strftime('%Y-%m-%dT%H:%M:%SZ')

def offset(delta):
    minutes = int(delta.total_seconds() // 60)
    sign = '-' if minutes < 0 else '+'
    hours, rest = divmod(abs(minutes), 60)
    return sign + '%02d' % hours + (':%02d' % rest if rest else '')

def changes(year):
    """The year's changes of clock: (moment, offset after, in daylight time, name after)."""
    found = []
    at = datetime.datetime(year, 1, 1, tzinfo=UTC)
    step = datetime.timedelta(minutes=15)
    while at.year == year:
        before, after = at.astimezone(zone), (at + step).astimezone(zone)
        if before.utcoffset() != after.utcoffset():
            found.append(((at + step).strftime('%Y%m%dT%H%M%SZ'), after.utcoffset(),
                          bool(after.dst()), after.tzname()))
        at += step
    return found

def daylight_line(year):
    found = changes(year)
    on = [c for c in found if c[2]]
    off = [c for c in found if not c[2]]
    if not on or not off:
        return None
    return 'TRUE;%s;%s;%s;%s;%s' % (offset(on[0][1]), on[0][0], off[0][0], off[0][3], on[0][3])

def check_zone(lines, years):
    standard = datetime.datetime(years[0], 1, 1, tzinfo=UTC).astimezone(zone)
    expected = ['TZ:' + offset(standard.utcoffset() - standard.dst())]
    daylight = [daylight_line(year) for year in years]
    expected += ['DAYLIGHT:' + line for line in daylight if line] or ['DAYLIGHT:FALSE']
    return 'ok' if lines == expected else 'got %s, expected %s' % (lines, expected)

rows = []
for block in open(sys.argv[1]).read().split('BEGIN:VCALENDAR')[1:]:
    lines = [line for line in block.splitlines() if line]
    value = {line.split(':', 1)[0]: line.split(':', 1)[1] for line in lines}
    zone_lines = [line for line in lines if line.startswith(('TZ:', 'DAYLIGHT:'))]
    if value.get('X-VELOAGENDAENTRYTYPE') == 'EVENT':
        rows.append({'subject': value['SUMMARY'], 'start': value['DTSTART'],
                     'end': value['DTEND'], 'zone': 'ok' if not zone_lines else str(zone_lines)})
        continue
    times = [value['DTSTART'], value['DTEND']]
    row = {'subject': value['SUMMARY'], 'start': moment(value['DTSTART']),
           'end': moment(value['DTEND'])}
    if 'AALARM' in value:
        row['alarm'] = moment(value['AALARM'].split(';')[0])
        times.append(value['AALARM'].split(';')[0])
    if 'RRULE' in value:
        row['until'] = moment(value['RRULE'].split(' ')[-1])
        times.append(value['RRULE'].split(' ')[-1])
    if 'EXDATE' in value:
        row['exceptions'] = [moment(text) for text in value['EXDATE'].split(';')]
        times += value['EXDATE'].split(';')
    first = int(value['DTSTART'][:4])
    spanned = sorted({int(text[:4]) for text in times})
    row['zone'] = check_zone(zone_lines, [first] + [year for year in spanned if year != first])
    rows.append(row)
print(json.dumps(rows))
)";

/// The day of a day entry's record as the dump gives it, in the form that the phone writes it.
QString dayText(const QJsonValue& value)
{
    return value.toString().left(10).remove(u'-') + u"T000000"_qs;
}

/// The phone's dump as the rows that kRead gives for what it holds.
QJsonArray heldRows(const QJsonArray& calendar)
{
    QJsonArray rows;
    for (const QJsonValue entry : calendar) {
        QJsonObject row{{u"subject"_qs, entry[u"subject"_qs]}, {u"zone"_qs, u"ok"_qs}};
        if (entry[u"subject"_qs].toString() == u"Holiday") {
            row[u"start"_qs] = dayText(entry[u"start"_qs]);
            row[u"end"_qs] = dayText(entry[u"end"_qs]);
            rows.append(row);
            continue;
        }
        row[u"start"_qs] = entry[u"start"_qs];
        row[u"end"_qs] = entry[u"end"_qs];
        if (!entry[u"alarm"_qs].isNull())
            row[u"alarm"_qs] = entry[u"alarm"_qs];
        if (entry[u"recurrence"_qs][u"type"_qs].toInt() != 0)
            row[u"until"_qs] = entry[u"recurrence"_qs][u"end"_qs];
        if (!entry[u"exceptions"_qs].toArray().isEmpty())
            row[u"exceptions"_qs] = entry[u"exceptions"_qs];
        rows.append(row);
    }
    return rows;
}

/// One row a line, sorted.
std::string sortedRows(const QJsonArray& rows)
{
    QStringList texts;
    for (const QJsonValue row : rows)
        texts << QString::fromUtf8(QJsonDocument(row.toObject()).toJson(QJsonDocument::Compact));
    texts.sort();
    return texts.join(u'\n').toStdString();
}

class PhoneClock : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PhoneClock, APhoneWithoutUtcWritesItsOwnTimesBesideTheLinesOfItsZone)
{
    const support::PcZone zone(GetParam());
    const support::VirtualPhone device;
    device.importData(u"vcs"_qs, kEntries);
    device.set({u"syncml"_qs, u"utc"_qs, u"off"_qs});
    const QByteArray exported = device.run(u"export"_qs, {u"Calendar"_qs});
    const QString file = support::writeFile(u"local.vcs"_qs, exported);
    const QString read =
        support::readWithPython(QString::fromUtf16(kRead), {file, QString::fromUtf8(GetParam())});
    const QJsonArray held = device.dump(u"calendar"_qs);
    EXPECT_EQ(sortedRows(QJsonDocument::fromJson(read.toUtf8()).array()),
              sortedRows(heldRows(held)))
        << exported.toStdString();

    // What it wrote, it reads back as the same entries.
    const support::VirtualPhone again;
    again.importData(u"vcs"_qs, exported);
    EXPECT_EQ(sortedRows(heldRows(again.dump(u"calendar"_qs))), sortedRows(heldRows(held)));
}

INSTANTIATE_TEST_SUITE_P(PhoneZones, PhoneClock,
                         ::testing::Values("Australia/Sydney", "Europe/Berlin", "America/New_York",
                                           "America/St_Johns", "Asia/Kolkata", "UTC"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

} // namespace
