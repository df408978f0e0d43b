/*
 * Turns calendar entries into CSV, TXT and vCalendar bytes and reads them back. For a text export,
 * exportRows unrolls a series into single rows, which csvDocument or txtDocument joins under the
 * header from columnTitles. The CSV and TXT readers split each row outside its quotes and let
 * CCalendarItem fill itself from the columns. vCalendar goes through the item's own converter
 * calls, one entry at a time, so vCalendarDocument merges the single documents and readVcs cuts a
 * file into single events. These readers skip what they cannot take, while readICalendar takes all
 * or nothing.
 */
#include "almery/model/calendarfiles.h"

#include "almery/model/recurrence.h"
#include "syncmodel/icalendar/calendarimport.h"
#include "syncmodel/icalendar/icalhelper.h"

#include <QFile>
#include <QIODevice>
#include <QMap>
#include <QStringConverter>
#include <QTextStream>

#include <map>

namespace almery {
namespace {

constexpr int kPmHours = 12;
constexpr int kLargestDay = 31;
constexpr int kLargestMonth = 12;
constexpr int kTwoDigitYears = 100;
constexpr int kCentury = 2000;
constexpr int kHoursPerDay = 24;

const QLatin1StringView kLineEnd("\r\n");
const QLatin1StringView kCalendarBegin("BEGIN:VCALENDAR");
const QLatin1StringView kCalendarVersion("VERSION:1.0");
const QLatin1StringView kCalendarEnd("END:VCALENDAR");
const QLatin1StringView kEventBegin("BEGIN:VEVENT");
const QLatin1StringView kEventEnd("END:VEVENT");

/// The properties that a document holds once, in the order in which it writes them.
const QLatin1StringView kHeaderProperties[] = {
    QLatin1StringView("TZ:"), QLatin1StringView("DAYLIGHT:"), QLatin1StringView("GEO:"),
    QLatin1StringView("PRODID:")};

// The order is shared with the Column enum and the line writers of CCalendarItem, and
// readCsvHeader finds "Start Date" at index 1. A title moved here must move there too.
QStringList makeTitles(bool quoted)
{
    QStringList titles{QStringLiteral("Subject"),       QStringLiteral("Start Date"),
                       QStringLiteral("Start Time"),    QStringLiteral("End Date"),
                       QStringLiteral("End Time"),      QStringLiteral("Reminder on/off"),
                       QStringLiteral("Reminder Date"), QStringLiteral("Reminder Time"),
                       QStringLiteral("Description"),   QStringLiteral("Location")};
    if (quoted) {
        for (QString& title : titles)
            title = u'"' + title + u'"';
    }
    return titles;
}

/// Three nonzero numbers separated by one of the separators, tried in order.
QList<int> dateNumbers(const QString& text)
{
    for (const QChar separator : {u'/', u'.', u'-'}) {
        const QStringList parts = text.split(separator);
        if (parts.size() != 3)
            continue;
        QList<int> numbers;
        for (const QString& part : parts)
            numbers.append(part.trimmed().toInt());
        // toInt gives 0 for text that is no number, so this one test turns away both a zero and an
        // unreadable part.
        if (!numbers.contains(0))
            return numbers;
    }
    return {};
}

QDate parseDate(const QString& text)
{
    const QList<int> numbers = dateNumbers(text);
    if (numbers.isEmpty())
        return {};
    const auto yearAt = std::ranges::find_if(numbers, [](int n) { return n > kLargestDay; });
    int year = yearAt != numbers.end() ? *yearAt : numbers[2];
    // A two-digit year falls into the 2000s: 24 becomes 2024, and 99 becomes 2099.
    if (year < kTwoDigitYears)
        year += kCentury;
    // The day comes first unless the middle number is too large for a month: "5/3/2024" is 5
    // March, while "3/25/2024" is 25 March.
    const bool monthFirst = numbers[1] > kLargestMonth;
    const int month = monthFirst ? numbers[0] : numbers[1];
    const int day = monthFirst ? numbers[1] : numbers[0];
    return QDate(year, month, day);
}

/// "7:05PM" is 19:05, "12:30PM" is 12:30 and "12:30AM" is 00:30; anything unreadable is 00:00.
QTime parseTime(QString text)
{
    text = text.trimmed();
    const bool pm = text.endsWith(QLatin1StringView("PM"), Qt::CaseInsensitive);
    const bool am = !pm && text.endsWith(QLatin1StringView("AM"), Qt::CaseInsensitive);
    if (pm || am)
        text.chop(2);
    const QStringList parts = text.trimmed().split(u':');
    const int hour = parts.value(0).trimmed().toInt();
    // Checked before the PM shift, so that 24 and above end at midnight.
    if (hour >= kHoursPerDay)
        return QTime(0, 0);
    int clockHour = hour;
    // An hour of 12 or more is already on the 24-hour clock, so "12:30PM" and "19:05PM" stay as
    // they are.
    if (pm && hour < kPmHours)
        clockHour += kPmHours;
    if (am && hour == kPmHours)
        clockHour = 0;
    // Missing minutes or seconds count as 0, so "7" is 07:00:00.
    const QTime time(clockHour, parts.value(1).trimmed().toInt(), parts.value(2).trimmed().toInt());
    return time.isValid() ? time : QTime(0, 0);
}

/// Splits at every separator that has an even number of double quotes before it.
QStringList splitOutsideQuotes(const QString& line, QChar separator)
{
    QStringList fields;
    qsizetype fieldStart = 0;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"') {
            inQuotes = !inQuotes;
        } else if (line[i] == separator && !inQuotes) {
            fields.append(line.mid(fieldStart, i - fieldStart));
            fieldStart = i + 1;
        }
    }
    fields.append(line.mid(fieldStart));
    return fields;
}

// The counterpart of the quoting in CCalendarItem's line writers: "say ""hi""" becomes say "hi".
QString unquoted(QString field)
{
    stripQuotes(field);
    return field.replace(QLatin1StringView("\"\""), QLatin1StringView("\""));
}

bool hasOpenQuote(const QString& line)
{
    // Doubled quotes inside a value add two to the count, so an odd count means that a value runs
    // on into the next line.
    return line.count(u'"') % 2 != 0;
}

/// The next row: a line, with the lines after it for as long as a quote is open.
QString readRow(QTextStream& stream)
{
    QString row = stream.readLine();
    // readLine drops the line end, so the one inside the value is put back, as CR LF whatever the
    // file had. A quote that stays open takes in the rest of the file, where atEnd ends the loop.
    while (hasOpenQuote(row) && !stream.atEnd())
        row += kLineEnd + stream.readLine();
    return row;
}

/// A stream that takes a byte-order mark where there is one, else UTF-8.
void prepare(QTextStream& stream)
{
    stream.setEncoding(QStringConverter::Utf8);
    // The CSV export is UTF-16 with a mark and the TXT export is UTF-8 without one; with detection
    // on, the same set-up reads both.
    stream.setAutoDetectUnicode(true);
}

/// For each of the ten titles, the index of the header field that holds it, or -1. Empty when the
/// header lacks the quoted "Start Date".
QList<int> readCsvHeader(const QString& header)
{
    // A plain split will do, as no title holds a comma. It leaves the quotes on, which is why the
    // quoted titles are looked up.
    const QStringList fields = header.split(u',');
    const QStringList& titles = columnTitles(true);
    if (!fields.contains(titles[1]))
        return {};
    QList<int> columns;
    // The result follows the order of the titles, not of the file, so the columns of a file may
    // stand in another order.
    for (const QString& title : titles)
        columns.append(int(fields.indexOf(title)));
    return columns;
}

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding,
                   QStringConverter::Flags flags)
{
    QStringEncoder encoder(encoding, flags);
    return encoder.encode(text);
}

/// Takes the lines that a document holds once out of one converted entry, keeping the first of
/// each that is met; what remains is the entry's body.
QString entryBody(const QString& text, std::map<int, QString>& headerLines)
{
    QString body;
    for (const QString& line : text.split(kLineEnd, Qt::SkipEmptyParts)) {
        // Each converted entry brings its own envelope; vCalendarDocument writes a single one
        // around all bodies.
        if (line == kCalendarBegin || line == kCalendarVersion || line == kCalendarEnd)
            continue;
        const auto property = std::ranges::find_if(
            kHeaderProperties, [&](QLatin1StringView name) { return line.startsWith(name); });
        if (property != std::end(kHeaderProperties)) {
            // The key is the property's place in kHeaderProperties, so the map later gives the
            // lines in that order, whichever entry they came from. try_emplace leaves a line that
            // is already there.
            headerLines.try_emplace(int(property - std::begin(kHeaderProperties)), line);
            continue;
        }
        body += line + kLineEnd;
    }
    return body;
}

/// A line as the file has it, without its line end: its bytes go to the converter unchanged, for
/// a property may name its own character set.
QByteArray withoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

const QStringList& columnTitles(bool quoted)
{
    static const QStringList plain = makeTitles(false);
    static const QStringList withQuotes = makeTitles(true);
    return quoted ? withQuotes : plain;
}

QDateTime parseDateTime(const QString& date, const QString& time)
{
    if (date.isEmpty())
        return {};
    // A bad date makes the whole result null, whereas a bad time falls back to midnight in
    // parseTime.
    const QDate day = parseDate(date);
    if (!day.isValid())
        return {};
    return QDateTime(day, parseTime(time));
}

QString stripQuotes(QString& text)
{
    if (text.startsWith(u'"'))
        text.remove(0, 1);
    // A text of one lone quote is empty by now, so nothing more is removed from it.
    if (text.endsWith(u'"'))
        text.chop(1);
    return text;
}

QList<CCalendarItem> uniqueEntriesByUid(const QList<CCalendarItem>& entries)
{
    // insert replaces an earlier value and the map sorts by key, which gives both the last-wins
    // rule and the order of the result.
    QMap<QString, CCalendarItem> byUid;
    for (const CCalendarItem& entry : entries) {
        if (entry.uid().isValid())
            byUid.insert(entry.uid().toHexString(), entry);
    }
    return byUid.values();
}

QByteArray vCalendarDocument(const QList<CCalendarItem>& entries, bool* complete)
{
    QStringList converted;
    bool all = true;
    // Taken by value, because the conversion is not const: toStruct may move the end of a series.
    for (CCalendarItem entry : entries) {
        QByteArray text;
        if (entry.toVCalendar(text))
            converted.append(QString::fromUtf8(text));
        else
            all = false;
    }
    if (complete)
        *complete = all;
    // A lone entry keeps the converter's document as it is. Both sizes are tested, so when one of
    // three entries converts, it still goes through the merge below.
    if (entries.size() == 1 && converted.size() == 1)
        return converted.first().toUtf8();

    std::map<int, QString> headerLines;
    QString bodies;
    for (const QString& text : converted)
        bodies += entryBody(text, headerLines);
    QString document = kCalendarBegin + kLineEnd + kCalendarVersion + kLineEnd;
    for (const auto& [order, line] : headerLines)
        document += line + kLineEnd;
    document += bodies + kCalendarEnd + kLineEnd;
    return document.toUtf8();
}

bool writeVCalendar(QFile* file, const QList<CCalendarItem>& entries)
{
    bool complete = false;
    const QByteArray document = vCalendarDocument(entries, &complete);
    // The file gets the entries that could be converted even when others could not; the result is
    // false then too. The flush brings out a write error that buffering would hold back.
    const bool written = file->write(document) == document.size() && file->flush();
    return written && complete;
}

QList<CCalendarItem> exportRows(const CCalendarItem& entry, QDate first, QDate last)
{
    // Rows of a series keep the length of the entry: one from 09:00 to 10:30 gives 5400 seconds at
    // each occurrence.
    const qint64 duration = entry.startDateTime().secsTo(entry.endDateTime());
    const auto rowAt = [&](const QDateTime& occurrence) {
        CCalendarItem row = entry;
        row.setStartDateTime(occurrence);
        row.setEndDateTime(occurrence.addSecs(duration));
        return row;
    };
    if (!entry.isRecurring())
        return {entry};
    // One occurrence of a series stands for itself, whatever the range.
    if (entry.occurrenceDateTime().isValid())
        return {rowAt(entry.occurrenceDateTime())};
    if (!first.isValid() || !last.isValid() || first > last)
        return {};

    QList<CCalendarItem> rows;
    const QDateTime start = entry.startDateTime();
    QDateTime t = start;
    // The loop below starts with the occurrence after t, so a series start inside the range has to
    // be added here, unless it is an exception date.
    if (start.date() >= first) {
        if (start.date() <= last && !isExceptionDate(entry.exceptionDates(), start.date()))
            rows.append(rowAt(start));
    } else {
        // Starts the walk just before the range instead of at the series start. For a weekly
        // series from 1 January and a range of 10 to 20 January, t becomes 8 January; the loop
        // then adds the 15th and stops at the 22nd.
        t = occurrenceOnOrBefore(entry, first.addDays(-1));
    }
    while (nextOccurrence(entry, t) && t.date() <= last) {
        if (t.date() >= first)
            rows.append(rowAt(t));
    }
    return rows;
}

QByteArray csvDocument(const QList<CCalendarItem>& rows)
{
    QString text = columnTitles(true).join(u',') + kLineEnd;
    for (const CCalendarItem& row : rows)
        text += row.toCsvLine() + kLineEnd;
    return encoded(text, QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
}

QByteArray txtDocument(const QList<CCalendarItem>& rows)
{
    QString text = columnTitles(false).join(u'\t') + kLineEnd;
    for (const CCalendarItem& row : rows)
        text += row.toTxtLine() + kLineEnd;
    return encoded(text, QStringConverter::Utf8, QStringConverter::Flag::Default);
}

QList<CCalendarItem> readCsv(QIODevice& file)
{
    QTextStream stream(&file);
    prepare(stream);
    const QList<int> columns = readCsvHeader(stream.readLine());
    if (columns.isEmpty())
        return {};

    QList<CCalendarItem> entries;
    while (!stream.atEnd()) {
        const QString row = readRow(stream);
        if (row.isEmpty())
            continue;
        const QStringList fields = splitOutsideQuotes(row, u',');
        QStringList values;
        // A title that the header lacks, or a row that ends early, gives an empty value, so the
        // list has one value for each title, as fromCsvColumns expects.
        for (const int column : columns)
            values.append(column >= 0 ? unquoted(fields.value(column)) : QString());
        CCalendarItem entry;
        if (entry.fromCsvColumns(values) && entry.isValid())
            entries.append(entry);
    }
    return entries;
}

QList<CCalendarItem> readTxt(QIODevice& file)
{
    QTextStream stream(&file);
    prepare(stream);
    const QStringList header = splitOutsideQuotes(stream.readLine(), u'\t');

    QList<CCalendarItem> entries;
    while (!stream.atEnd()) {
        const QStringList fields = splitOutsideQuotes(readRow(stream), u'\t');
        // Values are matched to titles by position, so a row of another length cannot be assigned
        // and is skipped. With more than one column, this covers blank lines too.
        if (fields.size() != header.size())
            continue;
        QMap<QString, QString> values;
        for (qsizetype i = 0; i < fields.size(); ++i)
            values.insert(header[i], unquoted(fields[i]));
        CCalendarItem entry;
        if (entry.fromCsvFields(values))
            entries.append(entry);
    }
    return entries;
}

QList<CCalendarItem> readVcs(QIODevice& file)
{
    const auto bytes = [](QLatin1StringView text) { return QByteArray(text.data(), text.size()); };
    const QByteArray lineEnd = bytes(kLineEnd);
    const auto line = [&](QLatin1StringView text) { return bytes(text) + lineEnd; };
    QList<CCalendarItem> entries;
    QByteArray event;
    bool inEvent = false;
    while (!file.atEnd()) {
        const QByteArray text = withoutLineEnd(file.readLine());
        // Lines outside an event are passed over, among them the file's own envelope, for which
        // each event gets a new one below.
        if (!inEvent) {
            if (text == bytes(kEventBegin)) {
                inEvent = true;
                // The assignment also drops the previous event's bytes.
                event = line(kCalendarBegin) + line(kCalendarVersion) + line(kEventBegin);
            }
            continue;
        }
        event += text + lineEnd;
        // The converter is called once an event is closed, so one that the file's end cuts off is
        // not added.
        if (text == bytes(kEventEnd)) {
            inEvent = false;
            event += line(kCalendarEnd);
            CCalendarItem entry;
            if (entry.fromVCalendar(event))
                entries.append(entry);
        }
    }
    return entries;
}

QList<CCalendarItem> readICalendar(const QByteArray& text, QString& refusal)
{
    using syncmodel::ImportedKind;
    const syncmodel::CCalendarImport calendar = syncmodel::ImportICalendar(text);
    refusal = calendar.refusal;
    QList<CCalendarItem> entries;
    for (const syncmodel::CImportedItem& item : calendar.items) {
        // Tested before each item, so a refusal from the import, or the first one found here, ends
        // the loop and is not overwritten by a later one.
        if (!refusal.isEmpty())
            break;
        const auto* summary = syncmodel::FirstProperty(item.entry.get(), u"SUMMARY"_qs);
        const QString name = summary ? summary->GetValue() : QString();
        CCalendarItem entry;
        if (item.kind == ImportedKind::Todo)
            refusal = u"it holds the to-do \"%1\", which the calendar does not keep"_qs.arg(name);
        else if (item.kind == ImportedKind::Journal)
            refusal = u"it holds a journal entry, which the calendar does not keep"_qs;
        else if (!entry.fromVCalendar(syncmodel::PhoneCalendarText(item)))
            refusal = u"the entry \"%1\" cannot be read"_qs.arg(name);
        else
            entries.append(entry);
    }
    // Entries taken before the refusal are dropped as well, so the caller does not get half a
    // calendar.
    return refusal.isEmpty() ? entries : QList<CCalendarItem>();
}

} // namespace almery
