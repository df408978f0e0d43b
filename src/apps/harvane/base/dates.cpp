// Day and month names and short dates in the launcher's own language, which need not be the
// system's. Sources that read alike in English have comments of their own, so that each
// translates apart.

#include "harvane/base/util.h"

#include <QLocale>

#include <array>

namespace harvane {

namespace {

struct Name
{
    const char* source;
    const char* comment;
};

constexpr std::array<Name, 7> kDayLetters = {{
    QT_TRANSLATE_NOOP3("QellUtil", "M", "Monday. 1 Letter"),
    QT_TRANSLATE_NOOP3("QellUtil", "T", "Tuesday. 1 Letter"),
    QT_TRANSLATE_NOOP3("QellUtil", "W", "Wednesday. 1 Letter"),
    QT_TRANSLATE_NOOP3("QellUtil", "T", "Thursday. 1 Letter"),
    QT_TRANSLATE_NOOP3("QellUtil", "F", "Friday. 1 Letter"),
    QT_TRANSLATE_NOOP3("QellUtil", "S", "Saturday. 1 Letter"),
    QT_TRANSLATE_NOOP3("QellUtil", "S", "Sunday. 1 Letter"),
}};

constexpr std::array<Name, 7> kShortDays = {{
    QT_TRANSLATE_NOOP3("QellUtil", "Mon", "Monday. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Tue", "Tuesday. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Wed", "Wednesday. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Thu", "Thursday. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Fri", "Friday. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Sat", "Saturday. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Sun", "Sunday. Short name (3 letters)"),
}};

constexpr std::array<Name, 7> kLongDays = {{
    QT_TRANSLATE_NOOP3("QellUtil", "Monday", "Monday. Full day name"),
    QT_TRANSLATE_NOOP3("QellUtil", "Tuesday", "Tuesday. Full day name"),
    QT_TRANSLATE_NOOP3("QellUtil", "Wednesday", "Wednesday. Full day name"),
    QT_TRANSLATE_NOOP3("QellUtil", "Thursday", "Thursday. Full day name"),
    QT_TRANSLATE_NOOP3("QellUtil", "Friday", "Friday. Full day name"),
    QT_TRANSLATE_NOOP3("QellUtil", "Saturday", "Saturday. Full day name"),
    QT_TRANSLATE_NOOP3("QellUtil", "Sunday", "Sunday. Full day name"),
}};

constexpr std::array<Name, 12> kShortMonths = {{
    QT_TRANSLATE_NOOP3("QellUtil", "Jan", "January. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Feb", "February. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Mar", "March. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Apr", "April. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "May", "May. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Jun", "June. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Jul", "July. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Aug", "August. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Sep", "September. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Oct", "October. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Nov", "November. Short name (3 letters)"),
    QT_TRANSLATE_NOOP3("QellUtil", "Dec", "December. Short name (3 letters)"),
}};

constexpr std::array<Name, 12> kLongMonths = {{
    QT_TRANSLATE_NOOP3("QellUtil", "January", "January. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "February", "February. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "March", "March. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "April", "April. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "May", "May. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "June", "June. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "July", "July. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "August", "August. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "September", "September. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "October", "October. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "November", "November. Full month name"),
    QT_TRANSLATE_NOOP3("QellUtil", "December", "December. Full month name"),
}};

/// The name numbered `number` from 1, or an empty text outside the table.
template<std::size_t Size>
QString translated(const std::array<Name, Size>& names, int number)
{
    if (number < 1 || number > int(Size))
        return {};
    const Name& name = names[number - 1];
    return QellUtil::tr(name.source, name.comment);
}

/// The system's short date format, as it was when the program started.
const QString& systemDateFormat()
{
    static const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format;
}

} // namespace

QString QellUtil::dayLetter(int day)
{
    return translated(kDayLetters, day);
}

QString QellUtil::shortDayName(int day)
{
    return translated(kShortDays, day);
}

QString QellUtil::longDayName(int day)
{
    return translated(kLongDays, day);
}

QString QellUtil::shortMonthName(int month)
{
    return translated(kShortMonths, month);
}

QString QellUtil::longMonthName(int month)
{
    return translated(kLongMonths, month);
}

QString QellUtil::formatDate(const QString& shortDay, const QString& shortMonth, const QString& day,
                             const QString& year)
{
    return tr("%1 %2 %3 %4",
              "%1 is the short day name, %2 is the short month name, %3 is the day in month and "
              "%4 is the year number. Just put %1,%2,%3 and %4 in the right order for each "
              "language")
        .arg(shortDay)
        .arg(shortMonth)
        .arg(day)
        .arg(year);
}

bool QellUtil::isDayBeforeMonth()
{
    return isDayBeforeMonth(systemDateFormat());
}

bool QellUtil::isDayBeforeMonth(const QString& dateFormat)
{
    const qsizetype day = dateFormat.indexOf(u'd', 0, Qt::CaseInsensitive);
    const qsizetype month = dateFormat.indexOf(u'm', 0, Qt::CaseInsensitive);
    return day < month;
}

} // namespace harvane
