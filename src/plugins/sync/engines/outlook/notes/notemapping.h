#pragma once

// Outlook notes ("IPM.StickyNote") as vNote entries. A note has no subject of its own: the first
// line of its text is the title (SUBJECT), the rest the BODY. Size and position never travel;
// they stay on the PC because writing starts from the stored values.

#include "sync/engines/outlook/common/diagnosticlog.h"
#include "sync/engines/outlook/properties/namedpropertytable.h"

#include "sync/engines/outlook/common/outlookdate.h"

#include <cstdint>
#include <vector>

namespace syncmodel {
class CEntry;
class CTimeZoneInfoHelper;
} // namespace syncmodel

namespace outlook {

/// The positions of the note tag list.
enum NoteProperty : int {
    kNoteEntryId = 0,
    kNoteKeywords,
    kNoteColor,
    kNoteWidth,
    kNoteHeight,
    kNoteX,
    kNoteY,
    kNoteParentEntryId,
    kNoteSubject,
    kNoteBody,
    kNoteModified,
    kNoteCreated,
    kNotePropertyCount
};

class CNoteMapping
{
public:
    CNoteMapping();

    /// 0 at once when resolved; E_FAIL without the item or the access layer.
    HRESULT UpdateNotePropertyNames(mapi::IMAPIProp* item, mapi::CMapiHelper* helper);
    /// Writes the vNote into a new (`isNew`) or stored note and saves it.
    HRESULT VersitToLocalNote(mapi::IMessage* message, syncmodel::CEntry* entry, bool isNew,
                              mapi::CMapiHelper* helper,
                              const syncmodel::CTimeZoneInfoHelper& zones,
                              std::int16_t outlookVersion);
    /// Appends the note's vNote properties to the entry and sets its UID. Colour n is read only
    /// when bit n of `colourMask` is set. A refused read of the note's properties is logged to
    /// `log`, when given.
    HRESULT LocalToVersitNote(mapi::IMessage* message, syncmodel::CEntry* entry,
                              mapi::CMapiHelper* helper,
                              const syncmodel::CTimeZoneInfoHelper& zones, std::uint32_t colourMask,
                              const DiagnosticLog& log = {});

    ULONG Tag(NoteProperty property, bool unicode) const;
    std::vector<ULONG> Tags(bool unicode) const;
    /// At the end of a session: the tags belong to its store.
    void Forget() { m_Names.Forget(); }

private:
    CNamedPropertyTable m_Names;
};

} // namespace outlook
