#pragma once

#include <memory>

namespace syncmodel {
class CEntry;
}

namespace duzezudaruzi {

class CSynchApp2;

/// A new record of the same kind without properties, under the record's own UID.
std::unique_ptr<syncmodel::CEntry> EmptyCopyWithUid(const syncmodel::CEntry& entry);
/// The same under the identifier that the phone knows: the record's X-VOSSA-ORIGUID when it
/// has one, else its own UID.
std::unique_ptr<syncmodel::CEntry> EmptyCopyWithPhoneUid(const syncmodel::CEntry& entry);

/// A contact from the phone made a new record for the PC side: without REV, a Base64 note
/// decoded, line breaks as CR LF and a lone LABEL made an ADR where the transport asks for it,
/// VOICE and INTERNET left out, NICKNAME under the PC side's name X-NICKNAME, repeated properties
/// numbered. Null for anything but a vCard with
/// properties.
std::unique_ptr<syncmodel::CEntry> NormaliseContactFromPhone(const syncmodel::CEntry* entry,
                                                             const CSynchApp2& application);

/// A contact of the PC side made a new record for the phone: under the phone's first UID, with
/// addresses as labels, names and addresses shaped and numbers marked as the transport asks, the
/// nickname under NICKNAME for a phone that declares only that name for it, and only the
/// properties that the phone declared, within its limits. Null when nothing is left.
std::unique_ptr<syncmodel::CEntry> NormaliseContactToPhone(const syncmodel::CEntry* entry,
                                                           CSynchApp2& application);

} // namespace duzezudaruzi
