// Versit entries onto Notes documents: the frame that every data type shares, the item writers,
// and the appointment, all-day event, anniversary and task forms.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/enginetexts.h"
#include "sync/engines/notes/engine/eventimportance.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/privacy.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/todostate.h"

#include "engineshell/fieldsnotkept.h"
#include "engineshell/occurrencewarnings.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace notesengine {

using namespace syncmodel;

namespace {

// Turns one Versit entry into items on an open Notes document. EntryToNote seeds a new document
// with defaults, hands the properties one by one, in the entry's order, to the writer for the data
// type, and then runs closing steps that read back what those writers stored. Order therefore
// matters: an alarm offset, for one, is counted from a start item that must already be there.
// Changes are signalled through m_modified. A repeat rule and its exception days are only
// collected in members here, with m_repeatNeeded set to ask for the series to be written.
constexpr std::int16_t kNotes6 = 6;
constexpr std::int16_t kNotes8 = 8;
constexpr int kMinutesPerDay = 1440;
constexpr int kMinutesPerHour = 60;

/// A rule whose instances step forward from the start: a known frequency and an interval of at
/// least one. The vObject codec writes no other rule; one from a phone (a zero or negative
/// interval) would put every instance on the start or before it, so it is not stored.
bool isSteppingRule(const QString& value)
{
    CvRepeat rule;
    rule.Parse(value);
    return rule.frequency != CvRepeat::kNone && rule.interval >= 1;
}

// One row of the appointment defaults: an item name and its text for each of the three calendar
// types. writeDefaults picks the column by data type number: 0 takes apt, 1 takes eve, and the
// remaining calendar type takes ann.
struct DefaultText
{
    const char* item;
    const char* apt;
    const char* eve;
    const char* ann;
};

/// A value of the user's name.
constexpr const char* kUser = "\x01";

} // namespace

// Gives the document's universal ID as 32 upper-case hex digits, the file half before the note
// half. Within each half the high word, Innards[1], comes first: File.Innards of {0x1, 0xAB}
// begins the text with 000000AB00000001. UnidFromText reads the same order back, so the two must
// change together.
QString CSynchApp::UnidText(NOTEHANDLE note)
{
    ORIGINATORID oid{};
    api().NSFNoteGetInfo(note, _NOTE_OID, &oid);
    return u"%1%2%3%4"_qs.arg(oid.File.Innards[1], 8, 16, QChar(u'0'))
        .arg(oid.File.Innards[0], 8, 16, QChar(u'0'))
        .arg(oid.Note.Innards[1], 8, 16, QChar(u'0'))
        .arg(oid.Note.Innards[0], 8, 16, QChar(u'0'))
        .toUpper();
}

// The reverse of UnidText. Text of another length, or with a character that is not a hex digit,
// gives nullopt; lower-case digits are accepted too.
std::optional<UNID> CSynchApp::UnidFromText(const QByteArray& text)
{
    // The digits are checked up front because toUInt answers 0 for text it cannot read, which
    // would look like a real word of zeros. The cast to unsigned char is needed since isxdigit is
    // undefined for negative values.
    constexpr qsizetype kUnidDigits = 32;
    if (text.size() != kUnidDigits || !std::all_of(text.begin(), text.end(), [](char digit) {
            return std::isxdigit(static_cast<unsigned char>(digit));
        }))
        return std::nullopt;
    DWORD words[4] = {};
    for (int index = 0; index < 4; ++index)
        words[index] = text.mid(index * 8, 8).toUInt(nullptr, 16);
    // The words were read high before low, while Innards holds the low word at index 0, so each
    // pair is swapped here.
    return UNID{{{words[1], words[0]}}, {{words[3], words[2]}}};
}

// The length counts QString characters before conversion, with 0xFFFF standing for the whole text.
// A zero length or an empty text stores an empty item instead of deleting it, so hasItem still
// finds the item afterwards.
STATUS CSynchApp::SetTextItem(NOTEHANDLE note, const char* name, const QString& text, WORD length)
{
    if (length == 0 || text.isEmpty())
        return api().NSFItemSetText(note, name, "", 0);
    const QByteArray lmbcs = StringToLmbcs(length == 0xFFFF ? text : text.left(length));
    // LMBCS can take more bytes than the text has characters, so the byte count is capped. The cap
    // is 0xFFFE because the Notes API reads a length of 0xFFFF as "null-terminated".
    return api().NSFItemSetText(note, name, lmbcs.constData(),
                                WORD(std::min<qsizetype>(lmbcs.size(), 0xFFFE)));
}

// Adds an item with explicit flags, which SetTextItem cannot set. It does not remove an item of
// the same name, so a caller that means to replace one deletes it first, as the room branch and
// replaceItem do.
STATUS CSynchApp::AppendTextItem(NOTEHANDLE note, WORD flags, const char* name, WORD type,
                                 const QString& text, WORD length)
{
    const QByteArray lmbcs =
        length == 0 ? QByteArray() : StringToLmbcs(length == 0xFFFF ? text : text.left(length));
    QByteArray value;
    if (type == TYPE_TEXT_LIST) {
        // A Notes text list starts with its entry count, followed by the length of each entry and
        // then the characters. The list written here has one entry: three bytes of text give the
        // head {1, 3}.
        const WORD head[2] = {1, WORD(lmbcs.size())};
        value.append(reinterpret_cast<const char*>(head), sizeof head);
    }
    value.append(lmbcs);
    return api().NSFItemAppend(note, flags, name, WORD(std::strlen(name)), type, value.constData(),
                               DWORD(value.size()));
}

// Replaces a rich text item with the given text. The text is converted in pieces, and each piece
// is appended as a further item of the same name, in order. An empty text just removes the item.
// The first failure ends the loop and is returned, with the pieces appended before it left on the
// document.
STATUS CSynchApp::WriteRichTextItem(NOTEHANDLE note, WORD flags, const char* name,
                                    const QString& text, bool pieceLimit)
{
    const QByteArray lmbcs = StringToLmbcs(text);
    api().NSFItemDelete(note, name, WORD(std::strlen(name)));
    STATUS status = NOERROR;
    constexpr qsizetype kLongestPiece = 0x7FFF;
    for (qsizetype start = 0; start < lmbcs.size() && status == NOERROR;) {
        // With pieceLimit a piece holds at most 0x7FFF bytes: 40000 bytes of plain letters become
        // pieces of 32767 and 7233. Without it they fit in one. The larger limit of 0xFFF0 leaves
        // room for the extra CR/LF byte and the two type bytes below 64 KB.
        qsizetype length = pieceLimit ? std::min(kLongestPiece, lmbcs.size() - start)
                                      : std::min<qsizetype>(lmbcs.size() - start, 0xFFF0);
        // A CR at the end of a piece keeps its LF, and no piece splits a character.
        if (start + length < lmbcs.size() && lmbcs[start + length - 1] == '\r')
            ++length;
        // The length stays at one or more, so each round of the outer loop moves forward and the
        // loop ends.
        while (start + length < lmbcs.size() && length > 1
               && (static_cast<unsigned char>(lmbcs[start + length]) & 0xC0) == 0x80)
            --length;
        DHANDLE block = NULLHANDLE;
        // Two bytes more than the text, because the converter takes an item value that begins with
        // its type word.
        status = api().OSMemAlloc(0, DWORD(length + 2), &block);
        if (status != NOERROR)
            break;
        char* bytes = static_cast<char*>(api().OSLockObject(block));
        std::memcpy(bytes, &TYPE_TEXT, sizeof TYPE_TEXT);
        std::memcpy(bytes + 2, lmbcs.constData() + start, std::size_t(length));
        api().OSUnlockObject(block);
        DHANDLE composite = NULLHANDLE;
        DWORD compositeLength = 0;
        // Both ends of the line break, CR and LF, are given as delimiters, which is why a piece
        // above is not allowed to end between them.
        status =
            api().ConvertItemToComposite(BLOCKID{block, 0}, DWORD(length + 2), 0x0A000001, "\r\n",
                                         8, &composite, &compositeLength, nullptr, nullptr, 0, 0);
        if (status == NOERROR) {
            const char* records = static_cast<const char*>(api().OSLockObject(composite));
            // The converted block begins with a type word as well. It is stepped over, since
            // NSFItemAppend gets the type as an argument of its own.
            status = api().NSFItemAppend(note, flags, name, WORD(std::strlen(name)), TYPE_COMPOSITE,
                                         records + 2, compositeLength - 2);
            api().OSUnlockObject(composite);
            api().OSMemFree(composite);
        }
        // The source block is freed whether or not the conversion worked; the composite exists,
        // and is freed, only after a successful one.
        api().OSMemFree(block);
        start += length;
    }
    return status;
}

// Stores a Versit time as a Notes time item. A value that TextToTime cannot read returns false and
// leaves the item as it was, so callers can use the result to decide about the items that go with
// it.
bool CSynchApp::setTime(NOTEHANDLE note, const char* item, const QString& value, bool oneSecond,
                        bool late, bool allDay)
{
    TIME time{};
    if (TextToTime(value, time, oneSecond, late, allDay) != 0)
        return false;
    api().NSFItemSetTime(note, item, &time.GM);
    return true;
}

// Writes the entry's properties onto the note and returns 0. The comparisons with <= rely on the
// numbering of the data types: the three calendar types come first, then to-dos. A new type has to
// be numbered with these tests in mind. Losses that the caller should report are added to
// outFlags, whose earlier bits are kept.
int CSynchApp::EntryToNote(std::int16_t dataType, CEntry& entry, NOTEHANDLE note, bool isNew,
                           std::uint32_t& outFlags)
{
    const QString unid = UnidText(note);
    // Defaults go on before the properties so that a property can override them: a new task starts
    // with Importance 99, and a PRIORITY of 1 then replaces it.
    if (isNew) {
        m_modified = true;
        writeDefaults(dataType, note, unid);
    }
    const CvData& data = *entry.GetData();
    PersonSlots mailSlots;
    MailWrite mail;
    if (dataType == kEmail) {
        // Tested before the mail defaults and properties are written, so the answer reflects the
        // document as it came in.
        mail.enterMode = !hasItem(note, "PostedDate") && !hasItem(note, "DeliveredDate");
        if (isNew)
            writeMailDefaults(note);
    }
    // Decided once, before the loop. The test compares the entry with the due and start items
    // stored on the document, and the loop is about to overwrite them.
    const bool phonesOwnStart = dataType == kToDos && isPhonesOwnStart(note, entry);
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& property = *data.GetAt(index);
        if (phonesOwnStart && property.GetName() == u"DTSTART"_qs)
            continue;
        if (dataType <= kAnniversaries)
            writeAppointmentProperty(dataType, note, property, outFlags);
        else if (dataType == kToDos)
            writeTaskProperty(note, property, outFlags);
        else if (dataType == kContacts)
            writePersonProperty(note, property, isNew, mailSlots);
        else if (dataType == kEmail)
            writeMailProperty(note, property, mail);
    }
    if (dataType <= kToDos && syncmodel::IsSoundAlarm(data))
        outFlags |= engineshell::kAlarmSoundNotKept;
    if (dataType == kEmail)
        finishMail(note, isNew, mail);
    if (dataType == kContacts)
        finishPerson(note, isNew);
    // Needs the loop to be finished: COMPLETED may have set or removed the completion time that
    // this step looks at.
    if (dataType == kToDos)
        writeDoneStatus(note, data);
    if (dataType == kToDos)
        engineshell::LogFieldsNotKept(progress(), engineshell::StartTimeNotKept(entry), entry,
                                      dataType, library().resources());
    // DTSTART stored a single time in CalendarDateTime. With start and end both in place, this
    // replaces it by a list of the days the event covers.
    if (dataType == kEvents)
        writeEventDays(note);
    return 0;
}

// Fills a new document with the items its form expects. The calendar types share one block with a
// few differences, tasks have their own, and a contact gets only its form and type. Mail is not
// handled here; its defaults come from writeMailDefaults.
void CSynchApp::writeDefaults(std::int16_t dataType, NOTEHANDLE note, const QString& unid)
{
    const QString user = m_userName;
    const auto text = [&](const char* item, const QString& value) {
        SetTextItem(note, item, value, 0xFFFF);
    };
    const auto number = [&](const char* item, double value) {
        const NUMBER number = value;
        api().NSFItemSetNumber(note, item, &number);
    };
    if (dataType <= kAnniversaries) {
        // Read across by data type: an all-day event, column 1, gets AppointmentType 2 and
        // ORGTABLE P0, while an anniversary gets 1 and A0.
        const DefaultText texts[] = {
            {"Form", "Appointment", "Appointment", "Appointment"},
            {"AppointmentType", "0", "2", "1"},
            {"ORGTABLE", "C0", "P0", "A0"},
            {"BookFreeTime", "", "", "1"},
            {"$BusyPriority", "1", "1", "2"},
        };
        const int column = dataType;
        for (const DefaultText& row : texts)
            text(row.item, QString::fromUtf8(column == 0   ? row.apt
                                             : column == 1 ? row.eve
                                                           : row.ann));
        if (dataType != kAnniversaries)
            text("ApptUNID", unid);
        text("$CSVersion", u"2"_qs);
        if (dataType != kAnniversaries)
            number("SequenceNum", 1);
        if (dataType == kAnniversaries)
            text("From", user);
        if (m_notesMajor >= kNotes6) {
            number("UpdateSeq", 1);
            text("WhiteBoardContent", QString());
            text("$HFFlags", u"1"_qs);
        }
        text("OrgConfidential", QString());
        text("$PublicAccess", u"1"_qs);
        text("CHAIR", user);
        text("$BusyName", user);
        text("PRINCIPAL", user);
        number("_ViewIcon", dataType == kAppointments ? 160 : dataType == kEvents ? 9 : 63);
        text("MailFirstPass", u"1"_qs);
        text("$SMTPKeepNotesItems", u"1"_qs);
        text("WebDateTimeInit", u"1"_qs);
        text("$WebFlags", u"J"_qs);
        text("Logo", u"stdNotesLtr0"_qs);
        // The list has to be created with its first entry before a second can be appended. A task
        // keeps a single text in the same item.
        api().NSFItemCreateTextList(note, "ExcludeFromView", "D", 0xFFFF);
        api().NSFItemAppendTextList(note, "ExcludeFromView", "S", 0xFFFF, 0);
        text("$AltPrincipal", user);
        text("AltChair", user);
        for (const char* empty : {"$LangChair", "$LangPrincipal", "BlindCopyTo", "CopyTo", "SendTo",
                                  "EnterBlindCopyTo", "EnterCopyTo", "EnterSendTo"})
            text(empty, QString());
    } else if (dataType == kToDos) {
        text("Form", u"Task"_qs);
        text("ORGTABLE", u"T0"_qs);
        // Notes item names ignore case, so this is the item that writeDueState later overwrites as
        // DUESTATE.
        number("DueState", 1);
        text("Importance", u"99"_qs);
        text("DefaultMailSaveOptions", u"1"_qs);
        text("ExcludeFromView", u"D"_qs);
        text("PRINCIPAL", user);
        TIMEDATE now{};
        api().OSCurrentTIMEDATE(&now);
        TIMEDATE today{};
        // ALLDAY in place of a time of day makes a value that holds just the date. It stands in
        // CalendarDateTime until a start or due date from the entry takes its place.
        api().TimeConstruct(api().TimeExtractDate(&now), ALLDAY, &today);
        api().NSFItemSetTime(note, "CalendarDateTime", &today);
        text("ApptUNID", unid);
        text("$PublicAccess", u"1"_qs);
        text("CHAIR", user);
        text("$WebFlags", u"J"_qs);
        text("$CSVersion", u"2"_qs);
        number("SequenceNum", 1);
        text("WebDateTimeInit", u"1"_qs);
        text("MailFirstPass", u"1"_qs);
        text("$SMTPKeepNotesItems", u"1"_qs);
        api().NSFItemSetText(note, "DueDate", "", 0);
        api().NSFItemSetText(note, "StartDate", "", 0);
        // Appended instead of set because the item needs its flags: as a read-writers field of
        // names, From gives the user the right to edit the task.
        AppendTextItem(note, ITEM_SIGN | ITEM_SUMMARY | ITEM_READWRITERS | ITEM_NAMES, "From",
                       TYPE_TEXT, user, 0xFFFF);
        number("_ViewIcon", 168);
        text("$AltPrincipal", user);
        text("AltChair", user);
        text("$LangChair", QString());
        text("$LangPrincipal", QString());
        text("SaveOptions", QString());
        if (m_notesMajor >= kNotes6) {
            number("UpdateSeq", 1);
            text("$HFFlags", u"1"_qs);
        }
    } else if (dataType == kContacts) {
        text("Form", u"Person"_qs);
        text("Type", u"Person"_qs);
    }
}

// Maps one property of an appointment, all-day event or anniversary onto its items; a property
// without a branch is ignored. On a document that already repeats, a new start, end or exception
// list also sets m_repeatNeeded, because the stored instances would otherwise no longer match.
void CSynchApp::writeAppointmentProperty(std::int16_t dataType, NOTEHANDLE note,
                                         CvProperty& property, std::uint32_t& outFlags)
{
    const QString& name = property.GetName();
    const QString value = property.GetValue();
    const bool allDay = dataType == kEvents || dataType == kAnniversaries;
    const bool repeating = dataType != kToDos && hasItem(note, "RepeatInstanceDates");
    if (name == u"SUMMARY"_qs) {
        SetTextItem(note, "Subject", InLineMode(value), 0xFFFF);
        m_modified = true;
    } else if (name == u"DTSTART"_qs) {
        TIME old{};
        // Keeps the first start the document had. It must run before StartDateTime is overwritten
        // below, and the ORIGINALSTART test stops later moves from replacing it: 9:00 moved to
        // 10:00 and then to 11:00 still leaves 9:00 here.
        if (hasItem(note, "StartDateTime") && !hasItem(note, "ORIGINALSTART")
            && timeOf(note, "StartDateTime", old))
            api().NSFItemSetTime(note, "ORIGINALSTART", &old.GM);
        // The same value is read for each item, so one that cannot be read fails on the first and
        // leaves the stored start complete.
        for (const char* item : {"StartDate", "StartTime", "CalendarDateTime", "StartDateTime"}) {
            if (!setTime(note, item, value, false, false, allDay))
                break;
        }
        m_repeatNeeded = m_repeatNeeded || repeating;
        m_modified = true;
    } else if (name == u"DTEND"_qs) {
        // The first item decides for the rest, so an unreadable end changes none of them. For
        // all-day types the end is read with the late option, which the start is not.
        if (setTime(note, "EndDate", value, false, allDay, allDay)) {
            setTime(note, "EndTime", value, false, allDay, allDay);
            if (dataType == kAppointments || dataType == kEvents)
                setTime(note, "$NoPurge", value, false, allDay, allDay);
            setTime(note, "EndDateTime", value, false, allDay, allDay);
        }
        m_repeatNeeded = m_repeatNeeded || repeating;
        m_modified = true;
    } else if (name == u"STATUS"_qs && !value.isEmpty()) {
        // Any status other than TENTATIVE, once it is not empty, is stored as busy: BookFreeTime
        // empty and priority 1.
        const bool tentative = value == u"TENTATIVE"_qs;
        SetTextItem(note, "BookFreeTime", tentative ? u"1"_qs : QString(), 0xFFFF);
        SetTextItem(note, "$BusyPriority", tentative ? u"2"_qs : u"1"_qs, 0xFFFF);
        m_modified = true;
    } else if (name == u"CLASS"_qs && !value.isEmpty()) {
        writeConfidentiality(note, value);
    } else if (name == u"PRIORITY"_qs) {
        SetTextItem(note, "Importance", EventImportanceOf(value), 0xFFFF);
        m_modified = true;
    } else if (name == u"LOCATION"_qs) {
        // The cleaned text goes back into the entry as well, so the entry holds the same location
        // as the document.
        property.SetValue(InSpaceMode(value));
        SetTextItem(note, "Location", property.GetValue(), 0xFFFF);
        m_modified = true;
    } else if (name == u"AALARM"_qs) {
        writeAlarm(note, value, "StartDateTime");
    } else if (name == u"DESCRIPTION"_qs) {
        QString body = value;
        ReplaceLineSeparators(body);
        WriteRichTextItem(note, ITEM_SUMMARY, "Body", body, false);
        m_modified = true;
    } else if (name == u"RRULE"_qs && !value.isEmpty()) {
        // A refused rule is only flagged. m_recurrence and the document's own series stay as they
        // are.
        if (!isSteppingRule(value)) {
            outFlags |= engineshell::kRuleNotKept;
        } else {
            m_recurrence = value;
            m_repeatNeeded = true;
            m_modified = true;
        }
    } else if (name == u"EXDATE"_qs) {
        takeExceptionDays(value);
        m_repeatNeeded = m_repeatNeeded || repeating;
        m_modified = true;
    } else if (name == u"X-ROOMS"_qs && dataType == kAppointments
               && (mainSettings().GetRunFlags2(engineNode(dataType)) & 0x02)) {
        // A document that has a Room item keeps using it; otherwise the room is stored as one
        // still to be reserved. The item is deleted and appended because it needs the names flag.
        const char* item = hasItem(note, "Room") ? "Room" : "RoomToReserve";
        api().NSFItemDelete(note, item, WORD(std::strlen(item)));
        AppendTextItem(note, ITEM_SUMMARY | ITEM_NAMES, item, TYPE_TEXT, InSpaceMode(value),
                       0xFFFF);
        m_modified = true;
    }
}

// A private class marks the document confidential and removes $PublicAccess; any other class puts
// both items back to what writeDefaults gives them. Callers skip empty values, so a missing class
// changes nothing.
void CSynchApp::writeConfidentiality(NOTEHANDLE note, const QString& value)
{
    if (syncmodel::IsPrivateClass(value)) {
        SetTextItem(note, "OrgConfidential", u"1"_qs, 0xFFFF);
        api().NSFItemDelete(note, "$PublicAccess", 13);
    } else {
        SetTextItem(note, "OrgConfidential", QString(), 0);
        SetTextItem(note, "$PublicAccess", u"1"_qs, 0xFFFF);
    }
    m_modified = true;
}

// An empty value clears the alarm, a readable one sets it, and an unreadable one leaves it alone.
// The alarm is stored as minutes relative to the reference item, which must already hold its new
// time: the offset is not worked out again if the start is written later.
void CSynchApp::writeAlarm(NOTEHANDLE note, const QString& value, const char* reference)
{
    const CvAAlarm alarm(&value);
    TIME run{};
    // An alarm whose run time does not read writes nothing: it would ring at the start.
    if (!value.isEmpty()
        && (alarm.runTime.isEmpty() || TextToTime(alarm.runTime, run, false, false, false) != 0))
        return;
    // Set for a cleared alarm too, but not for one that was skipped as unreadable.
    m_alarmWritten = true;
    m_modified = true;
    if (value.isEmpty()) {
        for (const char* item : {"$Alarm", "$AlarmTime", "$AlarmOffset", "$AlarmDescription"})
            api().NSFItemDelete(note, item, WORD(std::strlen(item)));
        // From Notes 8 on, no alarm is stated by explicit values; for earlier versions it is the
        // absence of the items.
        if (m_notesMajor >= kNotes8) {
            SetTextItem(note, "Alarms", u"0"_qs, 0xFFFF);
            SetTextItem(note, "$AlarmDisabled", u"1"_qs, 0xFFFF);
        } else {
            for (const char* item : {"Alarms", "$AlarmUnit", "$AlarmDisabled", "$AlarmMemoOptions"})
                api().NSFItemDelete(note, item, WORD(std::strlen(item)));
        }
        return;
    }
    const NUMBER one = 1;
    api().NSFItemSetNumber(note, "$Alarm", &one);
    // An existing description is kept. Otherwise the subject serves, with a fixed text if that is
    // empty.
    if (!hasItem(note, "$AlarmDescription")) {
        QString subject;
        ReadItemText(note, "Subject", subject);
        SetTextItem(note, "$AlarmDescription",
                    subject.isEmpty() ? string(kAlarmDescriptionText) : InLineMode(subject),
                    0xFFFF);
    }
    TIME start{};
    NUMBER offset = 0;
    // Alarm time minus start, so an alarm before the start is negative: 8:45 for a 9:00 start
    // gives -900 seconds and an offset of -15. Without a reference time the offset stays 0.
    if (timeOf(note, reference, start))
        offset = NUMBER(api().TimeDateDifference(&run.GM, &start.GM) / 60);
    // The alarm is now relative, so an absolute time left from before must not stand beside the
    // offset.
    api().NSFItemDelete(note, "$AlarmTime", 10);
    api().NSFItemSetNumber(note, "$AlarmOffset", &offset);
    const double minutes = std::abs(offset);
    // Only the unit is chosen here; the offset stays in minutes. By its size, 59 gives M, 60 gives
    // H and 1440 gives D.
    SetTextItem(note, "$AlarmUnit",
                minutes > kMinutesPerDay - 1    ? u"D"_qs
                : minutes > kMinutesPerHour - 1 ? u"H"_qs
                                                : u"M"_qs,
                0xFFFF);
    SetTextItem(note, "Alarms", u"1"_qs, 0xFFFF);
    SetTextItem(note, "$AlarmMemoOptions", QString(), 0);
    if (m_notesMajor >= kNotes8)
        api().NSFItemDelete(note, "$AlarmDisabled", 14);
    else
        SetTextItem(note, "$AlarmDisabled", QString(), 0);
}

// Rewrites CalendarDateTime as a list with one time for each day of the event. It reads the stored
// start and end, so both must be written first. Without a start nothing is written, and without an
// end the event counts as one day.
void CSynchApp::writeEventDays(NOTEHANDLE note)
{
    // Set ahead of the early returns, so an all-day event that passes through here is marked as
    // changed in any case.
    m_modified = true;
    // A repeating event's calendar days are its instances, which only the series writes.
    if (hasItem(note, "RepeatInstanceDates"))
        return;
    TIME start{};
    TIME end{};
    if (!timeOf(note, "StartDateTime", start))
        return;
    if (!timeOf(note, "EndDateTime", end))
        end = start;
    // Only full days count: a start at midnight on 1 May and an end at 23:59 on 3 May differ by 2,
    // which makes three entries. The absolute value keeps the count from going negative.
    const long days = std::labs(long(api().TimeDateDifference(&end.GM, &start.GM)) / 60 / 60 / 24);
    QByteArray value;
    // A time range value begins with the number of single times and the number of time pairs;
    // there are no pairs here. The first number must match what the loop appends.
    const RANGE head{WORD(days + 1), 0};
    value.append(reinterpret_cast<const char*>(&head), sizeof head);
    TIMEDATE day = start.GM;
    for (long index = 0; index <= days; ++index) {
        value.append(reinterpret_cast<const char*>(&day), sizeof day);
        // The fourth count is days, so each entry is the start moved on by one more day.
        api().TimeDateAdjust(&day, 0, 0, 0, 1, 0, 0);
    }
    api().NSFItemDelete(note, "CalendarDateTime", 16);
    api().NSFItemAppend(note, ITEM_SUMMARY, "CalendarDateTime", 16, TYPE_TIME_RANGE,
                        value.constData(), DWORD(value.size()));
}

// Maps one property of a to-do onto the task's items. Dates go through writeTaskDate, which also
// refreshes the due state. COMPLETED handles the completion time, while a status without a time is
// left to writeDoneStatus after the loop.
void CSynchApp::writeTaskProperty(NOTEHANDLE note, CvProperty& property, std::uint32_t& outFlags)
{
    const QString& name = property.GetName();
    const QString value = property.GetValue();
    if (name == u"SUMMARY"_qs) {
        SetTextItem(note, "Subject", InLineMode(value), 0xFFFF);
        m_modified = true;
    } else if (name == u"DUE"_qs) {
        writeTaskDate(note, value, true);
    } else if (name == u"DTSTART"_qs) {
        writeTaskDate(note, value, false);
    } else if (name == u"COMPLETED"_qs) {
        m_modified = true;
        if (value.isEmpty()) {
            api().NSFItemDelete(note, "COMPLETEDDATETIME", 17);
            // The default equals the value tested for, so a document without the item is treated
            // like a done one and gets an explicit 0. The icon test below works the same way.
            if (api().NSFItemGetLong(note, "ASSIGNSTATE", 9) == 9) {
                const NUMBER zero = 0;
                api().NSFItemSetNumber(note, "ASSIGNSTATE", &zero);
            }
            // The completion time has just been removed, so the state is taken from the dates
            // alone.
            writeDueState(note, "StartDate", false);
            if (api().NSFItemGetLong(note, "_ViewIcon", 82) == 82) {
                const NUMBER icon = 168;
                api().NSFItemSetNumber(note, "_ViewIcon", &icon);
            }
        } else if (!hasItem(note, "COMPLETEDDATETIME")
                   && setTime(note, "COMPLETEDDATETIME", value, false, false, false)) {
            // A to-do done already keeps its own completion: the phone keeps no completion
            // time and sends its due time as one.
            writeDoneState(note);
        }
    } else if (name == u"PRIORITY"_qs) {
        // Only the first character counts: 1 and 2 are kept, 3 to 9 all become 3, and anything
        // else, an empty value included, becomes 99. A priority of 5 is thus stored as 3.
        const QChar first = value.isEmpty() ? QChar() : value.front();
        SetTextItem(note, "Importance",
                    first == u'1' || first == u'2'     ? QString(first)
                    : (first >= u'3' && first <= u'9') ? u"3"_qs
                                                       : u"99"_qs,
                    0xFFFF);
        m_modified = true;
    } else if (name == u"CATEGORIES"_qs) {
        QString category = value;
        // The phone's category texts and the Notes ones are paired by position, so the two runs of
        // six text ids must stay contiguous and in the same order. A category that matches none is
        // stored as it came.
        for (int index = 0; index < 6; ++index) {
            if (value == string(kPhoneCategoryText + index)) {
                category = string(kTodoCategoryText + index);
                break;
            }
        }
        SetTextItem(note, "Categories", category, 0xFFFF);
        m_modified = true;
    } else if (name == u"AALARM"_qs) {
        // Must come before writeAlarm, which counts the offset from StartDate and would store 0
        // for a task that has only a due date.
        giveAStartToCountFrom(note, value);
        writeAlarm(note, value, "StartDate");
    } else if (name == u"DESCRIPTION"_qs) {
        WriteRichTextItem(note, ITEM_SUMMARY, "Body", value, false);
        m_modified = true;
    } else if (name == u"RRULE"_qs && !value.isEmpty()) {
        if (isSteppingRule(value)) {
            m_recurrence = value;
            m_repeatNeeded = true;
            m_modified = true;
        } else {
            outFlags |= engineshell::kRuleNotKept;
        }
    } else if (name == u"EXDATE"_qs) {
        takeExceptionDays(value);
        m_repeatNeeded = m_repeatNeeded || hasItem(note, "RepeatInstanceDates");
        m_modified = true;
    } else if (name == u"CLASS"_qs && !value.isEmpty()) {
        writeConfidentiality(note, value);
    }
}

// Replaces the collected exception days; it does not add to them, so an empty value clears the
// list. Only the day of each time is kept, and entries that do not read as a date are left out.
void CSynchApp::takeExceptionDays(const QString& value)
{
    m_exceptionDays.clear();
    for (const QString& text : value.split(u';', Qt::SkipEmptyParts)) {
        CDateTime day;
        // Notes lists its instances on the days of the PC's clock of their year.
        const QString trimmed = text.trimmed();
        ParseIsoDateTime(&trimmed, day);
        if (day.IsValid())
            m_exceptionDays << day.Format().left(8);
    }
}

// Writes the due or start day of a task to its group of items and then recomputes the due state.
// An empty value clears the date, except on a repeating task, where it is ignored. An unreadable
// value leaves the date items unchanged.
void CSynchApp::writeTaskDate(NOTEHANDLE note, const QString& value, bool due)
{
    const bool repeating = hasItem(note, "RepeatInstanceDates");
    TIME time{};
    if (value.isEmpty()) {
        if (repeating)
            return;
        api().TimeConstant(TIMEDATE_MINIMUM, &time.GM);
    } else {
        m_repeatNeeded = m_repeatNeeded || repeating;
        if (TextToTime(value, time, !due, due, false) != 0)
            return;
    }
    m_modified = true;
    const char* const dueItems[] = {"DueDate", "DueDateTime", "$NoPurge"};
    const char* const startItems[] = {"StartDate", "CalendarDateTime", "StartDateTime"};
    if (value.isEmpty()) {
        // Put back as empty text, so the items are still present but no longer hold a time. New
        // tasks begin with DueDate and StartDate in the same form.
        const char* const emptied[] = {due ? "DueDateTime" : "StartDateTime",
                                       due ? "DueDate" : "StartDate"};
        for (const char* item : emptied) {
            api().NSFItemDelete(note, item, WORD(std::strlen(item)));
            api().NSFItemSetText(note, item, "", 0);
        }
    } else {
        // Tasks have days, not times, so each date is pinned to 12:01 local time: a due time of
        // 17:00 on 5 March is stored as 12:01 that day.
        time.hour = 12;
        time.minute = 1;
        time.second = 0;
        time.hundredth = 0;
        // The items store the GM form, so it has to be worked out again after the fields change,
        // and TimeLocalToGM needs the zone filled in before it can do that.
        FillTimeZone(time);
        api().TimeLocalToGM(&time);
        for (const char* item : due ? dueItems : startItems)
            api().NSFItemSetTime(note, item, &time.GM);
    }
    // A task with no start item takes its place in the calendar from its due date.
    if (due && !hasItem(note, "StartDateTime"))
        api().NSFItemSetTime(note, "CalendarDateTime", &time.GM);
    writeDueState(note, due ? "StartDateTime" : "StartDate", true);
}

// Tells whether the entry's start merely repeats its due date, in which case EntryToNote skips it
// and the task gets no start of its own. A document with a start or a series, or an entry with a
// timed alarm, needs the start, so the answer is then no.
bool CSynchApp::isPhonesOwnStart(NOTEHANDLE note, const CEntry& entry)
{
    TIME time{};
    if (timeOf(note, "StartDateTime", time) || hasItem(note, "RepeatInstanceDates"))
        return false;
    if (const CvProperty* alarm = entry.GetData()->Find(u"AALARM"_qs);
        alarm && !AlarmRunTime(*alarm).isEmpty())
        return false;
    QString storedDue;
    if (timeOf(note, "DueDateTime", time))
        TimeToText(time, storedDue, true, true, false);
    return engineshell::IsStartAtItsDue(entry, storedDue);
}

// Marks the task done without touching COMPLETEDDATETIME. A task done with no known time therefore
// has the state only, which is what isDoneByStateAlone recognises.
void CSynchApp::writeDoneState(NOTEHANDLE note)
{
    const NUMBER done = 9;
    const NUMBER icon = 82;
    api().NSFItemSetNumber(note, "ASSIGNSTATE", &done);
    api().NSFItemSetNumber(note, "DUESTATE", &done);
    api().NSFItemSetNumber(note, "_ViewIcon", &icon);
}

bool CSynchApp::isDoneByStateAlone(NOTEHANDLE note)
{
    return !hasItem(note, "COMPLETEDDATETIME") && hasItem(note, "ASSIGNSTATE")
           && api().NSFItemGetLong(note, "ASSIGNSTATE", 0) == 9;
}

// Undoes writeDoneState. The caller removes the completion time; the due state is worked out from
// the dates again.
void CSynchApp::writeOpenState(NOTEHANDLE note)
{
    const NUMBER open = 0;
    const NUMBER icon = 168;
    api().NSFItemSetNumber(note, "ASSIGNSTATE", &open);
    writeDueState(note, "StartDate", false);
    api().NSFItemSetNumber(note, "_ViewIcon", &icon);
}

// Brings the document in line with the done state the entry reports. An entry that reports none
// changes nothing. Done marks a task that has no completion time yet; not done reopens one that
// was completed with a time or by state alone. An open task that stays open is not marked as
// changed.
void CSynchApp::writeDoneStatus(NOTEHANDLE note, const syncmodel::CvData& data)
{
    const std::optional<bool> done = syncmodel::DoneStateOf(data);
    const bool doneAtATime = hasItem(note, "COMPLETEDDATETIME");
    if (!done)
        return;
    if (*done && !doneAtATime) {
        writeDoneState(note);
    } else if (!*done && (doneAtATime || isDoneByStateAlone(note))) {
        api().NSFItemDelete(note, "COMPLETEDDATETIME", 17);
        writeOpenState(note);
    } else {
        return;
    }
    m_modified = true;
}

// Gives a task that has only a due date a start on the same day, because its alarm is stored
// relative to the start. It looks at the stored due date, so DUE must have been written before
// AALARM. Going through writeTaskDate keeps the start items and the due state consistent.
void CSynchApp::giveAStartToCountFrom(NOTEHANDLE note, const QString& alarm)
{
    TIME start{};
    TIME due{};
    if (alarm.isEmpty() || timeOf(note, "StartDateTime", start)
        || !timeOf(note, "DueDateTime", due))
        return;
    QString day;
    TimeToText(due, day, true, true, false);
    writeTaskDate(note, day, false);
}

// Stores 9 for done, 2 for a start after today, 0 for a due date before today, and 1 otherwise. A
// later start wins over a past due date. On 10 March, a start on 5 March with a due date on 15
// March gives 1. Callers that are reopening a task pass withCompleted as false so that leftover
// done marks are not consulted.
void CSynchApp::writeDueState(NOTEHANDLE note, const char* startItem, bool withCompleted)
{
    NUMBER state = 1;
    if (withCompleted && (hasItem(note, "COMPLETEDDATETIME") || isDoneByStateAlone(note))) {
        state = 9;
    } else {
        TIMEDATE now{};
        api().OSCurrentTIMEDATE(&now);
        TIMEDATE today{};
        api().TimeConstruct(api().TimeExtractDate(&now), ALLDAY, &today);
        TIMEDATE start{};
        TIMEDATE dueDate{};
        if (api().NSFItemGetTime(note, startItem, &start)
            && api().TimeDateCompare(&start, &today) > 0)
            state = 2;
        else if (api().NSFItemGetTime(note, "DueDate", &dueDate)
                 && api().TimeDateCompare(&dueDate, &today) < 0)
            state = 0;
    }
    api().NSFItemSetNumber(note, "DUESTATE", &state);
}

} // namespace notesengine
