#include "orgtext.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/zoneclock.h"

#include <array>
#include <vector>

namespace org50 {

using namespace organizer;

namespace {

constexpr int kDateDigits = 8;
constexpr int kDateTimeLength = 15;

/// Each character counts as its code minus that of "0".
int digitsAt(const QString& text, int from, int count)
{
    int value = 0;
    for (int index = from; index < from + count; ++index)
        value = value * 10 + (text[index].unicode() - u'0');
    return value;
}

bool allDigits(const QString& text, int from, int count)
{
    for (int index = from; index < from + count; ++index) {
        // Only the digits 0 to 9: another script's digits would count far beyond nine.
        if (index >= text.size() || text[index] < u'0' || text[index] > u'9')
            return false;
    }
    return true;
}

/// A moment in UTC at its time on the PC's clock, which is all that the Organizer keeps: the
/// clock of the moment's year, whose summer time may have ended on another day than today's
/// rules end it.
std::optional<OrgDate> onThePcClock(const QString& text)
{
    syncmodel::CDateTime utc;
    syncmodel::ParseIsoDateTimeAsIs(&text, utc);
    const syncmodel::CDateTime local = syncmodel::LocalOnSystemClock(utc);
    if (!local.IsValid())
        return std::nullopt;
    return DateTimeToOrgDate(local);
}

} // namespace

QString FormatOrgDate(const OrgDate& date, bool dateOnly)
{
    if (isEmptyDate(date))
        return {};
    if (dateOnly)
        return QString::asprintf("%04d%02d%02dT000000", date.year, date.month, date.day);
    return QString::asprintf("%04d%02d%02dT%02d%02d%02d", date.year, date.month, date.day,
                             date.hour, date.minute, date.second);
}

OrgTimesText FormatAppointmentTimes(const OrgDate& start, const OrgDate& end)
{
    OrgTimesText texts{FormatOrgDate(start), FormatOrgDate(end)};
    if (isEmptyDate(start) || isEmptyDate(end))
        return texts;
    using syncmodel::CDateTime;
    const CDateTime startShown = OrgDateToDateTime(start);
    const CDateTime endShown = OrgDateToDateTime(end);
    // Another engine reads a time on the clock alone as its first moment.
    const CDateTime startMoment = syncmodel::UtcOnSystemClock(startShown);
    const CDateTime endMoment = syncmodel::UtcOnSystemClock(endShown);
    if (endMoment < startMoment) {
        // No appointment ends before it starts.
        const CDateTime secondEnd = syncmodel::SecondPassOnSystemClock(endShown);
        if (secondEnd.IsValid() && secondEnd >= startMoment)
            texts.end = syncmodel::FormatExchangeDateTime(endShown, secondEnd, true);
        return texts;
    }
    const CDateTime secondStart = syncmodel::SecondPassOnSystemClock(startShown);
    const std::int64_t lengthShown = endShown.SecondsSince(startShown);
    if (secondStart.IsValid() && endMoment.SecondsSince(startMoment) != lengthShown
        && endMoment.SecondsSince(secondStart) == lengthShown)
        texts.start = syncmodel::FormatExchangeDateTime(startShown, secondStart, true);
    return texts;
}

std::optional<OrgDate> ParseOrgDate(const QString& text)
{
    if (text.isEmpty())
        return emptyOrgDate();
    if (!allDigits(text, 0, kDateDigits))
        return std::nullopt;
    OrgDate date{std::uint16_t(digitsAt(text, 0, 4)),
                 std::uint8_t(digitsAt(text, 4, 2)),
                 std::uint8_t(digitsAt(text, 6, 2)),
                 0,
                 0,
                 0,
                 0};
    if (text.size() >= kDateTimeLength && text[kDateDigits] == u'T'
        && allDigits(text, kDateDigits + 1, 6)) {
        if (text.size() > kDateTimeLength && text[kDateTimeLength] == u'Z')
            return onThePcClock(text);
        date.hour = std::uint8_t(digitsAt(text, 9, 2));
        date.minute = std::uint8_t(digitsAt(text, 11, 2));
        date.second = std::uint8_t(digitsAt(text, 13, 2));
    }
    return date;
}

syncmodel::CDateTime OrgDateToDateTime(const OrgDate& date)
{
    if (isEmptyDate(date))
        return {};
    return syncmodel::CDateTime(date.year, date.month, date.day, date.hour, date.minute,
                                date.second);
}

OrgDate DateTimeToOrgDate(const syncmodel::CDateTime& time)
{
    if (!time.IsValid())
        return emptyOrgDate();
    return {std::uint16_t(time.GetYear()),
            std::uint8_t(time.GetMonth()),
            std::uint8_t(time.GetDay()),
            std::uint8_t(time.GetHour()),
            std::uint8_t(time.GetMinute()),
            std::uint8_t(time.GetSecond()),
            0};
}

QString FormatUniqueId(const OrgUniqueId& id, bool notesMode)
{
    return QString::asprintf("%010u%010u", id.first, notesMode ? 0u : id.second);
}

OrgUniqueId ParseUniqueId(const QString& text)
{
    return {text.mid(0, 10).toUInt(), text.mid(10, 10).toUInt()};
}

QString JoinTitleAndDescription(const QString& title, const QString& description)
{
    if (description.isEmpty())
        return title;
    return title + (title.isEmpty() ? QString() : u" "_qs) + u'[' + description + u']';
}

namespace {

/// The "[" that balances the "]" at `close`, scanning back; −1 when the brackets between do not
/// balance.
qsizetype balancingOpen(const QString& text, qsizetype close)
{
    int depth = 0;
    for (qsizetype at = close; at >= 0; --at) {
        if (text[at] == u']')
            ++depth;
        else if (text[at] == u'[' && --depth == 0)
            return at;
    }
    return -1;
}

/// The first "[" before `end` that no "]" closes before `end`; −1 when every one is closed.
qsizetype firstUnclosedOpen(const QString& text, qsizetype end)
{
    std::vector<qsizetype> opens;
    for (qsizetype at = 0; at < end; ++at) {
        if (text[at] == u'[')
            opens.push_back(at);
        else if (text[at] == u']' && !opens.empty())
            opens.pop_back();
    }
    return opens.empty() ? -1 : opens.front();
}

/// Where the description of a joined text opens. The description runs to the last "]", and the
/// brackets inside it, balanced or not, belong to it: so the "[" is the one that balances that
/// "]", unless a "[" before it stays open, which then began the description; when they cannot
/// balance, the first "[".
qsizetype descriptionOpen(const QString& text, qsizetype close)
{
    const qsizetype balancing = balancingOpen(text, close);
    if (balancing < 0)
        return text.indexOf(u'[');
    const qsizetype unclosed = firstUnclosedOpen(text, balancing);
    return unclosed >= 0 ? unclosed : balancing;
}

} // namespace

void SplitTitleAndDescription(const QString& text, QString& title, QString& description)
{
    const qsizetype close = text.lastIndexOf(u']');
    const qsizetype open = close < 0 ? -1 : descriptionOpen(text, close);
    if (open < 0 || open > close) {
        title = text;
        description.clear();
        return;
    }
    title = open <= 1 ? QString() : text.left(open - 1);
    description = text.mid(open + 1, close - open - 1);
}

std::uint32_t PackAnniversaryDate(int month, int day, bool repeats, int year)
{
    return (std::uint32_t(month) << 28) | ((std::uint32_t(day) & 0xFF) << 20)
           | (repeats ? 0u : 0x10000u) | (std::uint32_t(year) & 0xFFFF);
}

std::int16_t ZodiacSign(int month, int day)
{
    // Per month: the first day of the next sign, the sign before it.
    struct Border
    {
        int firstDay;
        std::int16_t sign;
    };
    static constexpr std::array<Border, 12> kBorders{{
        {21, 9},
        {20, 10},
        {21, 11},
        {21, 0},
        {22, 1},
        {22, 2},
        {24, 3},
        {24, 4},
        {24, 5},
        {24, 6},
        {23, 7},
        {22, 8},
    }};
    if (month < 1 || month > 12)
        return 0;
    const Border& border = kBorders[std::size_t(month - 1)];
    return day < border.firstDay ? border.sign : std::int16_t((border.sign + 1) % 12);
}

} // namespace org50
