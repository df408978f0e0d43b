#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

/// Dates in the calendar's own words: day and month names from the plug-in's translations, longer
/// dates built from them and the user's date formats. Days are 1 (Monday) to 7, months 1 to 12;
/// a number outside gives an empty text. For the GUI thread, except the name tables.
namespace almery {

QString longDayName(int day);
QString shortDayName(int day);
QString dayLetter(int day);
QString longMonthName(int month);
QString shortMonthName(int month);

/// Kind 0 long, 1 short, 2 letter; "ERR" for any other.
QString dayNameOf(QDate date, int kind);
/// "Week 12".
QString weekText(QDate date);
/// "Wednesday, January 5, 2011"; with `shortForm`, "Wed, Jan 5, 2011".
QString fullDateText(QDate date, bool shortForm);
/// The user's long date format (short, without the year) filled with the names and numbers.
QString localDateText(QDate date, bool shortForm);
/// A date without the year for the headers of the graphics views.
QString formatDate(QDate date, bool longMonthName, bool longDayName, bool withMonth, bool numeric);
/// The header date in five styles, from 0 the longest to 4 the shortest; "ERR" for any other.
QString dateText(QDate date, int style);
/// Fills a date format with the parts given; an empty part is left out, and the separators that
/// would then stand at either end go with it. Quoted text is copied as it stands.
QString composeDate(const QString& year, const QString& monthName, const QString& monthNumber,
                    const QString& dayName, const QString& dayNumber, const QString& format);
/// The texts between pairs of apostrophes.
QStringList quotedLiterals(const QString& format);

} // namespace almery
