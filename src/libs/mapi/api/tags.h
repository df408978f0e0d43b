#pragma once

// Property types and tags. A tag is the property's 16-bit identifier over its 16-bit type. Text
// properties are listed with PT_UNICODE; `StringPropTag` (helper/proptags.h) gives the 8-bit
// form for a store that is not Unicode.

#include "mapi/api/codes.h"

#include "platform/guid.h"

namespace mapi {

inline constexpr ULONG PT_UNSPECIFIED = 0x0000;
inline constexpr ULONG PT_NULL = 0x0001;
inline constexpr ULONG PT_I2 = 0x0002;
inline constexpr ULONG PT_LONG = 0x0003;
inline constexpr ULONG PT_R4 = 0x0004;
inline constexpr ULONG PT_DOUBLE = 0x0005;
inline constexpr ULONG PT_ERROR = 0x000A;
inline constexpr ULONG PT_BOOLEAN = 0x000B;
inline constexpr ULONG PT_OBJECT = 0x000D;
inline constexpr ULONG PT_I8 = 0x0014;
inline constexpr ULONG PT_STRING8 = 0x001E;
inline constexpr ULONG PT_UNICODE = 0x001F;
inline constexpr ULONG PT_SYSTIME = 0x0040;
inline constexpr ULONG PT_BINARY = 0x0102;
inline constexpr ULONG MV_FLAG = 0x1000;
inline constexpr ULONG PT_MV_LONG = MV_FLAG | PT_LONG;
inline constexpr ULONG PT_MV_STRING8 = MV_FLAG | PT_STRING8;
inline constexpr ULONG PT_MV_UNICODE = MV_FLAG | PT_UNICODE;
inline constexpr ULONG PT_MV_BINARY = MV_FLAG | PT_BINARY;

constexpr ULONG PROP_TAG(ULONG type, ULONG id)
{
    return (id << 16) | type;
}
constexpr ULONG PROP_TYPE(ULONG tag)
{
    return tag & 0xFFFF;
}
constexpr ULONG PROP_ID(ULONG tag)
{
    return tag >> 16;
}
constexpr ULONG CHANGE_PROP_TYPE(ULONG tag, ULONG type)
{
    return (tag & 0xFFFF0000) | type;
}

/// Identifiers from here up are named properties of the store (GetIDsFromNames).
inline constexpr ULONG kFirstNamedPropertyId = 0x8000;

// Objects and entries.
inline constexpr ULONG PR_ENTRYID = 0x0FFF0102;
inline constexpr ULONG PR_OBJECT_TYPE = 0x0FFE0003;
inline constexpr ULONG PR_STORE_ENTRYID = 0x0FFB0102;
inline constexpr ULONG PR_PARENT_ENTRYID = 0x0E090102;
inline constexpr ULONG PR_LONGTERM_ENTRYID_FROM_TABLE = 0x66700102;
inline constexpr ULONG PR_ROWID = 0x30000003;
inline constexpr ULONG PR_DISPLAY_NAME = 0x3001001F;
inline constexpr ULONG PR_ADDRTYPE = 0x3002001F;
inline constexpr ULONG PR_EMAIL_ADDRESS = 0x3003001F;
inline constexpr ULONG PR_COMMENT = 0x3004001F;
inline constexpr ULONG PR_CREATION_TIME = 0x30070040;
inline constexpr ULONG PR_LAST_MODIFICATION_TIME = 0x30080040;
inline constexpr ULONG PR_SMTP_ADDRESS = 0x39FE001F;
inline constexpr ULONG PR_TRANSMITABLE_DISPLAY_NAME = 0x3A20001F;
inline constexpr ULONG PR_EMS_AB_PROXY_ADDRESSES = 0x800F101F;

// Sessions, profiles and stores.
inline constexpr ULONG PR_DEFAULT_STORE = 0x3400000B;
inline constexpr ULONG PR_STORE_SUPPORT_MASK = 0x340D0003;
inline constexpr ULONG PR_DEFAULT_PROFILE = 0x3D04000B;
inline constexpr ULONG PR_IPM_SUBTREE_ENTRYID = 0x35E00102;
inline constexpr ULONG PR_IPM_OUTBOX_ENTRYID = 0x35E20102;
inline constexpr ULONG PR_IPM_WASTEBASKET_ENTRYID = 0x35E30102;
inline constexpr ULONG PR_IPM_SENTMAIL_ENTRYID = 0x35E40102;
inline constexpr ULONG PR_IPM_APPOINTMENT_ENTRYID = 0x36D00102;
inline constexpr ULONG PR_IPM_CONTACT_ENTRYID = 0x36D10102;
inline constexpr ULONG PR_IPM_NOTE_ENTRYID = 0x36D30102;
inline constexpr ULONG PR_IPM_TASK_ENTRYID = 0x36D40102;
inline constexpr ULONG PR_IPM_DRAFTS_ENTRYID = 0x36D70102;

// Folders.
inline constexpr ULONG PR_CONTAINER_CLASS = 0x3613001F;
inline constexpr ULONG PR_SUBFOLDERS = 0x360A000B;

// Messages.
inline constexpr ULONG PR_MESSAGE_CLASS = 0x001A001F;
inline constexpr ULONG PR_IMPORTANCE = 0x00170003;
inline constexpr ULONG PR_PRIORITY = 0x00260003;
inline constexpr ULONG PR_SENSITIVITY = 0x00360003;
inline constexpr ULONG PR_SUBJECT = 0x0037001F;
inline constexpr ULONG PR_CLIENT_SUBMIT_TIME = 0x00390040;
inline constexpr ULONG PR_RECEIVED_BY_NAME = 0x0040001F;
inline constexpr ULONG PR_SENT_REPRESENTING_ENTRYID = 0x00410102;
inline constexpr ULONG PR_SENT_REPRESENTING_NAME = 0x0042001F;
inline constexpr ULONG PR_REPLY_RECIPIENT_NAMES = 0x0050001F;
inline constexpr ULONG PR_START_DATE = 0x00600040;
inline constexpr ULONG PR_END_DATE = 0x00610040;
inline constexpr ULONG PR_SENT_REPRESENTING_ADDRTYPE = 0x0064001F;
inline constexpr ULONG PR_SENT_REPRESENTING_EMAIL_ADDRESS = 0x0065001F;
inline constexpr ULONG PR_RECIPIENT_TYPE = 0x0C150003;
inline constexpr ULONG PR_SENDER_ENTRYID = 0x0C190102;
inline constexpr ULONG PR_SENDER_NAME = 0x0C1A001F;
inline constexpr ULONG PR_SENDER_ADDRTYPE = 0x0C1E001F;
inline constexpr ULONG PR_SENDER_EMAIL_ADDRESS = 0x0C1F001F;
inline constexpr ULONG PR_DISPLAY_BCC = 0x0E02001F;
inline constexpr ULONG PR_DISPLAY_CC = 0x0E03001F;
inline constexpr ULONG PR_DISPLAY_TO = 0x0E04001F;
inline constexpr ULONG PR_MESSAGE_DELIVERY_TIME = 0x0E060040;
inline constexpr ULONG PR_MESSAGE_FLAGS = 0x0E070003;
inline constexpr ULONG PR_SENTMAIL_ENTRYID = 0x0E0A0102;
inline constexpr ULONG PR_HASATTACH = 0x0E1B000B;
inline constexpr ULONG PR_RTF_IN_SYNC = 0x0E1F000B;
inline constexpr ULONG PR_BODY = 0x1000001F;
inline constexpr ULONG PR_REPORT_TEXT = 0x1001001F;
inline constexpr ULONG PR_RTF_COMPRESSED = 0x10090102;
inline constexpr ULONG PR_ICON_INDEX = 0x10800003;

// Attachments.
inline constexpr ULONG PR_ATTACH_SIZE = 0x0E200003;
inline constexpr ULONG PR_ATTACH_NUM = 0x0E210003;
inline constexpr ULONG PR_ATTACH_DATA_BIN = 0x37010102;
inline constexpr ULONG PR_ATTACH_DATA_OBJ = 0x3701000D;
inline constexpr ULONG PR_ATTACH_EXTENSION = 0x3703001F;
inline constexpr ULONG PR_ATTACH_FILENAME = 0x3704001F;
inline constexpr ULONG PR_ATTACH_METHOD = 0x37050003;
inline constexpr ULONG PR_ATTACH_LONG_FILENAME = 0x3707001F;
inline constexpr ULONG PR_ATTACH_PATHNAME = 0x3708001F;
inline constexpr ULONG PR_RENDERING_POSITION = 0x370B0003;
inline constexpr ULONG PR_EXCEPTION_STARTTIME = 0x7FFB0040;
inline constexpr ULONG PR_EXCEPTION_ENDTIME = 0x7FFC0040;
inline constexpr ULONG PR_ATTACHMENT_CONTACTPHOTO = 0x7FFF000B;

// Address book containers: the templates of their new entries.
inline constexpr ULONG PR_DEF_CREATE_DL = 0x36110102;
inline constexpr ULONG PR_DEF_CREATE_MAILUSER = 0x36120102;

// Contacts.
inline constexpr ULONG PR_GENERATION = 0x3A05001F;
inline constexpr ULONG PR_GIVEN_NAME = 0x3A06001F;
inline constexpr ULONG PR_BUSINESS_TELEPHONE_NUMBER = 0x3A08001F;
inline constexpr ULONG PR_HOME_TELEPHONE_NUMBER = 0x3A09001F;
inline constexpr ULONG PR_SURNAME = 0x3A11001F;
inline constexpr ULONG PR_POSTAL_ADDRESS = 0x3A15001F;
inline constexpr ULONG PR_COMPANY_NAME = 0x3A16001F;
inline constexpr ULONG PR_TITLE = 0x3A17001F;
inline constexpr ULONG PR_DEPARTMENT_NAME = 0x3A18001F;
inline constexpr ULONG PR_OFFICE_LOCATION = 0x3A19001F;
inline constexpr ULONG PR_BUSINESS2_TELEPHONE_NUMBER = 0x3A1B001F;
inline constexpr ULONG PR_MOBILE_TELEPHONE_NUMBER = 0x3A1C001F;
inline constexpr ULONG PR_CAR_TELEPHONE_NUMBER = 0x3A1E001F;
inline constexpr ULONG PR_OTHER_TELEPHONE_NUMBER = 0x3A1F001F;
inline constexpr ULONG PR_PAGER_TELEPHONE_NUMBER = 0x3A21001F;
inline constexpr ULONG PR_PRIMARY_FAX_NUMBER = 0x3A23001F;
inline constexpr ULONG PR_PRIMARY_TELEPHONE_NUMBER = 0x3A1A001F;
inline constexpr ULONG PR_BUSINESS_FAX_NUMBER = 0x3A24001F;
inline constexpr ULONG PR_HOME_FAX_NUMBER = 0x3A25001F;
inline constexpr ULONG PR_COUNTRY = 0x3A26001F;
inline constexpr ULONG PR_LOCALITY = 0x3A27001F;
inline constexpr ULONG PR_STATE_OR_PROVINCE = 0x3A28001F;
inline constexpr ULONG PR_STREET_ADDRESS = 0x3A29001F;
inline constexpr ULONG PR_POSTAL_CODE = 0x3A2A001F;
inline constexpr ULONG PR_POST_OFFICE_BOX = 0x3A2B001F;
inline constexpr ULONG PR_ASSISTANT_TELEPHONE_NUMBER = 0x3A2E001F;
inline constexpr ULONG PR_HOME2_TELEPHONE_NUMBER = 0x3A2F001F;
inline constexpr ULONG PR_ASSISTANT = 0x3A30001F;
inline constexpr ULONG PR_WEDDING_ANNIVERSARY = 0x3A410040;
inline constexpr ULONG PR_BIRTHDAY = 0x3A420040;
inline constexpr ULONG PR_MIDDLE_NAME = 0x3A44001F;
inline constexpr ULONG PR_DISPLAY_NAME_PREFIX = 0x3A45001F;
inline constexpr ULONG PR_PROFESSION = 0x3A46001F;
inline constexpr ULONG PR_SPOUSE_NAME = 0x3A48001F;
inline constexpr ULONG PR_MANAGER_NAME = 0x3A4E001F;
inline constexpr ULONG PR_NICKNAME = 0x3A4F001F;
inline constexpr ULONG PR_PERSONAL_HOME_PAGE = 0x3A50001F;
inline constexpr ULONG PR_BUSINESS_HOME_PAGE = 0x3A51001F;
inline constexpr ULONG PR_CONTACT_ADDRTYPES = 0x3A54101F;
inline constexpr ULONG PR_CONTACT_DEFAULT_ADDRESS_INDEX = 0x3A550003;
inline constexpr ULONG PR_CONTACT_EMAIL_ADDRESSES = 0x3A56101F;
inline constexpr ULONG PR_CHILDRENS_NAMES = 0x3A58101F;
inline constexpr ULONG PR_HOME_ADDRESS_CITY = 0x3A59001F;
inline constexpr ULONG PR_HOME_ADDRESS_COUNTRY = 0x3A5A001F;
inline constexpr ULONG PR_HOME_ADDRESS_POSTAL_CODE = 0x3A5B001F;
inline constexpr ULONG PR_HOME_ADDRESS_STATE_OR_PROVINCE = 0x3A5C001F;
inline constexpr ULONG PR_HOME_ADDRESS_STREET = 0x3A5D001F;
inline constexpr ULONG PR_HOME_ADDRESS_POST_OFFICE_BOX = 0x3A5E001F;
inline constexpr ULONG PR_OTHER_ADDRESS_CITY = 0x3A5F001F;
inline constexpr ULONG PR_OTHER_ADDRESS_COUNTRY = 0x3A60001F;
inline constexpr ULONG PR_OTHER_ADDRESS_POSTAL_CODE = 0x3A61001F;
inline constexpr ULONG PR_OTHER_ADDRESS_STATE_OR_PROVINCE = 0x3A62001F;
inline constexpr ULONG PR_OTHER_ADDRESS_STREET = 0x3A63001F;
inline constexpr ULONG PR_OTHER_ADDRESS_POST_OFFICE_BOX = 0x3A64001F;

// Property sets of named properties.
inline constexpr platform::Guid PS_PUBLIC_STRINGS =
    platform::Guid::of("{00020329-0000-0000-C000-000000000046}");
inline constexpr platform::Guid PSETID_Appointment =
    platform::Guid::of("{00062002-0000-0000-C000-000000000046}");
inline constexpr platform::Guid PSETID_Task =
    platform::Guid::of("{00062003-0000-0000-C000-000000000046}");
inline constexpr platform::Guid PSETID_Address =
    platform::Guid::of("{00062004-0000-0000-C000-000000000046}");
inline constexpr platform::Guid PSETID_Common =
    platform::Guid::of("{00062008-0000-0000-C000-000000000046}");
inline constexpr platform::Guid PSETID_Note =
    platform::Guid::of("{0006200E-0000-0000-C000-000000000046}");

// Identifiers of named properties within their property sets (the numeric kind of a name).

// Contacts (PSETID_Address).
inline constexpr std::int32_t PidLidFileUnder = 0x8005;
inline constexpr std::int32_t PidLidFileUnderId = 0x8006;
inline constexpr std::int32_t PidLidHasPicture = 0x8015;
inline constexpr std::int32_t PidLidHomeAddress = 0x801A;
inline constexpr std::int32_t PidLidWorkAddress = 0x801B;
inline constexpr std::int32_t PidLidOtherAddress = 0x801C;
inline constexpr std::int32_t PidLidPostalAddressId = 0x8022;
inline constexpr std::int32_t PidLidAddressBookProviderEmailList = 0x8028;
inline constexpr std::int32_t PidLidAddressBookProviderArrayType = 0x8029;
inline constexpr std::int32_t PidLidHtml = 0x802B;
inline constexpr std::int32_t PidLidYomiFirstName = 0x802C;
inline constexpr std::int32_t PidLidYomiLastName = 0x802D;
inline constexpr std::int32_t PidLidYomiCompanyName = 0x802E;
inline constexpr std::int32_t PidLidWorkAddressStreet = 0x8045;
inline constexpr std::int32_t PidLidWorkAddressCity = 0x8046;
inline constexpr std::int32_t PidLidWorkAddressState = 0x8047;
inline constexpr std::int32_t PidLidWorkAddressPostalCode = 0x8048;
inline constexpr std::int32_t PidLidWorkAddressCountry = 0x8049;
inline constexpr std::int32_t PidLidWorkAddressPostOfficeBox = 0x804A;
inline constexpr std::int32_t PidLidContactUserField1 = 0x804F;
inline constexpr std::int32_t PidLidContactUserField2 = 0x8050;
inline constexpr std::int32_t PidLidContactUserField3 = 0x8051;
inline constexpr std::int32_t PidLidContactUserField4 = 0x8052;
inline constexpr std::int32_t PidLidInstantMessagingAddress = 0x8062;
inline constexpr std::int32_t PidLidEmail1DisplayName = 0x8080;
inline constexpr std::int32_t PidLidEmail1AddressType = 0x8082;
inline constexpr std::int32_t PidLidEmail1EmailAddress = 0x8083;
inline constexpr std::int32_t PidLidEmail1OriginalDisplayName = 0x8084;
inline constexpr std::int32_t PidLidEmail1OriginalEntryId = 0x8085;
inline constexpr std::int32_t PidLidEmail2DisplayName = 0x8090;
inline constexpr std::int32_t PidLidEmail2AddressType = 0x8092;
inline constexpr std::int32_t PidLidEmail2EmailAddress = 0x8093;
inline constexpr std::int32_t PidLidEmail2OriginalDisplayName = 0x8094;
inline constexpr std::int32_t PidLidEmail2OriginalEntryId = 0x8095;
inline constexpr std::int32_t PidLidEmail3DisplayName = 0x80A0;
inline constexpr std::int32_t PidLidEmail3AddressType = 0x80A2;
inline constexpr std::int32_t PidLidEmail3EmailAddress = 0x80A3;
inline constexpr std::int32_t PidLidEmail3OriginalDisplayName = 0x80A4;
inline constexpr std::int32_t PidLidEmail3OriginalEntryId = 0x80A5;
inline constexpr std::int32_t PidLidFreeBusyLocation = 0x80D8;

// Tasks (PSETID_Task).
inline constexpr std::int32_t PidLidTaskStatus = 0x8101;
inline constexpr std::int32_t PidLidPercentComplete = 0x8102;
inline constexpr std::int32_t PidLidTaskStartDate = 0x8104;
inline constexpr std::int32_t PidLidTaskDueDate = 0x8105;
inline constexpr std::int32_t PidLidTaskDateCompleted = 0x810F;
inline constexpr std::int32_t PidLidTaskRecurrence = 0x8116;
inline constexpr std::int32_t PidLidTaskComplete = 0x811C;
inline constexpr std::int32_t PidLidTaskFRecurring = 0x8126;

// Appointments (PSETID_Appointment).
inline constexpr std::int32_t PidLidBusyStatus = 0x8205;
inline constexpr std::int32_t PidLidLocation = 0x8208;
inline constexpr std::int32_t PidLidAppointmentStartWhole = 0x820D;
inline constexpr std::int32_t PidLidAppointmentEndWhole = 0x820E;
inline constexpr std::int32_t PidLidAppointmentDuration = 0x8213;
inline constexpr std::int32_t PidLidAppointmentSubType = 0x8215;
inline constexpr std::int32_t PidLidAppointmentRecur = 0x8216;
inline constexpr std::int32_t PidLidAppointmentStateFlags = 0x8217;
inline constexpr std::int32_t PidLidRecurring = 0x8223;
inline constexpr std::int32_t PidLidRecurrenceType = 0x8231;
inline constexpr std::int32_t PidLidRecurrencePattern = 0x8232;
inline constexpr std::int32_t PidLidTimeZoneStruct = 0x8233;
inline constexpr std::int32_t PidLidTimeZoneDescription = 0x8234;
inline constexpr std::int32_t PidLidClipStart = 0x8235;
inline constexpr std::int32_t PidLidClipEnd = 0x8236;

// Shared by appointments and tasks (PSETID_Common).
inline constexpr std::int32_t PidLidReminderDelta = 0x8501;
inline constexpr std::int32_t PidLidReminderTime = 0x8502;
inline constexpr std::int32_t PidLidReminderSet = 0x8503;
inline constexpr std::int32_t PidLidReminderPlaySound = 0x851E;
inline constexpr std::int32_t PidLidSideEffects = 0x8510;
inline constexpr std::int32_t PidLidCommonStart = 0x8516;
inline constexpr std::int32_t PidLidCommonEnd = 0x8517;
inline constexpr std::int32_t PidLidReminderSignalTime = 0x8560;

// Notes (PSETID_Note).
inline constexpr std::int32_t PidLidNoteColor = 0x8B00;
inline constexpr std::int32_t PidLidNoteWidth = 0x8B02;
inline constexpr std::int32_t PidLidNoteHeight = 0x8B03;
inline constexpr std::int32_t PidLidNoteX = 0x8B04;
inline constexpr std::int32_t PidLidNoteY = 0x8B05;

/// The name of the categories of contacts, appointments, tasks and notes (PS_PUBLIC_STRINGS).
inline constexpr char16_t PidNameKeywords[] = u"Keywords";

} // namespace mapi
