/*
 * Writes one meeting to a phone's calendar away from the GUI thread and reports success or failure
 * as a single signal. The thread works on its own copy of the snapshot and touches no widget.
 * writeToPhone goes from connection to root folder, record, operation and commit, and the first
 * step that fails ends it with that step's code. A change is made by removing the old entry and
 * writing a new one.
 */
#include "harvane/calendar/meetingeditorthread.h"

#include "phone/api/conversions.h"
#include "phone/apiscope.h"
#include "phone/calendarrecords.h"
#include "phone/contentconnection.h"

#include <QList>

#include <algorithm>
#include <span>

namespace harvane {
namespace {

/// An entry that the layer filled from what this program allocated; freed on every path.
class OwnRecord
{
public:
    // The handle is only borrowed for the release in the destructor, so the connection has to
    // outlive this object.
    explicit OwnRecord(phone::CAHandle connection)
        : m_connection(connection)
    {}
    ~OwnRecord() { phone::CAFreeItemData(m_connection, phone::kFormatRecord, &record); }
    OwnRecord(const OwnRecord&) = delete;
    OwnRecord& operator=(const OwnRecord&) = delete;

    phone::CA_CALENDAR_ENTRY record;

private:
    phone::CAHandle m_connection;
};

// Line breaks become carriage returns and blanks at both ends go, so "a\nb\n" is written as "a"
// and "b" with one carriage return between them.
QString descriptionText(const QString& plainText)
{
    return QString(plainText).replace(u'\n', u'\r').trimmed();
}

// Adds a field only for a text that is not blank, so there are at most three and the count fits
// its eight bits. For a phone with descriptionAsSubject, a blank subject and the description
// "Lunch" give one field, "Lunch", filed as the subject.
void fillFields(phone::CA_CALENDAR_ENTRY& record, const MeetingEditorSnapshot& snapshot)
{
    const QString subject = snapshot.subject.trimmed();
    const QString location = snapshot.location.trimmed();
    const QString description = descriptionText(snapshot.description);
    const bool descriptionIsSubject = snapshot.descriptionAsSubject && subject.isEmpty();

    QList<phone::CA_FIELD_RECORD> fields;
    if (!subject.isEmpty())
        fields.append(phone::calendarTextField(phone::field::kSubject, subject));
    if (!location.isEmpty())
        fields.append(phone::calendarTextField(phone::field::kLocation, location));
    if (!description.isEmpty()) {
        const std::uint32_t subType =
            descriptionIsSubject ? phone::field::kSubject : phone::field::kDescription;
        fields.append(phone::calendarTextField(subType, description));
    }
    // The list is local and ends with this method, so its fields are copied into an array that the
    // record keeps until ~OwnRecord. Without an array the count is 0, so it never promises fields
    // behind a null pointer.
    record.fields = phone::allocateTaskArray<phone::CA_FIELD_RECORD>(std::size_t(fields.size()));
    if (record.fields)
        std::ranges::copy(fields, record.fields);
    record.fieldCount = std::uint8_t(record.fields ? fields.size() : 0);
}

void fillRecord(phone::CA_CALENDAR_ENTRY& record, const MeetingEditorSnapshot& snapshot)
{
    record.type = phone::kEntryMeeting;
    // Set before the dates, because the alarm date below depends on it: the snapshot carries a
    // date from the alarm field even when the alarm is off.
    record.alarmState =
        MeetingEditorThread::alarmStateOf(snapshot.alarmIndex, snapshot.alarmWithoutSilent);
    record.start = phone::calendarDateRecord(snapshot.start, false);
    record.end = phone::calendarDateRecord(snapshot.end, false);
    record.alarm = record.alarmState == phone::kAlarmNotSet
                       ? phone::CA_DATE_RECORD{}
                       : phone::calendarDateRecord(snapshot.alarm, false);
    fillFields(record, snapshot);
}

/// The entry that a change replaces. Its being gone already is no failure; a phone that cannot
/// list or refuses to delete it is, before anything is written.
phone::Code removeOldEntry(const phone::ContentConnection& connection,
                           const phone::ContentOperation& operation, std::uint32_t folderId,
                           std::uint32_t itemId)
{
    const auto ids = connection.list(folderId);
    if (!ids)
        return ids.error();
    const auto listed = ids->ids();
    const auto found = std::ranges::find(listed, itemId, &phone::CA_ITEM_ID::temporaryId);
    // The entry is no longer in the folder, for instance because it was deleted on the phone
    // meanwhile; the edited values are then simply written as a new one.
    if (found == listed.end())
        return phone::SARV_OK;
    return operation.remove(*found);
}

// Success needs three things: the commit itself went through, it reported on at least one item,
// and none of the reported items failed. An empty report counts as an error, as nothing then
// confirms the write.
phone::Code commitResult(const phone::CommitResult& committed)
{
    if (phone::failed(committed.code))
        return committed.code;
    if (committed.items.empty())
        return phone::ESARV_UNKNOWN_ERROR;
    return committed.firstFailure();
}

} // namespace

MeetingEditorThread::MeetingEditorThread(QObject* parent, const MeetingEditorSnapshot& snapshot)
    : QThread(parent)
    , m_snapshot(snapshot)
{}

MeetingEditorThread::~MeetingEditorThread() = default;

// Translates a position in the editor's alarm list, so both tables must keep the order of
// MeetingEditor::fillAlarmList. Index 1 is silent with three entries and a tone with two; index 2
// with two entries is out of range and gives "not set".
std::uint32_t MeetingEditorThread::alarmStateOf(int alarmIndex, bool withoutSilent)
{
    static constexpr std::uint32_t kThreeEntries[] = {phone::kAlarmNotSet, phone::kAlarmSilent,
                                                      phone::kAlarmWithTone};
    static constexpr std::uint32_t kTwoEntries[] = {phone::kAlarmNotSet, phone::kAlarmWithTone};
    const std::span<const std::uint32_t> states =
        withoutSilent ? std::span<const std::uint32_t>(kTwoEntries)
                      : std::span<const std::uint32_t>(kThreeEntries);
    // An index that the list does not hold (an alarm state the opener did not know) is "Off".
    if (alarmIndex < 0 || std::size_t(alarmIndex) >= states.size())
        return phone::kAlarmNotSet;
    return states[std::size_t(alarmIndex)];
}

std::uint32_t MeetingEditorThread::writeToPhone(const MeetingEditorSnapshot& snapshot)
{
    // Declared first and so destroyed last, after the operation, the record and the connection.
    const phone::ApiScope common(phone::Api::Common);
    const auto connection =
        phone::ContentConnection::open(snapshot.phoneSerial, phone::Target::Calendar);
    if (!connection)
        return connection.error();
    const auto folder = connection->rootFolder();
    if (!folder)
        return folder.error();

    OwnRecord own(connection->handle());
    fillRecord(own.record, snapshot);
    const auto operation = connection->begin();
    if (!operation)
        return operation.error();
    // Any mode other than 1 only adds. If the old entry cannot be removed, the method returns
    // before the new one is written, so the change does not leave two entries.
    if (snapshot.editMode == 1) {
        if (const phone::Code code =
                removeOldEntry(*connection, *operation, folder->id, snapshot.entryItemId);
            phone::failed(code))
            return code;
    }
    // The id names the folder but no existing entry, for a change as well, so entryItemId does not
    // carry over to the new entry.
    const phone::CA_ITEM_ID newId = phone::itemId({}, folder->id);
    if (const phone::Code code = operation->write(newId, own.record); phone::failed(code))
        return code;
    return commitResult(operation->commit());
}

void MeetingEditorThread::run()
{
    // Emitted on failure too, as the editor's busy dialog is closed by this answer. The code is
    // reduced to a yes or no, so the reason for a failure does not reach the user.
    emit Sig_ReplyFinished(writeToPhone(m_snapshot) == 0);
}

} // namespace harvane
