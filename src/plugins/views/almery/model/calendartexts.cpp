/*
 * Turns dates into display text in two ways: through translated patterns, as in fullDateText, or
 * by filling the user's own date format. The second way runs through composeDate, which
 * localDateText and formatDate call with ready-made names and numbers; dateText merely picks the
 * flags for formatDate. composeDate first offers the parts to spanishDate, and if that declines,
 * it splits the format into tokens, replaces each field and trims separators left at the ends. An
 * empty string stands for a part that is not wanted, so callers choose the fields by what they
 * leave empty. Names come from fixed tables whose entries are translated at each call, so nothing
 * is cached here.
 */
#include "almery/model/calendartexts.h"

#include "almery/model/layout/graphicmodel.h"
#include "corbane/services/systemdatetime.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>

namespace almery {
namespace {

// An English name and the note passed with it to translate(). The note is part of the lookup, so
// changing either text loses the existing translation.
struct NameText
{
    const char* source;
    const char* comment;
};

// clang-format off
constexpr NameText kLongDayNames[] = {
    {"Monday", "Long day name: Monday"},       {"Tuesday", "Long day name: Tuesday"},
    {"Wednesday", "Long day name: Wednesday"}, {"Thursday", "Long day name: Thursday"},
    {"Friday", "Long day name: Friday"},       {"Saturday", "Long day name: Saturday"},
    {"Sunday", "Long day name: Sunday"}};
constexpr NameText kShortDayNames[] = {
    {"Mon", "Short day name: Monday"},   {"Tue", "Short day name: Tuesday"},
    {"Wed", "Short day name: Wednesday"}, {"Thu", "Short day name: Thursday"},
    {"Fri", "Short day name: Friday"},   {"Sat", "Short day name: Saturday"},
    {"Sun", "Short day name: Sunday"}};
// Tuesday and Thursday share "T", Saturday and Sunday share "S"; the notes alone let a translation
// tell them apart.
constexpr NameText kDayLetters[] = {
    {"M", "Day letter: Monday"},   {"T", "Day letter: Tuesday"}, {"W", "Day letter: Wednesday"},
    {"T", "Day letter: Thursday"}, {"F", "Day letter: Friday"},  {"S", "Day letter: Saturday"},
    {"S", "Day letter: Sunday"}};
constexpr NameText kLongMonthNames[] = {
    {"January", "Long month name: January"},     {"February", "Long month name: February"},
    {"March", "Long month name: March"},         {"April", "Long month name: April"},
    {"May", "Long month name: May"},             {"June", "Long month name: June"},
    {"July", "Long month name: July"},           {"August", "Long month name: August"},
    {"September", "Long month name: September"}, {"October", "Long month name: October"},
    {"November", "Long month name: November"},   {"December", "Long month name: December"}};
// "May" reads the same here and in the long names, but the context and the note differ, so a
// language can still shorten it.
constexpr NameText kShortMonthNames[] = {
    {"Jan", "Short month name: January"},   {"Feb", "Short month name: February"},
    {"Mar", "Short month name: March"},     {"Apr", "Short month name: April"},
    {"May", "Short month name: May"},       {"Jun", "Short month name: June"},
    {"Jul", "Short month name: July"},      {"Aug", "Short month name: August"},
    {"Sep", "Short month name: September"}, {"Oct", "Short month name: October"},
    {"Nov", "Short month name: November"},  {"Dec", "Short month name: December"}};
// clang-format on

template<std::size_t N>
QString nameFrom(const char* context, const NameText (&table)[N], int number)
{
    // An invalid QDate reports 0 for its weekday and month, so it ends here with an empty text
    // instead of reading before the table.
    if (number < 1 || number > int(N))
        return {};
    // Numbers count from 1 and the table from 0: day 3 reads element 2, Wednesday.
    const NameText& name = table[number - 1];
    return QCoreApplication::translate(context, name.source, name.comment);
}

// Pads with a zero on the left: 5 becomes "05", 12 stays as it is.
QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString longDateFormat()
{
    return CSystemDateTime::Instance()->getLongDateFormat();
}

/// One piece of a date format: a run of one repeated character, or quoted text.
struct Token
{
    QString text;
    bool quoted = false;
};

// Splits a format into runs. "d 'de' mmmm" gives "d", " ", the quoted "de", " " and "mmmm".
// Unquoted runs are lowered and matched without regard to case, so "MMMM" and "mmmm" are the same
// field; quoted text keeps its case and loses its apostrophes.
QList<Token> tokensOf(const QString& format)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            // Without a closing apostrophe the quoted text runs to the end of the format, and the
            // step past `end` then finishes the loop.
            const qsizetype end = close < 0 ? format.size() : close;
            tokens.append({format.mid(i + 1, end - i - 1), true});
            i = end + 1;
            continue;
        }
        const QChar c = format[i].toLower();
        qsizetype end = i;
        while (end < format.size() && format[end].toLower() == c)
            ++end;
        tokens.append({format.mid(i, end - i).toLower(), false});
        i = end;
    }
    return tokens;
}

bool isFieldLetter(QChar c)
{
    return c == u'd' || c == u'm' || c == u'y';
}

// Gives the text for one unquoted run. Anything that is not a day, month or year field, such as a
// comma, comes back unchanged.
QString fieldText(const QString& token, const QString& year, const QString& monthName,
                  const QString& monthNumber, const QString& dayName, const QString& dayNumber)
{
    // The longer runs are tested first because "dddd" also contains a single 'd'; in the other
    // order a day name would come out as a number. The same holds for "mmm" before 'm'.
    if (token.contains(QLatin1StringView("ddd")))
        return dayName;
    if (token.contains(u'd'))
        return dayNumber;
    if (token.contains(QLatin1StringView("mmm")))
        return monthName;
    if (token.contains(u'm'))
        return monthNumber;
    if (token.contains(u'y'))
        return year;
    return token;
}

/// The locale-specific form of a language that joins the parts of a date with " de ".
std::optional<QString> spanishDate(const QString& year, const QString& monthName,
                                   const QString& monthNumber, const QString& dayName,
                                   const QString& dayNumber, const QString& format)
{
    const QLocale locale = QLocale::system();
    if (locale.language() != QLocale::Spanish)
        return std::nullopt;
    // With neither day name nor day number, what remains is a month heading: the month name, " de
    // " and the year.
    if (dayName.isEmpty() && dayNumber.isEmpty())
        return monthName + QStringLiteral(" de ") + year;
    // Without a year the format is not consulted. Day name and number are joined by a space, and
    // "de " with the month follows if there is a month, so an absent part leaves no stray space.
    if (year.isEmpty()) {
        QStringList parts;
        for (const QString& part : {dayName, dayNumber})
            if (!part.isEmpty())
                parts.append(part);
        if (!monthName.isEmpty())
            parts.append(QStringLiteral("de ") + monthName);
        return parts.join(u' ');
    }
    // With a year, the fixed Spanish forms apply just when the format equals the system locale's
    // long or short one, ignoring case. For another format the empty result sends composeDate on
    // to fill it token by token.
    const QString lower = format.toLower();
    if (lower == locale.dateFormat(QLocale::LongFormat).toLower())
        return dayName + QStringLiteral(", ") + dayNumber + QStringLiteral(" de ") + monthName
               + QStringLiteral(" de ") + year;
    if (lower == locale.dateFormat(QLocale::ShortFormat).toLower())
        return dayNumber + u'/' + monthNumber + u'/' + year;
    return std::nullopt;
}

} // namespace

QString longDayName(int day)
{
    return nameFrom("Long day name", kLongDayNames, day);
}

QString shortDayName(int day)
{
    return nameFrom("Short day name", kShortDayNames, day);
}

QString dayLetter(int day)
{
    return nameFrom("Day letter", kDayLetters, day);
}

QString longMonthName(int month)
{
    return nameFrom("Long month name", kLongMonthNames, month);
}

QString shortMonthName(int month)
{
    return nameFrom("Short month name", kShortMonthNames, month);
}

// An unknown kind gives "ERR", while an invalid date with a known kind gives an empty text.
QString dayNameOf(QDate date, int kind)
{
    switch (kind) {
    case 0:
        return longDayName(date.dayOfWeek());
    case 1:
        return shortDayName(date.dayOfWeek());
    case 2:
        return dayLetter(date.dayOfWeek());
    default:
        return QStringLiteral("ERR");
    }
}

QString weekText(QDate date)
{
    return QCoreApplication::translate("Week number", "Week %1", "Week number: %1 is the number")
        .arg(CGraphicModel::weekNumber(date));
}

QString fullDateText(QDate date, bool shortForm)
{
    // The placeholders are numbered so that a translation can reorder them; their meaning has to
    // match the order of the arguments below: day name, month name, day number, year.
    const QString pattern =
        shortForm ? QCoreApplication::translate(
            "Short date:", "%1, %2 %3, %4",
            "Short date: %1 is the Short day name, %2 is the Short Month name,%3 is "
            "the day number %4 is the year")
                  : QCoreApplication::translate(
                      "Full date:", "%1, %2 %3, %4",
                      "Full date: %1 is the Long day name, %2 is the long Month name,%3 is the "
                      "day number %4 is the year");
    const QString day = shortForm ? shortDayName(date.dayOfWeek()) : longDayName(date.dayOfWeek());
    const QString month = shortForm ? shortMonthName(date.month()) : longMonthName(date.month());
    // One call with four arguments replaces them in a single pass, so a percent sign inside a
    // translated name is not taken for a placeholder.
    return pattern.arg(day, month, QString::number(date.day()), QString::number(date.year()));
}

// Day and month numbers are passed without padding, whereas formatDate passes two digits.
QString localDateText(QDate date, bool shortForm)
{
    const CSystemDateTime* formats = CSystemDateTime::Instance();
    const QString format =
        shortForm ? formats->getShortDateFormat(false) : formats->getLongDateFormat();
    return composeDate(QString::number(date.year()),
                       shortForm ? shortMonthName(date.month()) : longMonthName(date.month()),
                       QString::number(date.month()),
                       shortForm ? shortDayName(date.dayOfWeek()) : longDayName(date.dayOfWeek()),
                       QString::number(date.day()), format);
}

// With `numeric` the other three flags have no effect, and the text is just the two-digit day and
// month with a slash between them. Otherwise composeDate fills the user's long format.
QString formatDate(QDate date, bool longMonthName, bool longDayName, bool withMonth, bool numeric)
{
    const QString format = longDateFormat();
    const QString day = twoDigits(date.day());
    const QString month = twoDigits(date.month());
    QString text;
    if (numeric) {
        const QString lower = format.toLower();
        text = lower.indexOf(u'm') < lower.indexOf(u'd') ? month + u'/' + day : day + u'/' + month;
    } else {
        // The parameters hide the functions of the same name, hence the qualified calls here and
        // for the month.
        const QString dayName =
            longDayName ? almery::longDayName(date.dayOfWeek()) : shortDayName(date.dayOfWeek());
        const QString monthName =
            longMonthName ? almery::longMonthName(date.month()) : shortMonthName(date.month());
        // The year is empty in both calls, which is what keeps it out. Without the month, its name
        // and number both have to be empty, since the format may use either.
        text = withMonth ? composeDate({}, monthName, month, dayName, day, format)
                         : composeDate({}, {}, {}, dayName, day, format);
    }
    return text.remove(u'\'');
}

QString dateText(QDate date, int style)
{
    struct Flags
    {
        bool longMonthName, longDayName, withMonth, numeric;
    };
    // The position in the table is the style number. Styles 0 to 2 shorten first the month name
    // and then the day name, 3 drops the month, and 4 is numeric.
    constexpr Flags kStyles[] = {{true, true, true, false},
                                 {false, true, true, false},
                                 {false, false, true, false},
                                 {false, false, false, false},
                                 {false, false, false, true}};
    if (style < 0 || style >= int(std::size(kStyles)))
        return QStringLiteral("ERR");
    const Flags& flags = kStyles[style];
    return formatDate(date, flags.longMonthName, flags.longDayName, flags.withMonth, flags.numeric);
}

QString composeDate(const QString& year, const QString& monthName, const QString& monthNumber,
                    const QString& dayName, const QString& dayNumber, const QString& format)
{
    // A Spanish result is final and skips the trimming below.
    if (const auto spanish = spanishDate(year, monthName, monthNumber, dayName, dayNumber, format))
        return *spanish;

    const QList<Token> tokens = tokensOf(format);
    // Collects the characters that may be trimmed: unquoted runs of exactly one character that are
    // not field letters. A doubled space, for instance, does not register the space as a
    // separator.
    QSet<QChar> separators;
    QString text;
    for (const Token& token : tokens) {
        if (token.quoted) {
            text += token.text;
            continue;
        }
        if (token.text.size() == 1 && !isFieldLetter(token.text[0]))
            separators.insert(token.text[0]);
        text += fieldText(token.text, year, monthName, monthNumber, dayName, dayNumber);
    }

    // A missing first field leaves its separators in front: "dddd, d" without a day name gives ",
    // 5", which becomes "5".
    while (!text.isEmpty() && separators.contains(text.front()))
        text.remove(0, 1);
    const QStringList literals = quotedLiterals(format);
    // Takes trailing separators off one at a time. "dddd, mmmm d, yyyy" without a year first gives
    // "Wednesday, January 05, " and loses the space, then the comma.
    while (!text.isEmpty() && separators.contains(text.back())) {
        // A name may itself end in a separator character, as an abbreviation with a dot does; that
        // character belongs to the name and stays.
        if ((!dayName.isEmpty() && text.endsWith(dayName))
            || (!monthName.isEmpty() && text.endsWith(monthName)))
            break;
        // A quoted single character right after a digit is kept although the same character also
        // serves as a separator. "d'.'m.y" with just the day 5 gives "5..", and the loop stops at
        // "5.".
        if (literals.contains(QString(text.back())) && text.size() > 1
            && text[text.size() - 2].isDigit())
            break;
        text.chop(1);
    }
    return text;
}

// "d 'de' mmmm 'de' yyyy" gives "de" twice. An odd number of apostrophes gives an empty list,
// while tokensOf would still take the unclosed rest as quoted.
QStringList quotedLiterals(const QString& format)
{
    const qsizetype count = format.count(u'\'');
    if (count == 0 || count % 2 != 0)
        return {};
    QStringList literals;
    qsizetype position = 0;
    for (qsizetype pair = 0; pair < count / 2; ++pair) {
        const qsizetype open = format.indexOf(u'\'', position);
        const qsizetype close = format.indexOf(u'\'', open + 1);
        literals.append(format.mid(open + 1, close - open - 1));
        // Continues after the closing apostrophe, so that it is not taken as the opening one of
        // the next pair.
        position = close + 1;
    }
    return literals;
}

} // namespace almery
