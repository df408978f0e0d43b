#pragma once

#include <memory>

namespace syncmodel {
class CEntry;
}

namespace duzezudaruzi {

class CSynchApp2;

/// A contact from the phone made a new record for the PC side: without REV, a Base64 note
/// decoded, line breaks as CR LF and a lone LABEL made an ADR where the transport asks for it,
/// VOICE and INTERNET left out, repeated properties numbered. Null for anything but a vCard with
/// properties.
std::unique_ptr<syncmodel::CEntry> NormaliseContactFromPhone(const syncmodel::CEntry* entry,
                                                             const CSynchApp2& application);

} // namespace duzezudaruzi
