#pragma once

#include "almery/model/calendaritem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QFile;
class QIODevice;

/// The calendar's files: comma-separated (.CSV, UTF-16 with a mark), tab-separated (.TXT, UTF-8)
/// and vCalendar 1.0 (.VCS, UTF-8). Both text formats have the same ten columns.
namespace almery {

/// "Subject", "Start Date", ..., "Location"; with `quoted`, each in double quotes as the header of
/// a CSV file has them.
const QStringList& columnTitles(bool quoted);

/// One date and time of an import row as local time; null for an empty or unreadable date.
/// Dates may be separated by "/", "." or "-"; times may end in "AM" or "PM".
QDateTime parseDateTime(const QString& date, const QString& time);
/// Removes one leading and one trailing double quote from `text` and returns it.
QString stripQuotes(QString& text);

/// One entry for each uid, the last of several winning, in the order of the uids' hexadecimal
/// texts; entries without a uid are left out.
QList<CCalendarItem> uniqueEntriesByUid(const QList<CCalendarItem>& entries);

/// The entries as one vCalendar document, through the phone layer's converter. `complete` tells
/// whether every entry could be converted; those that could not are left out.
QByteArray vCalendarDocument(const QList<CCalendarItem>& entries, bool* complete = nullptr);
/// Writes the document to an open file and flushes it; false when not all of it was written.
bool writeVCalendar(QFile* file, const QList<CCalendarItem>& entries);

/// The rows that stand for an entry in a text export: one for a single entry or an occurrence,
/// and one for each occurrence between `first` and `last` (both included) of a series.
QList<CCalendarItem> exportRows(const CCalendarItem& entry, QDate first, QDate last);
QByteArray csvDocument(const QList<CCalendarItem>& rows);
QByteArray txtDocument(const QList<CCalendarItem>& rows);

/// The entries of a file's contents that can be kept; the rest is skipped.
QList<CCalendarItem> readCsv(QIODevice& file);
QList<CCalendarItem> readTxt(QIODevice& file);
QList<CCalendarItem> readVcs(QIODevice& file);
/// The events of an iCalendar 2.0 calendar, which may stand in a .VCS file too, with their zones,
/// alarms and changed occurrences. None when the calendar cannot be taken whole; `refusal` then
/// says why.
QList<CCalendarItem> readICalendar(const QByteArray& text, QString& refusal);

} // namespace almery
