#pragma once

// The small converters of notes and bookmarks between the PC side's properties and the phone's.
// Every entry returned is new and belongs to the caller; the record given stays as it was.

#include "syncmodel/bytes/bytestream.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace syncmodel {
class CEntry;
}

namespace duzezudaruzi {

class CSynchApp2;

/// SUBJECT becomes SUMMARY for a vNote store, DATE becomes LAST-MODIFIED. Null for anything
/// but a note with properties.
std::unique_ptr<syncmodel::CEntry> NormaliseNoteToPhone(const syncmodel::CEntry* record,
                                                        const CSynchApp2& application);
/// SUMMARY becomes SUBJECT and LAST-MODIFIED becomes DATE.
std::unique_ptr<syncmodel::CEntry> NormaliseNoteFromPhone(const syncmodel::CEntry* record,
                                                          const CSynchApp2& application);
/// The note as one text, subject on the first line, in UTF-8 within the store's largest note
/// size, never cut inside a character. The size in bytes to which the text went cut; 0 when it
/// went whole.
int NoteToPlainText(syncmodel::CByteStream& out, const syncmodel::CEntry* record,
                    const CSynchApp2& application);
/// A plain-text note from the phone: its first line the subject, the rest the body, with the
/// text's line breaks as CR LF. Null outside a plain-text store.
std::unique_ptr<syncmodel::CEntry> PlainTextToNote(const syncmodel::CByteStream* bytes,
                                                   const QString* uid,
                                                   const CSynchApp2& application,
                                                   std::int16_t action);
/// Without the PC side's folder properties, which the command carries.
std::unique_ptr<syncmodel::CEntry> NormaliseBookmarkToPhone(const syncmodel::CEntry* record);
/// With the PC side's type, parent and path from the phone's parent folder; null for a feed
/// while feeds are not synchronised. Removes the backslashes from the record's own TITLE.
std::unique_ptr<syncmodel::CEntry> NormaliseBookmarkFromPhone(syncmodel::CEntry* record,
                                                              const QString& parentUid,
                                                              const CSynchApp2& application);

} // namespace duzezudaruzi
