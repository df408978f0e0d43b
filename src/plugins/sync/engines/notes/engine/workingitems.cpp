// The working items that computing a document with its form leaves, removed before it is saved.

#include "sync/engines/notes/engine/synchapp.h"

#include <cstring>

namespace notesengine {

namespace {

// Both constants are lower bounds for m_notesMajor, and the lists add up. For a calendar entry,
// version 5 uses the base list alone, 6 and 7 add the second list, and 8 or later adds the third
// as well.
constexpr std::int16_t kNotes6 = 6;
constexpr std::int16_t kNotes8 = 8;

// Removed from calendar entries under every version. The names share no common prefix ("path" and
// "Broadcast" stand beside the "tmp" ones), so each must be listed in full. The first,
// tmpApptFlags, is one that CopyAppointmentType itself writes from AppointmentType just before the
// form is computed; it is needed only for that computation and must not go earlier.
constexpr const char* kCalendarItems[] = {"tmpApptFlags",
                                          "tmpAction",
                                          "tmpApptType",
                                          "tmpCalInstanceDate",
                                          "tmpChangeWhich",
                                          "tmpDeleteItems",
                                          "tmpKeepPosted",
                                          "tmpOriginalEnd",
                                          "tmpOriginalStart",
                                          "tmpOwner",
                                          "tmpPencilIn",
                                          "tmpRepeatCheck",
                                          "tmpResponse",
                                          "tmpWasMailed",
                                          "tmpWebEndDateTime",
                                          "tmpWebStartDateTime",
                                          "PreventDelegate",
                                          "PreventCounter",
                                          "path",
                                          "NoticeType",
                                          "DeliveryReport",
                                          "Broadcast",
                                          "DeliveryPriority",
                                          "ReturnReceipt",
                                          "DueDateTime",
                                          "DueState",
                                          "ReturnView",
                                          "statusUNID",
                                          "tmpDateTimeFormat",
                                          "tmpDateTimeSep",
                                          "tmpOpenMsg",
                                          "tmpReschURL"};
// The count guards against a lost comma: two neighbouring literals would silently join into one
// name, neither item would be deleted, and the size would fall to 31. Adding or removing a name
// means changing the number too.
static_assert(std::size(kCalendarItems) == 32);

// Added from version 6 on. SendTo, CopyTo and BlindCopyTo are here but not in the to-do lists, so
// a calendar entry loses its address items while a to-do keeps them. Under version 5 calendar
// entries keep them as well.
constexpr const char* kCalendarItems6[] = {"$WebFlags",
                                           "BlindCopyTo",
                                           "BookFree",
                                           "ChairCN",
                                           "ConfidentialVal",
                                           "CopyTo",
                                           "Delegator",
                                           "dispDuration",
                                           "dispDuration_1",
                                           "MailFirstPass",
                                           "SendTo",
                                           "tmpAdditionalInviteeButton",
                                           "tmpAdditionalRoomsButton",
                                           "tmpAppointmentType",
                                           "tmpAppointmentType_1",
                                           "tmpChair",
                                           "tmpDB",
                                           "tmpDeleteEntry",
                                           "tmpDuration",
                                           "tmpEventLabel",
                                           "tmpNoActionBar",
                                           "tmpOEMClient",
                                           "tmpOrganizer",
                                           "tmpOwnerCN",
                                           "tmpParticipantHW",
                                           "tmpReinitFlag",
                                           "tmpRepeatConflictDates",
                                           "tmpRW",
                                           "tmpShowTZ",
                                           "tmpStrDateFormatClient",
                                           "tmpWebDelegator",
                                           "tmpWebDelegatorCN",
                                           "tmpWebEnddateTime24",
                                           "tmpWebStartDateTime24",
                                           "webStaticDateTime",
                                           "webStaticTimeAM"};
static_assert(std::size(kCalendarItems6) == 36);

// Added from version 8 on, on top of the two lists before it. tmpOwnerHW goes from calendar
// entries only here, while kTaskItems6 already removes it from to-dos at version 6.
constexpr const char* kCalendarItems8[] = {"dispAlarms",
                                           "dispAlarmsRd",
                                           "dispAppointmentType",
                                           "dispReadRepeatDateList",
                                           "dispRepeatDateList",
                                           "dispRepeatDates",
                                           "dispRepeatText",
                                           "tmpBroadcast",
                                           "tmpEndDateTZText",
                                           "tmpEndTime_Local",
                                           "tmpLocation",
                                           "tmpLocationOnly",
                                           "tmpOwnerHW",
                                           "tmpReadResources",
                                           "tmpRepeatsText",
                                           "tmpResources",
                                           "tmpRID",
                                           "tmpRIMDMP",
                                           "tmpRIW",
                                           "tmpRIY",
                                           "tmpRoom",
                                           "tmpRoom1",
                                           "tmpRooms",
                                           "tmpSentBy",
                                           "tmpStartTime_Local",
                                           "tmpSubEncrypt",
                                           "tmpSubSign",
                                           "tmpTopicEdit",
                                           "tmpTopicRead",
                                           "tmpTZText",
                                           "tmpWhichList"};
static_assert(std::size(kCalendarItems8) == 31);

// All 28 names also stand in kCalendarItems. The four that only the calendar list has are
// tmpApptFlags, tmpApptType, DueDateTime and DueState. Using the calendar list for to-dos would
// therefore also delete their DueDateTime and DueState.
constexpr const char* kTaskItems[] = {"NoticeType",
                                      "tmpAction",
                                      "tmpCalInstanceDate",
                                      "tmpChangeWhich",
                                      "tmpDeleteItems",
                                      "tmpKeepPosted",
                                      "tmpOriginalEnd",
                                      "tmpOriginalStart",
                                      "tmpOwner",
                                      "tmpPencilIn",
                                      "tmpRepeatCheck",
                                      "tmpResponse",
                                      "tmpWasMailed",
                                      "tmpWebEndDateTime",
                                      "tmpWebStartDateTime",
                                      "DeliveryReport",
                                      "DeliveryPriority",
                                      "ReturnReceipt",
                                      "Broadcast",
                                      "PreventCounter",
                                      "PreventDelegate",
                                      "path",
                                      "ReturnView",
                                      "statusUNID",
                                      "tmpDateTimeFormat",
                                      "tmpDateTimeSep",
                                      "tmpOpenMsg",
                                      "tmpReschURL"};
static_assert(std::size(kTaskItems) == 28);

// Shares 18 of its 22 names with kCalendarItems6; tmpActors, tmpDspState, tmpOwnerHW and
// tmpReschedRepeatDatesList are the others. To-dos have no further list for version 8, so this one
// also serves every later version.
constexpr const char* kTaskItems6[] = {"$WebFlags",
                                       "BookFree",
                                       "ChairCN",
                                       "ConfidentialVal",
                                       "Delegator",
                                       "MailFirstPass",
                                       "tmpActors",
                                       "tmpDB",
                                       "tmpDeleteEntry",
                                       "tmpDspState",
                                       "tmpNoActionBar",
                                       "tmpOwnerCN",
                                       "tmpOwnerHW",
                                       "tmpReinitFlag",
                                       "tmpReschedRepeatDatesList",
                                       "tmpStrDateFormatClient",
                                       "tmpWebDelegator",
                                       "tmpWebDelegatorCN",
                                       "tmpWebEnddateTime24",
                                       "tmpWebStartDateTime24",
                                       "webStaticDateTime",
                                       "webStaticTimeAM"};
static_assert(std::size(kTaskItems6) == 22);

// Taking the array by reference lets the compiler deduce its length, so one function serves lists
// of different sizes and no count is passed by hand. A plain pointer would not compile here.
template<std::size_t Count>
void deleteAll(NOTEHANDLE note, const char* const (&items)[Count])
{
    // The length passed is that of the name without its ending zero. The status of each deletion
    // is dropped, so one that does not succeed, as for a name the note does not have, does not
    // stop the rest of the list.
    for (const char* item : items)
        CSynchApp::api().NSFItemDelete(note, item, WORD(std::strlen(item)));
}

} // namespace

// Called by writeSteps between NSFNoteComputeWithForm and NSFNoteUpdate, and the place matters:
// run before the computation, the form could make the items again; run after the update, the saved
// document would still hold them. The deletions act on the open note and reach the database only
// with that update. A data type that matches no branch, such as contacts, leaves the note as it
// is.
int CSynchApp::RemoveWorkingItems(std::int16_t dataType, NOTEHANDLE note, QString folder)
{
    // The comparison relies on the order of the type constants: the calendar kinds come first, up
    // to kAnniversaries, and to-dos follow them. CopyAppointmentType draws the same line.
    if (dataType <= kAnniversaries) {
        deleteAll(note, kCalendarItems);
        if (m_notesMajor >= kNotes6)
            deleteAll(note, kCalendarItems6);
        if (m_notesMajor >= kNotes8)
            deleteAll(note, kCalendarItems8);
    } else if (dataType == kToDos) {
        deleteAll(note, kTaskItems);
        // A to-do that carries RepeatInstanceDates keeps its EndDateTime; one without that item
        // loses it. The 11 is the length of the name "EndDateTime" and must change with it.
        if (!hasItem(note, "RepeatInstanceDates"))
            api().NSFItemDelete(note, "EndDateTime", 11);
        if (m_notesMajor >= kNotes6)
            deleteAll(note, kTaskItems6);
    } else if (dataType == kEmail) {
        // These two go from every mail, whatever its folder and the Notes version. The numbers are
        // the lengths of the names, 9 for "FaxToList" and 12 for "$KeepPrivate" with its dollar
        // sign.
        api().NSFItemDelete(note, "FaxToList", 9);
        api().NSFItemDelete(note, "$KeepPrivate", 12);
        // The comparison is exact, angle brackets and case included, so "Inbox" would not match.
        // writeSteps passes m_mailFolder, which it clears at the start of each record, and an
        // empty folder leaves the three Enter items in place.
        if (folder == u"<Inbox>"_qs) {
            for (const char* item : {"EnterBlindCopyTo", "EnterCopyTo", "EnterSendTo"})
                api().NSFItemDelete(note, item, WORD(std::strlen(item)));
        }
    }
    // The result is 0 on every path, so a caller cannot learn from it whether an item was deleted.
    return 0;
}

} // namespace notesengine
