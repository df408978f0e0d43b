#include "platform/regional.h"

#include "platform/registry.h"

#include <QLocale>
#include <QRegularExpression>

namespace platform::regional {
namespace {

QString stored(const char* name, const QString& fallback)
{
    const QString text = Registry::user().value("Control Panel\\International", name).toString();
    return text.isEmpty() ? fallback : text;
}

std::optional<int> storedNumber(const char* name, int highest)
{
    bool isNumber = false;
    const int number = stored(name, {}).toInt(&isNumber);
    return isNumber && number >= 0 && number <= highest ? std::optional(number) : std::nullopt;
}

QString firstSeparatorIn(const QString& format, const QString& fallback)
{
    static const QRegularExpression separator("[./:-]");
    const QString found = separator.match(format).captured();
    return found.isEmpty() ? fallback : found;
}

/// The C locale's short date has a month name, where every other has numbers.
QString localeShortDateFormat()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QStringLiteral("dd/MM/yyyy");

    // Two digits do not tell a birthday's century.
    static const QRegularExpression year("y+");
    return locale.dateFormat(QLocale::ShortFormat).replace(year, "yyyy");
}

} // namespace

QString listSeparator()
{
    return stored("sList", QLocale().decimalPoint() == ',' ? ";" : ",");
}

QString dateSeparator()
{
    return stored("sDate", firstSeparatorIn(shortDateFormat(), "/"));
}

QString timeSeparator()
{
    return stored("sTime", firstSeparatorIn(longTimeFormat(), ":"));
}

QString shortDateFormat()
{
    return stored("sShortDate", localeShortDateFormat());
}

QString longDateFormat()
{
    return stored("sLongDate", QLocale().dateFormat(QLocale::LongFormat));
}

QString shortTimeFormat()
{
    static const QRegularExpression seconds("[.:]s+");
    return stored("sShortTime", longTimeFormat().remove(seconds));
}

QString longTimeFormat()
{
    static const QRegularExpression zone(R"(^t+\s*|\s*[(\[]?t+[)\]]?$)");
    return stored("sTimeFormat", QLocale().timeFormat(QLocale::LongFormat).remove(zone));
}

bool uses24HourClock()
{
    return storedNumber("iTime", 1).value_or(!longTimeFormat().contains("ap", Qt::CaseInsensitive));
}

Qt::DayOfWeek firstDayOfWeek()
{
    const auto daysAfterMonday = storedNumber("iFirstDayOfWeek", Qt::Sunday - Qt::Monday);
    return daysAfterMonday ? Qt::DayOfWeek(Qt::Monday + *daysAfterMonday)
                           : QLocale().firstDayOfWeek();
}

int firstWeekOfYear()
{
    return storedNumber("iFirstWeekOfYear", 2).value_or(0);
}

} // namespace platform::regional
