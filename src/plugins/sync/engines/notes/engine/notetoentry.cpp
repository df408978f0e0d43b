// Notes documents to versit entries: appointments, all-day events and anniversaries as
// VEVENTs, tasks as VTODOs and persons as VCARDs; the readers of text, name and time items; and
// times between Notes TIMEs and versit texts.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/enginetexts.h"
#include "sync/engines/notes/engine/eventimportance.h"
#include "sync/engines/notes/engine/pcclock.h"
#include "sync/engines/notes/records/compositerecords.h"

#include "syncmodel/bytes/base64encdec.h"
#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/zoneclock.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/repeat.h"

#include <QFile>

#include <cstring>

namespace notesengine {

using namespace syncmodel;

namespace {

// Capacity for items read as one line. ItemValueText gives back at most one character less, so
// 1023, and makes its buffer three times as large in bytes.
constexpr int kShortText = 1024;
constexpr std::int16_t kNotes6 = 6;
constexpr std::int16_t kNotes8 = 8;
// The bounds are inclusive: dateOf gives a date for the years 100 and 4500 themselves, and none
// for a year outside them.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 4500;
// The to-do categories are paired by index: text kTodoCategoryText + 2 is replaced by
// kPhoneCategoryText + 2. Both runs of texts must keep the same order and hold this many entries.
constexpr int kCategoryTexts = 6;

/// A property from the item's text, when there is one.
struct TextRow
{
    // Null leaves the row out, which is how personToEntry drops the telephone slots that it reads
    // from Notes 8 on.
    const char* item;
    const char16_t* property;
    const char16_t* parameters;
};

// The width is fixed, with zeros in front, and callers rely on it: the first eight characters are
// the day and the rest is the clock. The 5th of March 2024 at 9:07 gives 20240305T090700. No zone
// is added here; exchangedTime appends the Z itself.
QString formatTime(int year, int month, int day, int hour, int minute, int second)
{
    return u"%1%2%3T%4%5%6"_qs.arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'))
        .arg(hour, 2, 10, QChar(u'0'))
        .arg(minute, 2, 10, QChar(u'0'))
        .arg(second, 2, 10, QChar(u'0'));
}

/// The date's fields, of no zone.
TIME fieldsOf(const CDateTime& date)
{
    // Zone and dst stay 0, so the runtime would read these fields as UTC. momentToTime wants just
    // that, while TextToTime calls FillTimeZone before it converts.
    TIME time{};
    time.year = date.GetYear();
    time.month = date.GetMonth();
    time.day = date.GetDay();
    time.hour = date.GetHour();
    time.minute = date.GetMinute();
    time.second = date.GetSecond();
    return time;
}

// Joins the parts into one structured value. When every part is empty the result is empty too,
// even with keepEmpty, so that addText writes no property made of separators alone.
QString compoundText(const QStringList& parts, bool keepEmpty)
{
    CvCompoundValue value(int(parts.size()), keepEmpty);
    bool any = false;
    for (int index = 0; index < parts.size(); ++index) {
        if (!parts[index].isEmpty() || keepEmpty)
            value.SetComponent(index, parts[index]);
        any = any || !parts[index].isEmpty();
    }
    QString text;
    if (!any || !value.Join(text, false))
        return {};
    return text;
}

} // namespace

// Takes the moment from time.GM and writes it as text by the PC's clock, or in UTC with gmt. It
// overwrites the zone and the fields of time, so a caller that still needs them passes a copy;
// dateOf reads the year from them afterwards. The result is 0 also when there is no date: callers
// have to look at whether the text is empty.
int CSynchApp::TimeToText(TIME& time, QString& out, bool zeroSeconds, bool zeroClock, bool gmt)
{
    if (gmt) {
        time.zone = 0;
        time.dst = 0;
    } else {
        FillTimeZone(time);
    }
    api().TimeGMToLocalZone(&time);
    // Negative fields stand for a part that the moment lacks. Without a date the year becomes 0
    // and the text stays empty; without a clock the text shows midnight.
    if (time.year < 0 || time.month < 0 || time.day < 0)
        time.year = time.month = time.day = 0;
    if (time.hour < 0)
        time.hour = time.minute = time.second = 0;
    out.clear();
    if (time.year < 1)
        return 0;
    out = formatTime(time.year, time.month, time.day, zeroClock ? 0 : time.hour,
                     zeroClock ? 0 : time.minute, zeroSeconds || zeroClock ? 0 : time.second);
    // Only a full time takes the exchange form. Days and times cut to the minute stay plain local
    // texts, and a UTC text must not be converted once more.
    if (!gmt && !zeroSeconds && !zeroClock)
        out = exchangedTime(time, out);
    return 0;
}

// Gives the exchange form of a local time, which needs both the clock's text and the moment behind
// it. The copy keeps GM, so expanding it again in zone 0 yields the same moment in UTC. If either
// text does not parse, the local text is returned unchanged.
QString CSynchApp::exchangedTime(const TIME& local, const QString& text)
{
    TIME utc = local;
    utc.zone = 0;
    utc.dst = 0;
    api().TimeGMToLocalZone(&utc);
    CDateTime moment;
    const QString utcText =
        formatTime(utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second) + u'Z';
    ParseIsoDateTimeAsIs(&utcText, moment);
    CDateTime clock;
    ParseIsoDateTimeAsIs(&text, clock);
    return moment.IsValid() && clock.IsValid() ? FormatExchangeDateTime(clock, moment, true) : text;
}

// The fields of moment are in UTC, since fieldsOf leaves the zone at 0 for TimeLocalToGM. With
// oneSecond, a time at second 0 moves to second 1 and other seconds stay. Returns 1 when the
// runtime refuses the fields, otherwise 0.
int CSynchApp::momentToTime(const CDateTime& moment, TIME& time, bool oneSecond)
{
    time = fieldsOf(moment);
    if (oneSecond && time.second == 0)
        time.second = 1;
    if (api().TimeLocalToGM(&time))
        return 1;
    // The fields go back to the PC's clock, as every caller reads them.
    FillTimeZone(time);
    api().TimeGMToLocalZone(&time);
    return 0;
}

// The way back from TimeToText: 0 means that time.GM is set, 1 that the text gave no time. The
// exact moments, a text ending in Z and a local time that the clock shows twice, go through
// momentToTime; the rest is read as fields on the PC's clock.
int CSynchApp::TextToTime(const QString& text, TIME& time, bool oneSecond, bool late, bool allDay)
{
    // An empty text counts as success and gives the minimum date, which keeps it apart from a text
    // that cannot be read. The fields of time are left as the caller passed them.
    if (text.isEmpty()) {
        api().TimeConstant(TIMEDATE_MINIMUM, &time.GM);
        return 0;
    }
    // A day is the one that the PC's clock of its year shows, also for a time in UTC.
    CDateTime parsed;
    ParseIsoDateTime(&text, parsed);
    // A text that does not read as a date gives no time, so that nothing is written from it.
    if (!parsed.IsValid() || text.size() < 8)
        return 1;
    // A time in UTC names its moment, where the PC's clock may pass the same time twice; a time
    // of that clock that it shows twice in that year names the first.
    if (!allDay && !late && text.endsWith(u'Z')) {
        CDateTime moment;
        ParseIsoDateTimeAsUtc(&text, moment);
        return momentToTime(moment, time, oneSecond);
    }
    // The first pass has to be handed on as a moment: the local fields alone are the same for both
    // passes of the repeated hour.
    if (const CDateTime firstPass = FirstPassOnSystemClock(parsed);
        !allDay && !late && firstPass.IsValid())
        return momentToTime(firstPass, time, oneSecond);
    time = fieldsOf(parsed);
    // An all-day entry gets fixed hours on its day, 4:00 for the start and 20:00 for the end
    // (late). For 20240305 these are 04:00 and 20:00 on the 5th, whatever clock the text had.
    if (allDay) {
        time.hour = late ? 20 : 4;
        time.minute = 0;
        time.second = 0;
    } else {
        if (oneSecond && time.second == 0)
            time.second = 1;
        // Late without allDay means the end of the day, 23:59:59, and replaces the clock of the
        // text together with the second set above.
        if (late) {
            time.hour = 23;
            time.minute = 59;
            time.second = 59;
        }
    }
    // TimeLocalToGM reads the fields by the zone and dst in time, so these must be filled for this
    // very date first.
    FillTimeZone(time);
    return api().TimeLocalToGM(&time) ? 1 : 0;
}

// Reads an item of whatever type as text. The buffer has three bytes for each character, since a
// character may take that many in LMBCS, and is capped at 65535 because the runtime takes its size
// as a WORD. A missing or empty item gives an empty text.
QString CSynchApp::ItemValueText(NOTEHANDLE note, const char* name, int capacity)
{
    QByteArray buffer(std::min(capacity * 3, 0xFFFF), '\0');
    const WORD length = api().NSFItemGetText(note, name, buffer.data(), WORD(buffer.size()));
    if (length == 0)
        return {};
    return LmbcsToString(buffer.left(length)).left(capacity - 1);
}

// For items that become one line: zero characters between values turn into spaces. The return
// value is the length, so a result above 0 also tells callers that they may look at the first
// character.
int CSynchApp::GetItemText(NOTEHANDLE note, const char* name, QString& out, int capacity)
{
    out = ItemValueText(note, name, capacity);
    out.replace(QChar(0), QChar(u' '));
    return int(out.size());
}

// For long texts, where line breaks matter. Text and rich text are converted item by item, since a
// long body may be spread over several items of the same name; other types go through
// ItemValueText. Returns the length, 0 for a missing item.
int CSynchApp::ReadItemText(NOTEHANDLE note, const char* name, QString& out)
{
    out.clear();
    BLOCKID item{}, value{};
    WORD type = 0;
    DWORD length = 0;
    if (api().NSFItemInfo(note, name, WORD(std::strlen(name)), &item, &type, &value, &length)
        != NOERROR)
        return 0;
    // The cap 0x5555 is 21845, and three times that is 65535, exactly the largest buffer that
    // ItemValueText makes. The 1 added to the length makes up for the character that ItemValueText
    // takes off.
    if (type != TYPE_TEXT && type != TYPE_COMPOSITE) {
        // Here a zero character separates lines, as in text items.
        out = ItemValueText(note, name, int(std::min<DWORD>(length + 1, 0x5555)));
        out.replace(QChar(0), u"\r\n"_qs);
        return int(out.size());
    }
    // A tab is part of the user's text, as in a contact's comment: the runtime keeps it.
    constexpr BOOL kKeepTabs = 0;
    STATUS status = NOERROR;
    // Goes through the items of this name until NSFItemInfoNext finds no more. One that cannot be
    // converted adds nothing and the walk continues; stopping there would lose the rest of the
    // body.
    while (status == NOERROR) {
        DHANDLE text = NULLHANDLE;
        DWORD textLength = 0;
        if (api().ConvertItemToText(value, length, "\r\n", 0xFFFF, &text, &textLength, kKeepTabs)
            == NOERROR) {
            const char* bytes = static_cast<const char*>(api().OSLockObject(text));
            // The length comes from the conversion and not from a closing zero, so the text is
            // taken whole.
            if (bytes)
                out += LmbcsToString(QByteArray(bytes, qsizetype(textLength)));
            api().OSUnlockObject(text);
            api().OSMemFree(text);
        }
        const BLOCKID previous = item;
        status = api().NSFItemInfoNext(note, previous, name, WORD(std::strlen(name)), &item, &type,
                                       &value, &length);
    }
    return int(out.size());
}

// Joins the names with semicolons in their short form: CN=Ann/OU=Sales/O=Org becomes
// Ann/Sales/Org. A name that the runtime cannot shorten goes as it is stored, and empty entries
// leave no separator behind.
int CSynchApp::ReadNameList(NOTEHANDLE note, const char* name, QString& out)
{
    out.clear();
    const WORD count = api().NSFItemGetTextListEntries(note, name);
    for (WORD index = 0; index < count; ++index) {
        char entry[256] = {};
        // One byte less than the buffer holds, so that the zeroed array still ends the text for
        // DNAbbreviate.
        const WORD length = api().NSFItemGetTextListEntry(note, name, index, entry, 255);
        if (length == 0)
            continue;
        char abbreviated[256] = {};
        const char* shown =
            api().DNAbbreviate(0, nullptr, entry, abbreviated, 256, nullptr) == NOERROR
                ? abbreviated
                : entry;
        if (!out.isEmpty())
            out += u';';
        out += LmbcsToString(shown);
    }
    return int(out.size());
}

// Gives the days of a time list on the PC's clock, with the clock set to zero, as in
// 20240305T000000. The result is in the list, as the return value is 0 in all cases; a missing
// item, another type or a value shorter than a RANGE leaves the list empty.
int CSynchApp::ReadTimeList(NOTEHANDLE note, const char* name, QStringList& list)
{
    list.clear();
    BLOCKID item{}, value{};
    WORD type = 0;
    DWORD length = 0;
    if (api().NSFItemInfo(note, name, WORD(std::strlen(name)), &item, &type, &value, &length)
            != NOERROR
        || type != TYPE_TIME_RANGE || length < sizeof(RANGE))
        return 0;
    const char* bytes = static_cast<const char*>(api().OSLockObject(value.pool));
    if (!bytes)
        return 0;
    for (const TIMEDATE& moment : TimeListMoments(bytes + value.block, length)) {
        TIME time{};
        time.GM = moment;
        QString text;
        TimeToText(time, text, true, true, false);
        list.append(text);
    }
    api().OSUnlockObject(value.pool);
    return 0;
}

// The latest moment of a time list as a full time. The moments themselves are compared, so the
// list may be in any order. An empty text means that there is no usable list.
QString CSynchApp::lastListedTime(NOTEHANDLE note, const char* name)
{
    BLOCKID item{}, value{};
    WORD type = 0;
    DWORD length = 0;
    if (api().NSFItemInfo(note, name, WORD(std::strlen(name)), &item, &type, &value, &length)
            != NOERROR
        || type != TYPE_TIME_RANGE || length < sizeof(RANGE))
        return {};
    const char* bytes = static_cast<const char*>(api().OSLockObject(value.pool));
    if (!bytes)
        return {};
    const std::vector<TIMEDATE> moments = TimeListMoments(bytes + value.block, length);
    // The moments are copies by now, so the pool can be unlocked before they are compared.
    api().OSUnlockObject(value.pool);
    if (moments.empty())
        return {};
    TIME time{};
    time.GM = *std::max_element(moments.begin(), moments.end(), [&](TIMEDATE a, TIMEDATE b) {
        return api().TimeDateCompare(&a, &b) < 0;
    });
    QString text;
    TimeToText(time, text, false, false, false);
    return text;
}

// The days of the series that the note no longer holds, each joined with the given clock. If the
// parent lists 20240304, 20240311 and 20240318, the note keeps the first and the last, and the
// clock is T090000, the result is 20240311T090000. A day listed twice is given once.
QStringList CSynchApp::exceptionTimes(NOTEHANDLE note, NOTEHANDLE parent, const QString& clock)
{
    const QStringList kept = listedDays(note, "RepeatInstanceDates");
    QStringList exceptions;
    for (const QString& day : listedDays(parent, "RepeatDates")) {
        if (!kept.contains(day) && !exceptions.contains(day + clock))
            exceptions << day + clock;
    }
    return exceptions;
}

// An empty list on either side counts as no difference. ShiftRepeatDays depends on this, as it
// takes the first entry of both lists without asking.
int CSynchApp::TextListsDiffer(const QStringList& first, const QStringList& second)
{
    if (first.isEmpty() || second.isEmpty())
        return 0;
    return first != second ? 1 : 0;
}

// Leaves out the property when the value is empty. The converters below lean on this: they hand
// over what they read without checking, and a note with none of the items ends up as an entry
// without properties.
void CSynchApp::addText(CEntry& entry, const QString& name, const QString& parameters,
                        const QString& value)
{
    if (!value.isEmpty())
        entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

void CSynchApp::addItemText(CEntry& entry, NOTEHANDLE note, const char* item, const QString& name,
                            const QString& parameters)
{
    QString text;
    GetItemText(note, item, text, kShortText);
    addText(entry, name, parameters, text);
}

// Clears time first, so that no fields of an earlier read survive. Only GM is filled here; the
// zone and the fields come from a later conversion such as TimeToText.
bool CSynchApp::timeOf(NOTEHANDLE note, const char* item, TIME& time)
{
    time = TIME{};
    return api().NSFItemGetTime(note, item, &time.GM) != 0;
}

// The date is read in UTC, so that the PC's zone cannot move a birthday to the day before or
// after. The result has eight characters, such as 20240305.
QString CSynchApp::dateOf(NOTEHANDLE note, const char* item)
{
    TIME time{};
    if (!timeOf(note, item, time))
        return {};
    QString text;
    TimeToText(time, text, false, false, true);
    // TimeToText has put the year into time, and a moment without a date has the year 0 there, so
    // this check drops it as well.
    if (time.year < kFirstYear || time.year > kLastYear)
        return {};
    return text.left(8);
}

// Turns one note into an entry by its data type. Returns 1 when the mail cannot be read or the
// entry gets no property, 0 otherwise. An expand set to true tells the caller that the repeat was
// not written as a rule.
int CSynchApp::NoteToEntry(NOTEHANDLE note, CEntry& entry, std::int16_t dataType, bool skipContent,
                           bool reading, bool& sizeExceeded, bool& expand)
{
    sizeExceeded = false;
    expand = false;
    NOTEID id = 0;
    api().NSFNoteGetInfo(note, _NOTE_ID, &id);
    // The id of the note in upper-case hexadecimal: note 2302 has the UID 8FE.
    entry.SetUid(
        std::make_unique<CvProperty>(u"UID"_qs, QString(), QString::number(id, 16).toUpper()));
    switch (dataType) {
    case kAppointments:
    case kEvents:
    case kAnniversaries:
        appointmentToEntry(note, entry, dataType, expand);
        // What a write leaves is read back as the read pass reads it, without naming it again.
        if (!expand && dataType != kEvents)
            keepRepeatsThatThePhoneHolds(note, entry, dataType, reading);
        break;
    case kToDos:
        todoToEntry(note, entry, expand);
        if (!expand)
            keepRepeatsThatThePhoneHolds(note, entry, kToDos, reading);
        break;
    case kContacts:
        personToEntry(note, entry);
        break;
    case kEmail:
        if (mailToEntry(note, entry, skipContent, reading, sizeExceeded) != 0)
            return 1;
        break;
    default:
        break;
    }
    return entry.GetData()->GetCount() == 0 ? 1 : 0;
}

// Serves timed appointments, all-day events and anniversaries. The last two lose their clock in
// DTSTART; DTEND is written with its time for all three.
void CSynchApp::appointmentToEntry(NOTEHANDLE note, CEntry& entry, std::int16_t dataType,
                                   bool& expand)
{
    const bool allDay = dataType == kEvents || dataType == kAnniversaries;
    QString subject;
    ReadItemText(note, "Subject", subject);
    const QString prefix = string(kAnniversaryPrefixText);
    // The prefix is removed once and only from the front; a subject without it stays as it is.
    if (dataType == kAnniversaries && !prefix.isEmpty() && subject.startsWith(prefix))
        subject.remove(0, prefix.size());
    addText(entry, u"SUMMARY"_qs, {}, subject);

    TIME start{};
    const bool hasStart = timeOf(note, "StartDateTime", start);
    // TimeToText rewrites what it is given, and start is needed again for a missing end and for
    // the alarm.
    TIME startCopy = start;
    QString text;
    if (hasStart) {
        TimeToText(startCopy, text, allDay, allDay, false);
        addText(entry, u"DTSTART"_qs, {}, text);
    }
    TIME end{};
    // Without an end the entry ends when it starts: the comma expression copies start and makes
    // the condition true. With neither time there is no DTEND.
    if (timeOf(note, "EndDateTime", end) || (hasStart && (end = start, true))) {
        TimeToText(end, text, false, false, false);
        addText(entry, u"DTEND"_qs, {}, text);
    }
    QString flag;
    // Asks for the item itself, because a missing one must give no STATUS, while one that is empty
    // or does not begin with 1 gives CONFIRMED.
    if (hasItem(note, "BookFreeTime")) {
        GetItemText(note, "BookFreeTime", flag, kShortText);
        addText(entry, u"STATUS"_qs, {}, flag.startsWith(u'1') ? u"TENTATIVE"_qs : u"CONFIRMED"_qs);
    }
    addConfidentiality(note, entry);
    if (GetItemText(note, "Importance", text, kShortText) > 0) {
        if (const QString priority = EventPriorityOf(text); !priority.isEmpty())
            addText(entry, u"PRIORITY"_qs, {}, priority);
    }

    NUMBER alarm = 0;
    // An alarm needs the start, from which the offset counts. The number in $Alarm is not looked
    // at; that it can be read is enough.
    if (api().NSFItemGetNumber(note, "$Alarm", &alarm) && hasStart) {
        TIME run = start;
        NUMBER offset = 0;
        if (api().NSFItemGetNumber(note, "$AlarmOffset", &offset)) {
            // The offset is in minutes and negative before the start: -15 with a start at 9:00
            // rings at 8:45. It goes before $AlarmTime, which is a moment of its own and is read
            // only when there is no offset.
            api().TimeDateAdjust(&run.GM, 0, std::int32_t(offset), 0, 0, 0, 0);
            TimeToText(run, text, allDay, false, false);
        } else if (timeOf(note, "$AlarmTime", run)) {
            TimeToText(run, text, false, false, false);
        } else {
            text.clear();
        }
        if (!text.isEmpty()) {
            CvAAlarm value;
            value.runTime = text;
            QString formatted;
            value.Format(formatted);
            addText(entry, u"AALARM"_qs, {}, formatted);
            // An alarm of Notes shows the entry.
            syncmodel::MarkAsDisplayAlarm(*entry.GetData());
        }
    }
    QString body;
    ReadItemText(note, "Body", body);
    addText(entry, u"DESCRIPTION"_qs, {}, body);
    repeatRule(note, entry, dataType, expand);
    addItemText(entry, note, "Location", u"LOCATION"_qs);
    if (dataType == kAppointments && (mainSettings().GetRunFlags2(engineNode(dataType)) & 0x02)) {
        QString room;
        GetItemText(note, "Room", room, kShortText);
        // At most one room is written: RoomToReserve counts only where Room is empty.
        if (room.isEmpty())
            GetItemText(note, "RoomToReserve", room, kShortText);
        addText(entry, u"X-ROOMS"_qs, {}, room);
    }
}

// Like appointmentToEntry, but due and start are plain days, and the completion keeps its clock.
void CSynchApp::todoToEntry(NOTEHANDLE note, CEntry& entry, bool& expand)
{
    QString text;
    ReadItemText(note, "Subject", text);
    addText(entry, u"SUMMARY"_qs, {}, text);
    const struct
    {
        const char* item;
        const char16_t* property;
        bool dateOnly;
    } times[] = {{"DueDateTime", u"DUE", true},
                 {"StartDateTime", u"DTSTART", true},
                 {"COMPLETEDDATETIME", u"COMPLETED", false}};
    for (const auto& row : times) {
        TIME time{};
        // A missing item must be skipped here, since text still holds the value read before it.
        if (!timeOf(note, row.item, time))
            continue;
        TimeToText(time, text, row.dateOnly, row.dateOnly, false);
        addText(entry, QString::fromUtf16(row.property), {}, text);
    }
    // Done with no time, as a phone's to-do done with no date came: its status says it.
    if (isDoneByStateAlone(note))
        addText(entry, u"STATUS"_qs, {}, u"COMPLETED"_qs);
    // The length is tested first, as front() needs a character. An importance that does not begin
    // with 1, 2 or 3 gives no priority.
    if (GetItemText(note, "Importance", text, kShortText) > 0
        && QStringLiteral("123").contains(text.front()))
        addText(entry, u"PRIORITY"_qs, {}, text);
    GetItemText(note, "Categories", text, kShortText);
    for (int index = 0; index < kCategoryTexts; ++index) {
        // The whole text has to equal a Notes name; another category goes on unchanged. The loop
        // ends at the first match, or the phone's name could be taken for a later Notes name and
        // be replaced again.
        const QString notesName = string(kTodoCategoryText + index);
        if (!notesName.isEmpty() && text == notesName) {
            text = string(kPhoneCategoryText + index);
            break;
        }
    }
    addText(entry, u"CATEGORIES"_qs, {}, text);
    ReadItemText(note, "Body", text);
    addText(entry, u"DESCRIPTION"_qs, {}, text);
    NUMBER alarm = 0, offset = 0;
    TIME start{};
    // All three items are needed, with no fallback to $AlarmTime. The offset counts from the start
    // and not from the due date: -30 with a start at 8:00 gives 7:30.
    if (api().NSFItemGetNumber(note, "$Alarm", &alarm)
        && api().NSFItemGetNumber(note, "$AlarmOffset", &offset)
        && timeOf(note, "StartDateTime", start)) {
        api().TimeDateAdjust(&start.GM, 0, std::int32_t(offset), 0, 0, 0, 0);
        TimeToText(start, text, true, false, false);
        CvAAlarm value;
        value.runTime = text;
        QString formatted;
        value.Format(formatted);
        addText(entry, u"AALARM"_qs, {}, formatted);
        // An alarm of Notes shows the entry.
        syncmodel::MarkAsDisplayAlarm(*entry.GetData());
    }
    repeatRule(note, entry, kToDos, expand);
    addConfidentiality(note, entry);
}

// True for an item of whatever type, also an empty one, which the text readers cannot tell from a
// missing one. The sending of mail finds its marks with it too.
bool CSynchApp::hasItem(NOTEHANDLE note, const char* name)
{
    BLOCKID item{}, value{};
    WORD type = 0;
    DWORD length = 0;
    return api().NSFItemInfo(note, name, WORD(std::strlen(name)), &item, &type, &value, &length)
           == NOERROR;
}

// Without the item there is no CLASS. If it is there, a text beginning with 1 means PRIVATE and
// everything else, also an empty text, PUBLIC.
void CSynchApp::addConfidentiality(NOTEHANDLE note, CEntry& entry)
{
    if (!hasItem(note, "OrgConfidential"))
        return;
    QString flag;
    GetItemText(note, "OrgConfidential", flag, kShortText);
    addText(entry, u"CLASS"_qs, {}, flag.startsWith(u'1') ? u"PRIVATE"_qs : u"PUBLIC"_qs);
}

// The note holds its own instances, while the pattern lies in a parent document named by ApptUNID.
// The pattern is read from there and classed by how complex it is; if the run flags have the bit
// of that class, expand is set and no rule is written, otherwise RRULE and EXDATE are. Without a
// readable parent the entry goes as a single one. Each way out after the parent is open has to
// close it.
void CSynchApp::repeatRule(NOTEHANDLE note, CEntry& entry, std::int16_t dataType, bool& expand)
{
    QString repeats;
    GetItemText(note, "Repeats", repeats, kShortText);
    if (repeats != u"1"_qs)
        return;
    QString unidText;
    GetItemText(note, "ApptUNID", unidText, 1024);
    const std::optional<UNID> unid = UnidFromText(unidText.toLatin1());
    NOTEHANDLE parent = NULLHANDLE;
    // The parent is looked up in the appointments' database for to-dos as well.
    if (!unid || api().NSFNoteOpenByUNID(databaseOf(kAppointments), &*unid, 10, &parent) != NOERROR)
        return;

    CvRepeat rule;
    std::uint32_t repeatClass = kSimpleRepeat;
    QString unit;
    GetItemText(parent, "RepeatUnit", unit, kShortText);
    QString intervalText;
    GetItemText(parent, "RepeatInterval", intervalText, kShortText);
    // A missing or unreadable interval is 0, which the tests below treat like 1, except for
    // anniversaries.
    const int interval = intervalText.isEmpty() ? 0 : intervalText.toInt();
    rule.interval = interval;
    QStringList adjust;
    const WORD count = api().NSFItemGetTextListEntries(parent, "RepeatAdjust");
    for (WORD index = 0; index < count; ++index) {
        char value[1024] = {};
        const WORD length =
            api().NSFItemGetTextListEntry(parent, "RepeatAdjust", index, value, 1023);
        adjust.append(LmbcsToString(QByteArray(value, length)));
    }
    TIME repeatStart{};
    timeOf(parent, "RepeatStartDate", repeatStart);
    TIME localStart = repeatStart;
    FillTimeZone(localStart);
    // The month must be that of the PC's clock: 1 March at 0:30, one hour ahead of UTC, is still
    // February in UTC. The clamp keeps the index into the months valid when the parent has no
    // start date.
    api().TimeGMToLocalZone(&localStart);
    const int startMonth = std::clamp(localStart.month, 1, 12);
    const std::uint32_t runFlags = mainSettings().GetRunFlags2(engineNode(dataType));

    // Anniversaries are yearly or have no rule at all: another unit sets expand by the custom bit
    // alone and leaves.
    if (dataType == kAnniversaries) {
        if (unit == u"YD"_qs || unit == u"Y"_qs) {
            rule.frequency = CvRepeat::kYearlyByMonth;
            rule.months[startMonth - 1] = 1;
            expand = (interval > 1 && (runFlags & kExtendedRepeat))
                     || (interval == 1 && (runFlags & kSimpleRepeat));
        } else {
            expand = (runFlags & kCustomRepeat) != 0;
            api().NSFNoteClose(parent);
            return;
        }
    } else if (unit == u"D"_qs) {
        rule.frequency = CvRepeat::kDaily;
        repeatClass = interval > 1 ? kExtendedRepeat : kSimpleRepeat;
    } else if (unit == u"W"_qs) {
        rule.frequency = CvRepeat::kWeekly;
        for (const QString& day : adjust)
            rule.weekdays[0][std::clamp(day.toInt(), 0, 6)] = 1;
        // Two weeks still count as simple here, unlike the other units, where an interval of 2 is
        // extended. More than one weekday makes the pattern complex whatever the interval.
        repeatClass = adjust.size() > 1 ? kComplexRepeat
                      : interval > 2    ? kExtendedRepeat
                                        : kSimpleRepeat;
    } else if (unit == u"MD"_qs) {
        rule.frequency = CvRepeat::kMonthlyByDay;
        // Days count from 1 and the array from 0, so day 15 sets monthDays[14].
        for (const QString& day : adjust)
            rule.monthDays[std::clamp(day.toInt(), 1, 31) - 1] = 1;
        repeatClass = adjust.size() > 1 ? kComplexRepeat
                      : interval > 1    ? kExtendedRepeat
                                        : kSimpleRepeat;
    } else if (unit == u"MP"_qs) {
        rule.frequency = CvRepeat::kMonthlyByPosition;
        for (const QString& position : adjust) {
            if (position.isEmpty())
                continue;
            // The first character is the week and the last one the weekday: a position that starts
            // with 2 and ends with 4 sets weekdays[1][4]. A week below 1, or no digit, is taken as
            // the first, and 5 or more as the last.
            int week = position.front().digitValue();
            week = week < 1 ? 1 : week >= 5 ? 6 : week;
            const int day = std::clamp(position.back().digitValue(), 0, 6);
            // The last week is the first row counted from the month's end.
            rule.weekdays[week == 6 ? 5 : week - 1][day] = 1;
        }
        repeatClass = kComplexRepeat;
    } else if (unit == u"YD"_qs || unit == u"Y"_qs) {
        rule.frequency = CvRepeat::kYearlyByMonth;
        rule.months[startMonth - 1] = 1;
        repeatClass = interval > 1 ? kExtendedRepeat : kSimpleRepeat;
    } else {
        // No frequency is set for an unknown unit, so if the entry is not expanded either, it goes
        // without a rule.
        repeatClass = kCustomRepeat;
    }
    if (dataType != kAnniversaries && (runFlags & repeatClass)) {
        expand = true;
    }
    if (!expand && rule.frequency != CvRepeat::kNone) {
        QStringList shown, stored;
        ReadTimeList(note, "CalendarDateTime", shown);
        ReadTimeList(note, "RepeatInstanceDates", stored);
        // The days shown may differ from the days stored, and the rule has to follow the shown
        // ones. It must be shifted before it is formatted below.
        if (TextListsDiffer(shown, stored))
            ShiftRepeatDays(rule, parent, shown, stored);
        // The series ends with the last instance that the note holds, by its due date for a to-do
        // and by its start otherwise.
        const char* instanceItem = dataType == kToDos ? "DueDateTime" : "StartDateTime";
        QString last = lastListedTime(note, instanceItem);
        // An all-day entry's times are its days, as its DTSTART is.
        if (!last.isEmpty() && (dataType == kEvents || dataType == kAnniversaries))
            last = last.left(8) + u"T000000"_qs;
        if (!last.isEmpty())
            rule.endDate = last;
        // The exceptions lie on their own days at the series' time on the PC's clock, also where
        // the last instance is the second pass of the hour that the clock repeats, in UTC.
        rule.exceptionDates = exceptionTimes(note, parent, TimeOnPcClock(last).mid(8));
        QString text;
        QString exceptions;
        rule.Format(text, &exceptions, false);
        addText(entry, u"RRULE"_qs, {}, text);
        addText(entry, u"EXDATE"_qs, {}, exceptions);
    }
    api().NSFNoteClose(parent);
}

// Moves the rule by the whole days between the first shown and the first stored day: 20240305
// against 20240304 is one day forward. Both lists must have an entry, which TextListsDiffer has
// made sure of. Without a start date in the parent the rule stays as it is.
int CSynchApp::ShiftRepeatDays(CvRepeat& rule, NOTEHANDLE parent, const QStringList& shown,
                               const QStringList& stored)
{
    CDateTime first;
    CDateTime second;
    ParseIsoDateTime(&shown.front(), first);
    ParseIsoDateTime(&stored.front(), second);
    const long days = long(first.SecondsSince(second) / 86400);
    if (days == 0)
        return 0;
    TIME day{};
    if (!timeOf(parent, "RepeatStartDate", day))
        return 0;
    FillTimeZone(day);
    // The rule is moved one day at a time, since each step needs the date it has reached: going on
    // from the end of a month is not the same as going on within it.
    for (long step = 0; step < std::labs(days); ++step) {
        api().TimeDateAdjust(&day.GM, 0, 0, 0, days > 0 ? 1 : -1, 0, 0);
        QString reference;
        // The conversion works on a copy, so that day is changed by the adjustment alone.
        TIME copy = day;
        TimeToText(copy, reference, false, false, false);
        if (days > 0)
            rule.ShiftForwardOneDay(reference, false);
        else
            rule.ShiftBackOneDay(reference, false);
    }
    return 0;
}

// Which items are read, and under which parameters they go out, depends on the Notes version. The
// parameters tell slots of the same property apart, so a change here moves values between the
// phone's fields.
void CSynchApp::personToEntry(NOTEHANDLE note, CEntry& entry)
{
    const bool keepEmpty = mainSettings().GetTrueCompositeFields() != 0;
    const bool notes8 = m_notesMajor >= kNotes8;
    // For one-line items; the variant below keeps line breaks, which street addresses and comments
    // need.
    const auto item = [&](const char* name) {
        QString text;
        GetItemText(note, name, text, kShortText);
        return text;
    };
    const auto itemLong = [&](const char* name) {
        QString text;
        ReadItemText(note, name, text);
        return text;
    };
    QString title = item("Title");
    QString suffix = item("Suffix");
    if (m_notesMajor >= kNotes6) {
        // A 0 in these two items is not text to show and would otherwise appear in the name.
        if (title == u"0"_qs)
            title.clear();
        if (suffix == u"0"_qs)
            suffix.clear();
    }
    // The order is fixed by the vCard: family name, given name, middle names, prefix, suffix. The
    // title from Notes is therefore fourth.
    addText(
        entry, u"N"_qs, {},
        compoundText({item("LastName"), item("FirstName"), item("MiddleInitial"), title, suffix},
                     keepEmpty));
    addText(entry, u"ORG"_qs, {},
            compoundText({item("CompanyName"), item("Department")}, keepEmpty));
    addText(entry, u"TITLE"_qs, {}, item("JobTitle"));
    const auto address = [&](const char* street, const char* city, const char* state,
                             const char* zip, const char* country, const QString& parameters) {
        // ADR has seven parts. The first two, post office box and extended address, have no item
        // here but must hold their places, or the street would be read as one of them.
        addText(entry, u"ADR"_qs, parameters,
                compoundText({QString(), QString(), itemLong(street), itemLong(city),
                              itemLong(state), itemLong(zip), itemLong(country)},
                             keepEmpty));
    };
    address("OfficeStreetAddress", "OfficeCity", "OfficeState", "OfficeZip", "OfficeCountry",
            u"WORK"_qs);
    address("StreetAddress", "City", "State", "Zip", "Country", u"HOME"_qs);
    if (notes8)
        address("OtherStreetAddress", "OtherCity", "OtherState", "OtherZip", "OtherCountry", {});

    const TextRow phones[] = {
        {"OfficePhoneNumber", u"TEL", u"WORK"},
        {notes8 ? "PhoneNumber_9" : nullptr, u"TEL", u"WORK;2"},
        {"PhoneNumber", u"TEL", u"HOME"},
        {notes8 ? "PhoneNumber_10" : nullptr, u"TEL", u"HOME;2"},
        {"CellPhoneNumber", u"TEL", u"CELL"},
        {"OfficeFAXPhoneNumber", u"TEL", notes8 ? u"FAX" : u"WORK;FAX"},
        {"HomeFAXPhoneNumber", u"TEL", notes8 ? u"FAX;2" : u"HOME;FAX"},
        {"PhoneNumber_6", u"TEL", u"PAGER"},
        {"PersPager", u"TEL", notes8 ? u"CELL;2" : u"CELL;HOME"},
    };
    for (const TextRow& row : phones) {
        if (row.item)
            addItemText(entry, note, row.item, QString::fromUtf16(row.property),
                        QString::fromUtf16(row.parameters));
    }
    if (!notes8) {
        addItemText(entry, note, "MailAddress", u"EMAIL"_qs);
        addItemText(entry, note, "MiscPhone1", u"EMAIL"_qs, u"2"_qs);
        addItemText(entry, note, "MiscPhone2", u"EMAIL"_qs, u"3"_qs);
        addItemText(entry, note, "MiscPhone3", u"EMAIL"_qs, u"4"_qs);
    } else {
        const QString mail = item("MailAddress");
        QString work = item("email_1");
        const QString home = item("MiscPhone1");
        // The numbers cross over: MiscPhone3 is the second work address and MiscPhone2 the third.
        const QString work2 = item("MiscPhone3");
        const QString work3 = item("MiscPhone2");
        const QString home2 = item("email_5");
        // Compared in the same letter case, as the writer of the slots compares them.
        const auto same = [&](const QString& other) { return mail == other; };
        // MailAddress fills the work slot only when that is empty and no other slot has the same
        // address. If it equals the home address, WORK stays out; otherwise the phone would get
        // the address twice.
        if (work.isEmpty() && !mail.isEmpty() && !same(home) && !same(work3) && !same(work2)
            && !same(home2))
            work = mail;
        addText(entry, u"EMAIL"_qs, u"WORK"_qs, work);
        addText(entry, u"EMAIL"_qs, u"HOME"_qs, home);
        addText(entry, u"EMAIL"_qs, u"WORK;2"_qs, work2);
        addText(entry, u"EMAIL"_qs, u"WORK;3"_qs, work3);
        addText(entry, u"EMAIL"_qs, u"HOME;2"_qs, home2);
    }
    addText(entry, u"URL"_qs, notes8 ? QString() : u"WORK"_qs, item("WebSite"));
    if (notes8)
        addText(entry, u"URL"_qs, u"2"_qs, item("Blogsite"));
    addText(entry, u"BDAY"_qs, {}, dateOf(note, "Birthday"));
    addText(entry, u"NOTE"_qs, {}, itemLong("Comment"));
    const QString sort = item("AltFullNameSort");
    // The empty parts are kept here whatever the setup says, so the sort name stays the first of
    // five parts, as in N.
    if (!sort.isEmpty())
        addText(entry, u"SOUND"_qs, u"X-IRMC-N"_qs,
                compoundText({sort, QString(), QString(), QString(), QString()}, true));
    addText(entry, u"X-ASSISTANT"_qs, {}, item("Assistant"));
    if (notes8)
        addText(entry, u"X-ASSISTANT-TEL"_qs, {}, item("PhoneNumber_8"));
    addText(entry, u"X-SPOUSE"_qs, {}, item("Spouse"));
    addText(entry, u"X-CHILDREN"_qs, {}, item("Children"));
    addText(entry, u"X-CATEGORIES"_qs, {}, item("Categories"));
    addText(entry, u"X-ANNIVERSARY"_qs, {}, dateOf(note, "Anniversary"));
    addText(entry, u"X-NICKNAME"_qs, {}, item("ShortName"));
    if (notes8 && api().NSFNoteHasObjects(note, nullptr))
        addPhoto(note, entry);
}

// Writes the contact's picture to the attachment path, reads it back and adds it as base64. A
// failure at any step leaves the entry without PHOTO and does not stop the rest.
void CSynchApp::addPhoto(NOTEHANDLE note, CEntry& entry)
{
    bool done = false;
    forEachFile(note, [&](BLOCKID item, const FileObjectName& file) {
        if (done || file.size == 0 || file.name != "ContactPhoto")
            return;
        // Set before the extraction, so that the first picture decides: if it fails, a later file
        // of the same name is not tried.
        done = true;
        const QByteArray path = StringToLmbcs(m_attachmentPath);
        if (api().NSFNoteExtractFile(note, item, path.constData(), nullptr) != NOERROR)
            return;
        QFile photo(m_attachmentPath);
        const QByteArray bytes = photo.open(QIODevice::ReadOnly) ? photo.readAll() : QByteArray();
        photo.close();
        // The file is removed before the encoding, whose early return would otherwise leave it on
        // the disk.
        QFile::remove(m_attachmentPath);
        const CByteStream input(bytes);
        std::unique_ptr<CByteStream> encoded;
        // A file that could not be opened has given no bytes and ends here, too.
        if (bytes.isEmpty()
            || CBase64EncDec().Encode(&input, input.GetLength(), encoded, true, true) != 0
            || !encoded)
            return;
        // Base64 is plain ASCII, so reading it as Latin-1 changes nothing. The length is passed
        // along, as the bytes need not end with a zero.
        addText(entry, u"PHOTO"_qs, u"ENCODING=BASE64"_qs,
                QString::fromLatin1(reinterpret_cast<const char*>(encoded->GetData()),
                                    encoded->GetLength()));
    });
}

} // namespace notesengine
