#pragma once

// Messages of the mail folders as versit message entries (SUBJECT, DATE, STATUS, FOLDER,
// PRIORITY, FROM, TO, CC, BCC, BODY, ATTACH): ordinary mail, delivery reports and meeting
// requests read, and mail written; reports and meeting requests are only marked read or unread.

#include "mapi/api/interfaces.h"

#include <cstdint>

namespace mapi {
class CMapiHelper;
}
namespace syncmodel {
class CEntry;
class CTimeZoneInfoHelper;
} // namespace syncmodel

namespace outlook {

using mapi::HRESULT;

/// The message over the memo limit: it is read without attachments.
inline constexpr HRESULT kMessageOverMemoLimit = HRESULT(0x80004123u);

struct EmailContext
{
    mapi::CMapiHelper* helper = nullptr;
    syncmodel::CTimeZoneInfoHelper* zones = nullptr;
    std::int16_t outlookVersion = -1;
    /// The longest body sent, in characters.
    std::int32_t bodyLimit = 0;
    /// Not 0: no attachments either way.
    std::int16_t excludeAttachments = 0;
    /// The largest body and attachments of one message; 0 for no limit.
    std::int32_t memoLimit = 0;
};

HRESULT LocalToVersitEmail(mapi::IMessage* message, syncmodel::CEntry* entry,
                           const EmailContext& context);
HRESULT LocalToVersitEmailReport(mapi::IMessage* message, syncmodel::CEntry* entry,
                                 const EmailContext& context);
HRESULT LocalToVersitEmailMeetingRequest(mapi::IMessage* message, syncmodel::CEntry* entry,
                                         const EmailContext& context);
/// Writes the entry onto the open message; `setSubmitTime` also stores DATE as the submit time,
/// `isNew` puts the read state into the flags and removes nothing.
HRESULT VersitToLocalEmail(mapi::IMessage* message, syncmodel::CEntry* entry,
                           const EmailContext& context, bool setSubmitTime, bool isNew);
/// Applies STATUS: with `writeFlags` into the stored flags, else through the read flag.
HRESULT SetEmailReadState(mapi::IMessage* message, syncmodel::CEntry* entry,
                          const EmailContext& context, bool writeFlags);

} // namespace outlook
