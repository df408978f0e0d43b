#include "sync/duzezudaruzi/server/mail/maildate.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"

#include <QDate>
#include <QLocale>

#include <iterator>

namespace duzezudaruzi {

namespace {

constexpr const char16_t* kDayNames[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr const char16_t* kMonthNames[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

QString zoneOfBias(int bias)
{
    if (bias == 0)
        return u" +0000"_qs;
    const int minutes = std::abs(bias);
    return (bias > 0 ? u" -"_qs : u" +"_qs)
           + u"%1%2"_qs.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

/// Hours to add to a time of a named North American zone to reach UTC; 0 when the text is none
/// of them.
int namedZoneHours(const QString& zone)
{
    if (zone.size() < 2 || (zone.at(1) != u'D' && zone.at(1) != u'S'))
        return 0;
    const bool daylight = zone.at(1) == u'D';
    switch (zone.at(0).unicode()) {
    case u'E':
        return daylight ? 4 : 5;
    case u'C':
        return daylight ? 5 : 6;
    case u'M':
        return daylight ? 6 : 7;
    case u'P':
        return daylight ? 7 : 8;
    default:
        return 0;
    }
}

enum class ZoneKind { Local, Offset, Utc };

struct Zone
{
    ZoneKind kind = ZoneKind::Local;
    /// Minutes to add to the time to reach UTC.
    int toUtcMinutes = 0;
};

bool isDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

Zone readZone(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (text.size() == 5 && (text.at(0) == u'+' || text.at(0) == u'-')
        && isDigits(QStringView(text).mid(1))) {
        const int minutes = text.mid(1, 2).toInt() * 60 + text.mid(3, 2).toInt();
        if (text.at(0) == u'-' && minutes == 0)
            return {};
        return {ZoneKind::Offset, text.at(0) == u'+' ? -minutes : minutes};
    }
    if (const int hours = namedZoneHours(text))
        return {ZoneKind::Offset, hours * 60};
    return {ZoneKind::Utc, 0};
}

/// Day first, English month names: "1 Jun 2010 10:00:00", with or without seconds. The names are
/// those that mail writes, "Sep" among them, which are the C locale's: a country's English may
/// shorten a month otherwise, as Britain's "Sept".
syncmodel::CDateTime readDayFirst(const QString& text)
{
    const QLocale english = QLocale::c();
    const QString simplified = text.simplified();
    for (const QString& format :
         {u"d MMM yyyy HH:mm:ss"_qs, u"d MMM yyyy H:mm:ss"_qs, u"d MMM yyyy HH:mm"_qs,
          u"d MMMM yyyy HH:mm:ss"_qs, u"d MMM yy HH:mm:ss"_qs}) {
        const QDateTime read = english.toDateTime(simplified, format);
        if (read.isValid()) {
            const QDate date = read.date();
            const QTime time = read.time();
            return syncmodel::CDateTime(date.year(), date.month(), date.day(), time.hour(),
                                        time.minute(), time.second());
        }
    }
    return syncmodel::CDateTime::Invalid();
}

} // namespace

QString FormatMailDate(const QString& recordDate)
{
    syncmodel::CDateTime local;
    syncmodel::ParseIsoDateTime(&recordDate, local);
    if (!local.IsValid() || recordDate.size() < 15)
        return {};
    const int bias = syncmodel::GetBiasAt(local);
    return u"%1, %2 %3 %4 %5:%6:%7"_qs.arg(QString::fromUtf16(kDayNames[local.GetDayOfWeek()]))
               .arg(local.GetDay(), 2, 10, QChar(u'0'))
               .arg(QString::fromUtf16(kMonthNames[local.GetMonth() - 1]))
               .arg(local.GetYear(), 4, 10, QChar(u'0'))
               .arg(local.GetHour(), 2, 10, QChar(u'0'))
               .arg(local.GetMinute(), 2, 10, QChar(u'0'))
               .arg(local.GetSecond(), 2, 10, QChar(u'0'))
           + zoneOfBias(bias);
}

QString ParseMailDate(const QString& headerValue)
{
    QString rest = headerValue;
    const qsizetype comma = rest.indexOf(u',');
    if (comma >= 0)
        rest = rest.mid(comma + 1).trimmed();
    const qsizetype lastColon = rest.lastIndexOf(u':');
    if (lastColon < 0)
        return {};
    const qsizetype timeEnd = std::min(lastColon + 3, rest.size());
    syncmodel::CDateTime time = readDayFirst(rest.left(timeEnd));
    if (!time.IsValid())
        return {};
    const Zone zone = readZone(rest.mid(timeEnd).trimmed().toUpper());
    if (zone.kind != ZoneKind::Local) {
        const syncmodel::CDateTime utc = time.AddMinutes(zone.toUtcMinutes);
        time = utc.AddMinutes(-syncmodel::GetBiasAt(utc));
    }
    return time.IsValid() ? time.Format() : QString();
}

} // namespace duzezudaruzi
