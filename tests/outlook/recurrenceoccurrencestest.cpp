// The dates that a series has on each side after the engine carried it, against python3-dateutil:
// Outlook's pattern is read from its published layout and the phone's rule as the phone repeats
// it. A series that the other side can repeat has the same occurrences there, one that it cannot
// goes as the first occurrence that takes place, with a warning, never as a rule on other dates.

#include "enginefixture.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/repeat.h"

#include "support/engines/phoneseries.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>

namespace outlooktest {
namespace {

using namespace syncmodel;

constexpr std::int16_t kApt = 0;
constexpr std::int16_t kAdd = 1;
/// The years of each series that are compared.
constexpr int kYearsCompared = 3;
// Name of the property on an entry whose series went as one occurrence. Its X-LAST parameter
// carries the last day of the series.
const QString kSeriesMark = u"X-VOSSA-NOT-REPEATED"_qs;

/// The engine under Berlin's clock, whose daylight changes the series cross.
class OccurrencesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The zone must be in place before the engine's fixture is set up, and TearDown undoes the
        // two in reverse, so the engine never runs under another clock.
        m_zone.emplace("Europe/Berlin");
        EngineTest::SetUp();
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        m_zone.reset();
    }

private:
    // Optional so that SetUp and TearDown decide when the zone begins and ends, not the fixture's
    // constructor and destructor.
    std::optional<support::PcZone> m_zone;
};

// Runs the script at OUTLOOK_PATTERNS with the mode as first argument: "rule" expands an iCalendar
// rule, "blob" makes a message for the store, "occurrences" expands a stored pattern. Each line of
// output is one result, and no output gives an empty list.
QStringList patterns(const QStringList& arguments)
{
    const QString script = QString::fromUtf8(support::readFile(QStringLiteral(OUTLOOK_PATTERNS)));
    return support::readWithPython(script, arguments).split(u'\n', Qt::SkipEmptyParts);
}

// The window ends on 1 January, so the start's own year counts as the first of the three: a start
// of 20240220T090000 gives 20270101T000000. Both sides of a comparison must use the same end, or
// open series would differ in length.
QString windowEnd(const QString& start)
{
    return QString::number(start.left(4).toInt() + kYearsCompared) + u"0101T000000"_qs;
}

/// The starts of an iCalendar rule, less the cancelled and moved ones, with the moved ones'
/// new starts.
QStringList ruleOccurrences(const QString& start, const QString& rule, const QString& cancelled,
                            const QString& moved)
{
    return patterns({u"rule"_qs, start, rule, cancelled, moved, windowEnd(start)});
}

/// The entries of a calendar stream, each property by its name.
QList<QMap<QString, QString>> entriesOf(const QByteArray& stream)
{
    // Lines before the first BEGIN:VEVENT are dropped. A key is everything before the first colon,
    // parameters included, so value("DTSTART") finds the property only when it has no parameters.
    // If a property occurs twice in an entry, the later one wins.
    QList<QMap<QString, QString>> entries;
    for (const QString& line : QString::fromUtf8(stream).split(u"\r\n"_qs)) {
        if (line == u"BEGIN:VEVENT")
            entries.append(QMap<QString, QString>());
        else if (const qsizetype colon = line.indexOf(u':'); colon > 0 && !entries.isEmpty())
            entries.back().insert(line.left(colon), line.mid(colon + 1));
    }
    return entries;
}

/// The last day that the entry's mark of a series that went as its first occurrence gives, empty
/// where it gives none; nothing where the entry bears no mark.
std::optional<QString> markedLastDay(const QMap<QString, QString>& entry)
{
    // The mark's parameters are part of its key. From
    // "X-VOSSA-NOT-REPEATED;X-LAST=20240701T000000" the name before the first ";" is compared, and
    // "20240701T000000" is returned.
    const QString lastDay = u"X-LAST="_qs;
    for (auto property = entry.begin(); property != entry.end(); ++property) {
        if (property.key().section(u';', 0, 0) != kSeriesMark)
            continue;
        const qsizetype at = property.key().indexOf(lastDay);
        // An empty string and nullopt differ here: the first is a mark without a last day, the
        // second no mark at all.
        return at < 0 ? QString() : property.key().mid(at + lastDay.size()).section(u';', 0, 0);
    }
    return std::nullopt;
}

/// The last day that a series of the rule has, at midnight, as the mark gives it: the open end
/// for a rule without COUNT or UNTIL.
QString lastDayOf(const QString& rule, const QStringList& occurrences)
{
    if (!rule.contains(u"COUNT="_qs) && !rule.contains(u"UNTIL="_qs))
        return QString::fromLatin1(kOpenEndDate);
    // Starts have the fixed form yyyyMMddTHHmmss, so the greatest string is the latest start. The
    // list must not be empty, which the caller asserts. Six first weekdays from March 2024 with 1
    // August cancelled end on 1 July, giving 20240701T000000.
    return std::max_element(occurrences.begin(), occurrences.end())->left(8) + u"T000000"_qs;
}

/// The starts that the phone has of an entry: its rule's, or its own start.
QStringList phoneOccurrences(const QMap<QString, QString>& entry, const QString& end)
{
    const QString start = entry.value(u"DTSTART"_qs);
    // An entry without a rule stands for one occurrence, which is how a series that the phone
    // cannot repeat arrives.
    if (!entry.contains(u"RRULE"_qs))
        return {start};
    CvRepeat repeat;
    repeat.Parse(entry.value(u"RRULE"_qs));
    repeat.SetExceptionDates(entry.value(u"EXDATE"_qs));
    return repeat.Occurrences(start, start, end);
}

/// A series as Outlook holds it: its pattern, in the JSON that patterns.py takes, and the
/// iCalendar rule of the same days.
struct StoredSeries
{
    // Also the subject in the store and the SUMMARY by which the test finds the series again, so
    // it has to be unique in the table.
    const char* name;
    const char16_t* start;
    // Weekdays count from Sunday as 0, and "mask" holds them as bits: 62 is Monday to Friday, 65
    // is Sunday and Saturday (1 + 64), 127 is any day. "week" 5 means the last match in the month.
    const char* pattern;
    // The reference that dateutil expands. It has to name the same days as the pattern, including
    // Outlook's move to the last day in short months: day 31 is BYMONTHDAY=-1, day 30 is the last
    // of 28, 29 and 30.
    const char16_t* rule;
    /// Starts that the series leaves out, joined by ",".
    const char16_t* cancelled;
    /// Starts moved to another time, "start>new start" joined by ",".
    const char16_t* moved;
    // Where false, the test expects one entry at the first occurrence that takes place, without
    // RRULE and with the mark.
    bool repeatsOnPhone;
};

// The week's first day decides the two fortnight rows from Sunday. Sunday 4 and Monday 5 February
// 2024 share a week that begins on Sunday, but fall into two weeks if it begins on Monday, so
// every second week would then pick other Mondays. Monday and Wednesday share a week either way,
// and that series can repeat.
const StoredSeries kStoredSeries[] = {
    {"every second day", u"20240220T090000", R"({"kind":"daily","every":2,"count":10})",
     u"FREQ=DAILY;INTERVAL=2;COUNT=10", u"", u"", true},
    {"three weekdays seven times", u"20240219T090000",
     R"({"kind":"weekly","every":1,"days":[1,3,5],"count":7})",
     u"FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=7", u"", u"", true},
    {"every weekday until June", u"20240401T083000",
     R"({"kind":"weekdays","every":1,"days":[1,2,3,4,5],"until":"20240628"})",
     u"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20240628T235900", u"", u"", true},
    {"fortnights on Tuesday and Thursday", u"20240220T180000",
     R"({"kind":"weekly","every":2,"days":[2,4],"firstWeekday":1})",
     u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;WKST=MO", u"", u"", true},
    {"a Monday across the daylight changes", u"20240311T090000",
     R"({"kind":"weekly","every":1,"days":[1],"count":40})", u"FREQ=WEEKLY;BYDAY=MO;COUNT=40", u"",
     u"", true},
    {"the 15th of every second month", u"20240215T090000",
     R"({"kind":"monthly","every":2,"day":15})", u"FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15", u"", u"",
     true},
    {"the 31st or the last day", u"20240131T090000", R"({"kind":"monthly","every":1,"day":31})",
     u"FREQ=MONTHLY;BYMONTHDAY=-1", u"", u"", true},
    {"the last Friday", u"20240126T090000",
     R"({"kind":"monthnth","every":1,"days":[5],"week":5,"count":12})",
     u"FREQ=MONTHLY;BYDAY=-1FR;COUNT=12", u"", u"", true},
    {"the second Tuesday", u"20240213T090000",
     R"({"kind":"monthnth","every":1,"days":[2],"week":2})", u"FREQ=MONTHLY;BYDAY=2TU", u"", u"",
     true},
    {"the last day of the month", u"20240131T090000",
     R"({"kind":"monthnth","every":1,"mask":127,"week":5})", u"FREQ=MONTHLY;BYMONTHDAY=-1", u"",
     u"", true},
    {"the third day of the month", u"20240303T090000",
     R"({"kind":"monthnth","every":1,"mask":127,"week":3})", u"FREQ=MONTHLY;BYMONTHDAY=3", u"", u"",
     true},
    {"20 February", u"20240220T090000", R"({"kind":"yearly","every":1,"month":2,"day":20})",
     u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=20", u"", u"", true},
    {"29 February or the 28th", u"20240229T090000",
     R"({"kind":"yearly","every":1,"month":2,"day":29})",
     u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1", u"", u"", true},
    {"the second Sunday of May", u"20240512T100000",
     R"({"kind":"yearlynth","every":1,"month":5,"days":[0],"week":2})",
     u"FREQ=YEARLY;BYMONTH=5;BYDAY=2SU", u"", u"", true},
    {"many cancelled and moved", u"20240320T090000", R"({"kind":"daily","every":1,"count":30})",
     u"FREQ=DAILY;COUNT=30",
     u"20240321T090000,20240324T090000,20240330T090000,20240331T090000,20240401T090000,"
     u"20240410T090000",
     u"20240322T090000>20240322T140000,20240402T090000>20240403T070000,"
     u"20240418T090000>20240419T090000",
     true},
    // What the phone's rule cannot say.
    {"the first weekday", u"20240301T090000", R"({"kind":"monthnth","every":1,"mask":62,"week":1})",
     u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1", u"", u"", false},
    {"the first weekday with the first two cancelled", u"20240301T090000",
     R"({"kind":"monthnth","every":1,"mask":62,"week":1})",
     u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1", u"20240301T090000,20240401T090000", u"",
     false},
    {"the last weekend day", u"20240331T100000",
     R"({"kind":"monthnth","every":1,"mask":65,"week":5})", u"FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=-1",
     u"", u"", false},
    {"the second of Monday and Wednesday", u"20240306T090000",
     R"({"kind":"monthnth","every":1,"days":[1,3],"week":2})",
     u"FREQ=MONTHLY;BYDAY=MO,WE;BYSETPOS=2", u"", u"", false},
    {"fortnights on Sunday and Monday from Sunday", u"20240204T090000",
     R"({"kind":"weekly","every":2,"days":[0,1],"firstWeekday":0})",
     u"FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO;WKST=SU", u"", u"", false},
    {"fortnights on Monday and Wednesday from Sunday", u"20240205T090000",
     R"({"kind":"weekly","every":2,"days":[1,3],"firstWeekday":0})",
     u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;WKST=SU", u"", u"", true},
    {"the 30th or the last day", u"20240130T090000", R"({"kind":"monthly","every":1,"day":30})",
     u"FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1", u"", u"", false},
    {"the first weekday of September", u"20240902T090000",
     R"({"kind":"yearlynth","every":1,"month":9,"mask":62,"week":1})",
     u"FREQ=YEARLY;BYMONTH=9;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1", u"", u"", false},
    // What the phone's rule cannot say, with an end: the mark gives its last day.
    {"the first weekday six times, the last cancelled", u"20240301T090000",
     R"({"kind":"monthnth","every":1,"mask":62,"week":1,"count":6})",
     u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1;COUNT=6", u"20240801T090000", u"", false},
    {"the last weekend day until October, the last moved on", u"20240331T100000",
     R"({"kind":"monthnth","every":1,"mask":65,"week":5,"until":"20241001"})",
     u"FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=-1;UNTIL=20241001T235900", u"",
     u"20240929T100000>20241005T110000", false},
};

QJsonObject patternOf(const StoredSeries& series)
{
    QJsonObject pattern = QJsonDocument::fromJson(series.pattern).object();
    QJsonArray cancelled;
    for (const QString& start :
         QString::fromUtf16(series.cancelled).split(u',', Qt::SkipEmptyParts))
        cancelled.append(start);
    QJsonArray moved;
    // "a>b" becomes the array ["a","b"], old start first. An empty string leaves an empty array,
    // so both keys are present for each series.
    for (const QString& pair : QString::fromUtf16(series.moved).split(u',', Qt::SkipEmptyParts))
        moved.append(QJsonArray::fromStringList(pair.split(u'>')));
    pattern.insert(u"cancelled"_qs, cancelled);
    pattern.insert(u"moved"_qs, moved);
    return pattern;
}

/// Puts the series into the profile's calendar as Outlook makes it, with its name as subject.
bool addStored(const StoredSeries& series)
{
    const QStringList made = patterns(
        {u"blob"_qs, QString::fromUtf16(series.start),
         QString::fromUtf8(QJsonDocument(patternOf(series)).toJson(QJsonDocument::Compact))});
    if (made.isEmpty())
        return false;
    QJsonObject message = QJsonDocument::fromJson(made.front().toUtf8()).object();
    // toObject returns a copy, so the changed properties have to be put back into the message.
    QJsonObject properties = message[u"properties"_qs].toObject();
    properties.insert(u"0037001F"_qs, QString::fromLatin1(series.name));
    message.insert(u"properties"_qs, properties);
    QTemporaryFile file;
    if (!file.open())
        return false;
    file.write(QJsonDocument(message).toJson());
    // Closing flushes the JSON before the other process opens the file by name. The file itself
    // lasts until the function returns.
    file.close();
    return support::run(u"vmapi"_qs, {u"add"_qs, kProfile, u"Calendar"_qs, file.fileName()})
               .exitCode
           == 0;
}

TEST_F(OccurrencesTest, AnOutlookSeriesHasItsOccurrencesOnThePhoneOrItsFirstAlone)
{
    // All series are stored before the engine starts, so a single read pass brings them all.
    for (const StoredSeries& series : kStoredSeries)
        ASSERT_TRUE(addStored(series)) << series.name;
    start();
    ASSERT_EQ(readPass(kApt, 0), 0);
    const QList<QMap<QString, QString>> entries = entriesOf(read);

    for (const StoredSeries& series : kStoredSeries) {
        SCOPED_TRACE(series.name);
        const QString start = QString::fromUtf16(series.start);
        const QStringList expected =
            ruleOccurrences(start, QString::fromUtf16(series.rule),
                            QString::fromUtf16(series.cancelled), QString::fromUtf16(series.moved));
        // With one occurrence, the whole series and its first alone would look the same. The check
        // also keeps front() and lastDayOf from an empty list.
        ASSERT_GT(expected.size(), 1) << "dateutil gives a series";
        QMap<QString, QString> master;
        QStringList onPhone;
        int occurrenceEntries = 0;
        for (const auto& entry : entries) {
            if (entry.value(u"SUMMARY"_qs) != QLatin1StringView(series.name))
                continue;
            // A "-" in the UID tells an entry for a single changed occurrence from the series' own
            // entry. Its start belongs to the series all the same.
            if (entry.value(u"UID"_qs).contains(u'-')) {
                onPhone << entry.value(u"DTSTART"_qs);
                ++occurrenceEntries;
            } else {
                master = entry;
            }
        }
        if (master.isEmpty()) {
            ADD_FAILURE() << "not read";
            // Goes on to the next series, where an ASSERT would end the test and hide the results
            // of the rest.
            continue;
        }
        // A moved occurrence must count once. For the one moved on 22 March from 9:00 to 14:00,
        // its own entry gives the new start, and the master's EXDATE has to leave out the old one,
        // or the joined lists differ.
        onPhone += phoneOccurrences(master, windowEnd(start));
        std::sort(onPhone.begin(), onPhone.end());
        EXPECT_EQ(master.contains(u"RRULE"_qs), series.repeatsOnPhone)
            << master.value(u"RRULE"_qs).toStdString();
        EXPECT_EQ(markedLastDay(master).has_value(), !series.repeatsOnPhone);
        if (series.repeatsOnPhone) {
            EXPECT_EQ(onPhone.join(u' ').toStdString(), expected.join(u' ').toStdString());
        } else {
            // The front of the list is the first occurrence that takes place, not the series'
            // start: with 1 March and 1 April cancelled, the first weekday series goes as
            // 20240501T090000.
            EXPECT_EQ(onPhone.join(u' ').toStdString(), expected.front().toStdString());
            // A moved occurrence of such a series must not come as an entry of its own, as with
            // the weekend day moved to 5 October.
            EXPECT_EQ(occurrenceEntries, 0);
            // The check for the mark above does not stop the test, so a missing mark is compared
            // as an empty string instead of being dereferenced.
            EXPECT_EQ(markedLastDay(master).value_or(QString()).toStdString(),
                      lastDayOf(QString::fromUtf16(series.rule), expected).toStdString());
        }
    }
}

// Builds a vCalendar 1.0 entry one hour long. The times carry no "Z" and so are meant on the local
// clock.
QByteArray phoneEntry(const support::PhoneSeries& series)
{
    const QString start = QString::fromUtf16(series.start);
    const QDateTime end = QDateTime::fromString(start, u"yyyyMMddTHHmmss"_qs).addSecs(3600);
    QString text = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:%1\r\n"
                   u"DTSTART:%2\r\nDTEND:%3\r\nRRULE:%4\r\n"_qs.arg(
                       QLatin1StringView(series.name), start, end.toString(u"yyyyMMddTHHmmss"_qs),
                       QString::fromUtf16(series.rule));
    // Exceptions may be empty but not null, as the first character is read. An empty list adds no
    // EXDATE line.
    if (*series.exceptions)
        text += u"EXDATE:%1\r\n"_qs.arg(QString::fromUtf16(series.exceptions));
    return (text + u"END:VEVENT\r\nEND:VCALENDAR\r\n"_qs).toUtf8();
}

/// A calendar item of the dump with the values of its named properties by their numbers.
struct StoredItem
{
    QJsonObject properties;
    QJsonObject names;

    // Named properties have their keys assigned by the store, so the number is first looked up in
    // the dump's table of names, written in decimal: 0x820D is searched as "#33293". The key found
    // there plus the type gives the value. A missing property yields a null value, which reads as
    // an empty string or false.
    QJsonValue named(int number, const QString& type) const
    {
        for (auto name = names.begin(); name != names.end(); ++name) {
            if (name.value().toString()
                == u"{00062002-0000-0000-C000-000000000046}#%1"_qs.arg(number))
                return properties.value(name.key() + type);
        }
        return {};
    }

    /// The start on the local clock.
    QString start() const
    {
        // The first 19 characters are the date and time without fraction or zone. Parsing alone
        // would take them as local time, so UTC is set before the conversion: 08:00 in February
        // becomes 09:00 in Berlin.
        QDateTime utc = QDateTime::fromString(named(0x820D, u"0040"_qs).toString().left(19),
                                              u"yyyy-MM-ddTHH:mm:ss"_qs);
        utc.setTimeSpec(Qt::UTC);
        return utc.toLocalTime().toString(u"yyyyMMddTHHmmss"_qs);
    }
};

std::optional<StoredItem> storedItem(const QJsonObject& dump, const QString& subject)
{
    for (const QJsonValue& message : dump[u"messages"_qs].toArray()) {
        const QJsonObject properties = message[u"properties"_qs].toObject();
        // The names go along with the properties, since the keys can only be resolved with the
        // table of the same dump.
        if (properties.value(u"0037001F"_qs).toString() == subject)
            return StoredItem{properties, dump[u"names"_qs].toObject()};
    }
    return std::nullopt;
}

TEST_F(OccurrencesTest, APhoneSeriesHasItsOccurrencesInOutlookOrItsFirstAlone)
{
    start();
    for (const support::PhoneSeries& series : support::kPhoneSeries) {
        SCOPED_TRACE(series.name);
        const QString start = QString::fromUtf16(series.start);
        QMap<QString, QString> entry;
        entry.insert(u"DTSTART"_qs, start);
        entry.insert(u"RRULE"_qs, QString::fromUtf16(series.rule));
        entry.insert(u"EXDATE"_qs, QString::fromUtf16(series.exceptions));
        // Taken straight from the phone's rule, before the engine sees it, so it serves as the
        // expected result for what Outlook holds.
        const QStringList onPhone = phoneOccurrences(entry, windowEnd(start));
        QString cancelled = QString::fromUtf16(series.exceptions);
        // The phone separates exception dates with ";", the script expects ",".
        cancelled.replace(u';', u',');
        // Checks the two references against each other first. If they disagreed, the comparison
        // with the stored pattern would prove nothing about the engine.
        ASSERT_EQ(onPhone.join(u' ').toStdString(),
                  ruleOccurrences(start, QString::fromUtf16(series.icalendarRule), cancelled, {})
                      .join(u' ')
                      .toStdString())
            << "the phone repeats as dateutil does";

        // Warnings from earlier series must not count for this one.
        m_sink->log.clear();
        ASSERT_EQ(write(kApt, kAdd, phoneEntry(series)), 0);
        // Items of earlier series stay in the calendar, so the new one is picked out by its
        // subject.
        const auto item = storedItem(dump(u"Calendar"_qs), QString::fromLatin1(series.name));
        ASSERT_TRUE(item);
        const QString blob = item->named(0x8216, u"0102"_qs).toString();
        const bool recurs = item->named(0x8223, u"000B"_qs).toBool();
        EXPECT_EQ(recurs, series.repeatsInOutlook);
        // A warning counts only if it names the series, and one that Outlook can repeat must cause
        // none.
        const bool warned =
            std::any_of(m_sink->log.begin(), m_sink->log.end(), [&](const auto& record) {
                return record.text.contains(QLatin1StringView(series.name));
            });
        EXPECT_EQ(warned, !series.repeatsInOutlook);
        if (series.repeatsInOutlook) {
            // The script expands the stored bytes itself, so an error that the engine makes alike
            // in writing and reading would still show.
            EXPECT_EQ(
                patterns({u"occurrences"_qs, blob, windowEnd(start)}).join(u' ').toStdString(),
                onPhone.join(u' ').toStdString());
        } else {
            // The first start that is not an exception, which can be later than the series'
            // DTSTART.
            EXPECT_EQ(item->start().toStdString(), onPhone.front().toStdString());
        }
    }
}

} // namespace
} // namespace outlooktest
