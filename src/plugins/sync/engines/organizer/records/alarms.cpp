// Alarms of calendar records, kept as records of the reminder section, and the values that a new
// record receives after its insert.

#include "sync/engines/organizer/engine/synchapp.h"

#include "sync/engines/organizer/text/orgtext.h"

#include "engineshell/occurrencewarnings.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/codepage.h"

namespace org50 {

using namespace organizer;
using namespace syncmodel;

namespace {

// Fields of an alarm record.
constexpr std::int32_t kAlarmTime = 2;
// Offset, direction and unit belong together: ReadAlarm moves the time in field 2 by the offset,
// backwards when the field below is not 0.
constexpr std::int32_t kAlarmOffset = 4;
constexpr std::int32_t kAlarmBefore = 5;
constexpr std::int32_t kAlarmText1 = 6;
constexpr std::int32_t kAlarmText2 = 7;
constexpr std::int32_t kAlarmNumber = 9;
constexpr std::int32_t kAlarmUnit = 12;
/// Numbers that the engine only carries from an old alarm to its replacement.
constexpr std::int32_t kKeptAlarmFields[] = {1, 3, 8};

constexpr std::int32_t kAnniversaryDateField = 6;
// Earlier years are raised to this one before an alarm is inserted.
constexpr int kEarliestAlarmYear = 1801;

// The values are those stored in the unit field of an alarm record, so they must not be
// renumbered. moveBy treats a number outside this list as minutes.
enum AlarmUnit : std::int16_t {
    kMinutes = 0,
    kHours = 1,
    kDays = 2,
    kMonths = 3,
    kYears = 4,
};

/// The date with its month moved, the day lowered where the date does not exist.
CDateTime addMonths(const CDateTime& time, int months)
{
    // The sum may lie outside 1 to 12 in either direction, and the loops bring it back a year at a
    // time. January less 12 months gives -11, which becomes 1 with the year lowered by one.
    int month = time.GetMonth() + months;
    int year = time.GetYear();
    while (month < 1) {
        month += 12;
        --year;
    }
    // A month past December carries into the next year.
    while (month > 12) {
        month -= 12;
        ++year;
    }
    int day = time.GetDay();
    CDateTime moved(year, month, day, time.GetHour(), time.GetMinute(), time.GetSecond());
    // 31 January plus one month tries the 31st, 30th and 29th of February and settles on the 28th,
    // or on the 29th in a leap year. Every month has 28 days, so going lower can't help; the limit
    // also ends the loop when the date is invalid for another reason, and callers must check the
    // result.
    while (!moved.IsValid() && day > 28) {
        --day;
        moved = CDateTime(year, month, day, time.GetHour(), time.GetMinute(), time.GetSecond());
    }
    return moved;
}

CDateTime moveBy(const CDateTime& time, std::int16_t unit, int offset)
{
    switch (unit) {
    case kHours:
        return time.AddMinutes(std::int64_t(offset) * 60);
    case kDays:
        return time.AddDays(offset);
    case kMonths:
        return addMonths(time, offset);
    case kYears:
        // Going by months gives years the same care for missing days: 29 February plus one year
        // becomes 28 February.
        return addMonths(time, offset * 12);
    default:
        return time.AddMinutes(offset);
    }
}

} // namespace

// Returns 1 with the run time filled in, or 0 with the alarm unchanged. The calendar record holds
// only the unique id of its alarm, so the reminder record is opened through that id, read and
// closed again, and the run time is worked out from the copied values.
int CSynchApp::ReadAlarm(OrgHandle record, CvAAlarm& alarm, std::int16_t dataType)
{
    OrgUniqueId id{};
    if (m_reminders <= 0 || m_library->get<OrgFunction::AlarmGetAlarmUniqID>()(record, &id) != 1)
        return 0;
    const OrgHandle reminder = m_library->get<OrgFunction::RecordOpenByUniqID>()(m_reminders, &id);
    if (!reminder)
        return 0;
    // All four values are copied before the reminder is closed, since its handle can't be used
    // afterwards. The checks come after the close, so that no early return leaves the record open.
    const std::optional<OrgDate> reference = fields().date(reminder, kAlarmTime);
    const std::optional<std::int16_t> before = fields().shortNumber(reminder, kAlarmBefore);
    const std::optional<std::int16_t> offset = fields().shortNumber(reminder, kAlarmOffset);
    // Only the unit has a fallback; without a time, direction or offset there is no alarm to
    // report.
    const std::int16_t unit = fields().shortNumber(reminder, kAlarmUnit).value_or(kMinutes);
    m_library->get<OrgFunction::RecordClose>()(reminder);
    if (!reference || !before || !offset)
        return 0;
    CDateTime time = OrgDateToDateTime(*reference);
    if (!time.IsValid())
        return 0;
    // With a time of 09:00, an offset of 15 in minutes and a direction other than 0, the alarm
    // runs at 08:45; with direction 0 it runs at 09:15.
    time = moveBy(time, unit, *before ? -*offset : *offset);
    if (dataType == kAnniversaries && *before) {
        const CDateTime own = OrgDateToDateTime(
            fields().date(record, kAnniversaryDateField).value_or(emptyOrgDate()));
        // An alarm set ahead of an anniversary may refer to a later year than the record's own
        // date, so it is taken back by whole years until it no longer lies after that date. For a
        // record of 10 May 2020, an alarm on 9 May 2022 becomes 9 May 2020. The validity checks
        // end the loop if a date can't be used.
        while (own.IsValid() && time.IsValid() && time > own)
            time = addMonths(time, -12);
    }
    if (!time.IsValid())
        return 0;
    alarm.runTime = time.Format();
    return 1;
}

namespace {

// What an old alarm hands on to its replacement. The initial values serve a record that had no
// alarm, or whose old one can't be opened.
struct OldAlarm
{
    std::int16_t before = 0;
    QByteArray text1 = QByteArrayLiteral("Alarm Clock");
    QByteArray text2;
    std::int32_t number = 1;
    std::map<std::int32_t, std::int32_t> kept;
};

} // namespace

// An empty run time means that the item has no alarm, so an existing one is deleted. Any other run
// time goes to writeAlarmFields, which replaces the old alarm instead of editing it. Without an
// open reminder section nothing happens.
void CSynchApp::WriteAlarm(OrgHandle record, const CvAAlarm& alarm, std::uint32_t& warnings)
{
    if (m_reminders <= 0)
        return;
    OrgUniqueId oldId{};
    const bool old = m_library->get<OrgFunction::AlarmGetAlarmUniqID>()(record, &oldId) == 1;
    if (alarm.runTime.isEmpty()) {
        if (!old)
            return;
        if (const OrgHandle reminder =
                m_library->get<OrgFunction::RecordOpenByUniqID>()(m_reminders, &oldId)) {
            // Deleting works through the open handle, so it comes before the close, and the handle
            // still has to be closed after it.
            m_library->get<OrgFunction::RecordDelete>()(reminder);
            m_library->get<OrgFunction::RecordClose>()(reminder);
        }
        return;
    }
    writeAlarmFields(record, alarm, old ? &oldId : nullptr, warnings);
}

// Copies what is worth keeping from the old alarm, deletes it, inserts a new one and then restores
// the numbers that the insert can't carry. A null oldId means that there was no alarm before.
void CSynchApp::writeAlarmFields(OrgHandle record, const CvAAlarm& alarm, const OrgUniqueId* oldId,
                                 std::uint32_t& warnings)
{
    const bool old = oldId != nullptr;
    OldAlarm values;
    if (old) {
        if (const OrgHandle reminder =
                m_library->get<OrgFunction::RecordOpenByUniqID>()(m_reminders, oldId)) {
            values.before = fields().shortNumber(reminder, kAlarmBefore).value_or(0);
            // The texts are the Organizer's own, never an item's: read in the file's code page,
            // they go back byte for byte, so no letter of theirs can be lost.
            values.text1 = platform::toSystemCodePage(
                fields().text(reminder, kAlarmText1).value_or(QString()));
            values.text2 = platform::toSystemCodePage(
                fields().text(reminder, kAlarmText2).value_or(QString()));
            // An old alarm without this number passes on 0, not the 1 that a first alarm gets.
            values.number = fields().number(reminder, kAlarmNumber).value_or(0);
            for (const std::int32_t field : kKeptAlarmFields) {
                if (const std::optional<std::int32_t> kept = fields().number(reminder, field))
                    values.kept[field] = *kept;
            }
            // The delete must follow the reads above, because from here on the old values exist
            // only in the local copy.
            m_library->get<OrgFunction::RecordDelete>()(reminder);
            m_library->get<OrgFunction::RecordClose>()(reminder);
        }
    }
    CDateTime run;
    if (alarm.runTime.size() >= 8)
        ParseIsoDateTime(&alarm.runTime, run);
    if (!run.IsValid()) {
        // The bit is added to the caller's warnings, so those gathered earlier remain.
        warnings |= engineshell::kAlarmNotSet;
        return;
    }
    OrgDate runTime = DateTimeToOrgDate(run);
    // A year of 1800 or less becomes 1801, while the month, day and time stay as parsed.
    if (runTime.year <= kEarliestAlarmYear - 1)
        runTime.year = kEarliestAlarmYear;
    // The structure holds plain pointers to the local time and texts, so these must stay alive and
    // unchanged until the insert returns.
    const OrgAlarmInsert insert{
        &runTime,     0, values.before, values.text1.constData(), values.text2.constData(),
        values.number};
    const std::int32_t result = m_library->get<OrgFunction::AlarmInsert>()(m_file, record, &insert);
    if (result == kAlarmNotSet) {
        warnings |= engineshell::kAlarmNotSet;
        return;
    }
    OrgUniqueId newId{};
    // The new alarm has an id of its own, which must be asked for again; the old id belongs to the
    // deleted record. Nothing more is done unless the insert succeeded and the old alarm left
    // numbers to restore.
    if (result != kAlarmSet || !old || values.kept.empty()
        || m_library->get<OrgFunction::AlarmGetAlarmUniqID>()(record, &newId) != 1)
        return;
    if (const OrgHandle reminder =
            m_library->get<OrgFunction::RecordOpenByUniqID>()(m_reminders, &newId)) {
        for (const auto& [field, number] : values.kept)
            fields().setNumber(reminder, field, number);
        m_library->get<OrgFunction::RecordClose>()(reminder);
    }
}

namespace {

// These numbers repeat the ones used in address.cpp and have to change together with them.
constexpr std::int32_t kAddressBirthday = 124;
constexpr std::int32_t kAddressNote = 23;
constexpr std::int32_t kAddressAnniversary = 125;
constexpr std::int32_t kAddressNickname = 123;
constexpr std::int32_t kAddressExtraTexts[] = {111, 113, 120, 45, 46, 47, 99,  97, 101, 64, 85, 49,
                                               51,  74,  92,  62, 76, 78, 121, 65, 79,  94, 103};

// Compares the minute alone: 10:00 against 10:30 differs, 10:00 against 11:00 does not. A date
// missing from the buffer never counts as different.
bool differsInMinute(const std::optional<OrgDate>& inserted, const OrgDate& copy)
{
    return inserted && inserted->minute != copy.minute;
}

} // namespace

// Takes values from the insert buffer and sets them on the record field by field. Appointments and
// addresses get only what is needed or filled, anniversaries get their three values every time,
// and other sections get nothing.
void CSynchApp::WriteExtras(OrgHandle record, COrgInsertRecord& buffer)
{
    switch (buffer.sectionType()) {
    case kAppointmentSection:
        if (const std::int32_t tentative = buffer.number(15).value_or(0))
            fields().setNumber(record, 15, tentative);
        // The copy is written only where its minute differs from the one in the buffer, so other
        // appointments are spared the extra write.
        if (differsInMinute(buffer.date(6), buffer.startCopy))
            fields().setDate(record, 6, buffer.startCopy);
        if (differsInMinute(buffer.date(7), buffer.endCopy))
            fields().setDate(record, 7, buffer.endCopy);
        break;
    case kAnniversarySection:
        // These are set unconditionally: a value that the buffer lacks is replaced by the empty
        // date, 0x10000 or 0.
        fields().setDate(record, 7, buffer.date(7).value_or(emptyOrgDate()));
        fields().setNumber(record, 15, buffer.number(15).value_or(0x10000));
        fields().setShort(record, 17, buffer.shortNumber(17).value_or(0));
        break;
    case kAddressSection: {
        // In an address, empty dates and texts are skipped, so this step can fill a field but
        // never clear one.
        const OrgDate birthday = buffer.date(kAddressBirthday).value_or(emptyOrgDate());
        if (!isEmptyDate(birthday))
            fields().setDate(record, kAddressBirthday, birthday);
        const QString note = buffer.text(kAddressNote).value_or(QString());
        if (!note.isEmpty())
            fields().setText(record, kAddressNote, note);
        for (const std::int32_t field : kAddressExtraTexts) {
            const QString text = buffer.text(field).value_or(QString());
            if (!text.isEmpty())
                fields().setText(record, field, text);
        }
        const OrgDate anniversary = buffer.date(kAddressAnniversary).value_or(emptyOrgDate());
        if (!isEmptyDate(anniversary))
            fields().setDate(record, kAddressAnniversary, anniversary);
        const QString nickname = buffer.text(kAddressNickname).value_or(QString());
        if (!nickname.isEmpty())
            fields().setText(record, kAddressNickname, nickname);
        break;
    }
    default:
        break;
    }
}

} // namespace org50
