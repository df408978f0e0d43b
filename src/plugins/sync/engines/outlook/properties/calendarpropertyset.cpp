#include "calendarpropertyset.h"

#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/vobject/repeat.h"

#include <array>

namespace outlook {

namespace {

using namespace mapi;

/// The named properties, positions 1 to 25 of the list.
constexpr std::array<NamedPropertyRow, 25> kCalendarNames{{
    {&PS_PUBLIC_STRINGS, MNID_STRING, 0, PidNameKeywords, PT_MV_UNICODE},
    {&PSETID_Appointment, MNID_ID, PidLidAppointmentStartWhole, nullptr, PT_SYSTIME},
    {&PSETID_Appointment, MNID_ID, PidLidAppointmentEndWhole, nullptr, PT_SYSTIME},
    {&PSETID_Appointment, MNID_ID, PidLidBusyStatus, nullptr, PT_LONG},
    {&PSETID_Common, MNID_ID, PidLidReminderSet, nullptr, PT_BOOLEAN},
    {&PSETID_Common, MNID_ID, PidLidReminderDelta, nullptr, PT_LONG},
    {&PSETID_Common, MNID_ID, PidLidReminderSignalTime, nullptr, PT_SYSTIME},
    {&PSETID_Appointment, MNID_ID, PidLidLocation, nullptr, PT_UNICODE},
    {&PSETID_Appointment, MNID_ID, PidLidAppointmentDuration, nullptr, PT_LONG},
    {&PSETID_Appointment, MNID_ID, PidLidRecurring, nullptr, PT_BOOLEAN},
    {&PSETID_Appointment, MNID_ID, PidLidRecurrencePattern, nullptr, PT_UNICODE},
    {&PSETID_Appointment, MNID_ID, PidLidRecurrenceType, nullptr, PT_LONG},
    {&PSETID_Appointment, MNID_ID, PidLidAppointmentRecur, nullptr, PT_BINARY},
    {&PSETID_Appointment, MNID_ID, PidLidAppointmentSubType, nullptr, PT_BOOLEAN},
    {&PSETID_Common, MNID_ID, PidLidSideEffects, nullptr, PT_LONG},
    {&PSETID_Appointment, MNID_ID, PidLidTimeZoneDescription, nullptr, PT_UNICODE},
    {&PSETID_Appointment, MNID_ID, PidLidClipStart, nullptr, PT_SYSTIME},
    {&PSETID_Appointment, MNID_ID, PidLidClipEnd, nullptr, PT_SYSTIME},
    {&PSETID_Common, MNID_ID, PidLidReminderTime, nullptr, PT_SYSTIME},
    {&PSETID_Common, MNID_ID, PidLidCommonStart, nullptr, PT_SYSTIME},
    {&PSETID_Common, MNID_ID, PidLidCommonEnd, nullptr, PT_SYSTIME},
    {&PSETID_Address, MNID_ID, 0x8023, nullptr, PT_LONG},
    {&PSETID_Appointment, MNID_ID, PidLidAppointmentStateFlags, nullptr, PT_LONG},
    {&PSETID_Appointment, MNID_ID, PidLidTimeZoneStruct, nullptr, PT_BINARY},
    {&PSETID_Common, MNID_ID, PidLidReminderPlaySound, nullptr, PT_BOOLEAN},
}};

/// The fixed properties, positions 26 to 31.
constexpr std::array<ULONG, 6> kFixedTags{PR_ICON_INDEX,  PR_SUBJECT,       PR_BODY,
                                          PR_SENSITIVITY, PR_MESSAGE_FLAGS, PR_IMPORTANCE};

/// Recurrence type of a yearly pattern.
constexpr std::int32_t kYearlyRecurrence = 4;
/// The Outlook version whose partial answers need start and end.
constexpr std::int16_t kOutlook98 = 1;

} // namespace

CCalendarPropertySet::CCalendarPropertySet()
    : m_Names(kCalendarNames)
{}

HRESULT CCalendarPropertySet::UpdateCalendarPropertyNames(IMAPIProp* message,
                                                          mapi::CMapiHelper* helper,
                                                          std::int16_t outlookVersion)
{
    if (m_Names.IsResolved())
        return S_OK;
    const HRESULT result = m_Names.Resolve(message, helper);
    if (result == MAPI_W_ERRORS_RETURNED && outlookVersion == kOutlook98
        && !(m_Names.IsRowResolved(kCalStartWhole - 1) && m_Names.IsRowResolved(kCalEndWhole - 1)))
        return E_FAIL;
    return result;
}

HRESULT CCalendarPropertySet::SetExceptionTimeTags()
{
    m_bExceptionTagsSet = true;
    return S_OK;
}

ULONG CCalendarPropertySet::Tag(CalendarProperty property, bool unicode) const
{
    if (property == kCalEntryId)
        return PR_ENTRYID;
    if (property >= kCalIconIndex && property < kCalPropertyCount) {
        const ULONG tag = kFixedTags[std::size_t(property - kCalIconIndex)];
        return PROP_TYPE(tag) == PT_UNICODE ? StringPropTag(unicode, tag) : tag;
    }
    return m_Names.Tag(int(property) - 1, unicode);
}

std::vector<ULONG> CCalendarPropertySet::Tags(bool unicode) const
{
    std::vector<ULONG> tags;
    for (int property = 0; property < kCalPropertyCount; ++property)
        tags.push_back(Tag(CalendarProperty(property), unicode));
    return tags;
}

std::vector<ULONG> CCalendarPropertySet::ExceptionTags() const
{
    if (!m_bExceptionTagsSet)
        return {PR_ENTRYID, PT_NULL, PT_NULL};
    return {PR_ENTRYID, PR_EXCEPTION_STARTTIME, PR_EXCEPTION_ENDTIME};
}

std::uint16_t CCalendarPropertySet::GetAppointmentClass(IMAPIProp* message,
                                                        mapi::CMapiHelper* helper) const
{
    if (!message || !helper)
        return kClassUnreadable;
    const bool unicode = helper->IsUnicode();
    const ItemValues values(*helper, message,
                            {Tag(kCalSubType, unicode), Tag(kCalRecurring, unicode),
                             Tag(kCalRecurrenceType, unicode), Tag(kCalAppointmentRecur, unicode)});
    if (!values.isRead())
        return kClassUnreadable;
    if (!values.boolean(0))
        return kClassAppointment;
    return values.boolean(1) && values.number(2) == kYearlyRecurrence ? kClassAnniversary
                                                                      : kClassEvent;
}

HRESULT CCalendarPropertySet::ListOccurrenceIDs(IMAPIProp* message, QStringList& ids,
                                                std::vector<std::uint8_t>& types,
                                                std::uint8_t defaultType, mapi::CMapiHelper* helper,
                                                std::int16_t outlookVersion) const
{
    if (!message || !helper)
        return E_FAIL;
    try {
        const bool unicode = helper->IsUnicode();
        const ItemValues values(
            *helper, message,
            {PR_ENTRYID, Tag(kCalRecurring, unicode), Tag(kCalAppointmentRecur, unicode)});
        if (!values.isRead())
            return E_FAIL;
        syncmodel::CByteStream blob;
        helper->GetBinaryProperty(values.at(2), message, Tag(kCalAppointmentRecur, unicode), blob);
        if (!values.boolean(1) || blob.IsEmpty())
            return S_FALSE;
        syncmodel::CByteStream entryId;
        helper->GetBinaryValue(values.at(0), entryId);
        COutlookRepeatWrapper wrapper(outlookVersion);
        wrapper.SetDataType(0);
        HRESULT result = wrapper.ReadBlob(blob.bytes());
        if (result < 0)
            return result;
        // A series that goes as its first occurrence alone has no occurrences of its own.
        CDateTime patternStart;
        COutlookRepeatWrapper::MinutesToDate(wrapper.StartDate + wrapper.StartTimeOffset,
                                             patternStart);
        wrapper.SetStartDate(patternStart);
        syncmodel::CvRepeat repeat;
        if (wrapper.LocalToVersitRepeat(repeat) < 0)
            return S_FALSE;
        QStringList dates;
        std::vector<std::uint8_t> dateTypes;
        result = wrapper.ListExceptions(dates, dateTypes, defaultType);
        bool appended = false;
        for (qsizetype index = 0; index < dates.size(); ++index) {
            if (dates[index].isEmpty())
                continue;
            ids << u"%1-%2"_qs.arg(entryId.GetHexString(), dates[index]);
            types.push_back(dateTypes[std::size_t(index)]);
            appended = true;
        }
        return appended ? S_OK : result;
    } catch (...) {
        return DISP_E_EXCEPTION;
    }
}

} // namespace outlook
