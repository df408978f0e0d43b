/*
 * Stands in for a contact whose file gives its id but does not read as a whole, so that a walk
 * through the folder can still show it. The guid and path given at construction are all it knows,
 * and they answer GetContactID and GetPath. The calls on properties, and the commit, answer
 * kContactInvalidData without looking at their arguments, apart from clearing the pointers through
 * which an object would be returned.
 */
#include "damagedcontact.h"

#include "textbuffer.h"

#include "wincontacts/store/contactfolder.h"

namespace contactstore {

using wincontacts::kContactInvalidData;

CDamagedContact::CDamagedContact(QString guid, QString path)
    : m_guid(std::move(guid))
    , m_path(std::move(path))
{}

HRESULT CDamagedContact::GetContactID(char16_t* buffer, std::uint32_t count,
                                      std::uint32_t* required)
{
    return fillBuffer(contactIdText(m_guid, m_path), buffer, count, required);
}

HRESULT CDamagedContact::GetPath(char16_t* buffer, std::uint32_t count, std::uint32_t* required)
{
    return fillBuffer(m_path, buffer, count, required);
}

// Refuses and does not report an empty success, so a caller cannot believe that its changes were
// kept.
HRESULT CDamagedContact::CommitChanges(std::uint32_t)
{
    return kContactInvalidData;
}

HRESULT CDamagedContact::GetString(const char16_t*, std::uint32_t, char16_t*, std::uint32_t,
                                   std::uint32_t*)
{
    return kContactInvalidData;
}

HRESULT CDamagedContact::SetString(const char16_t*, std::uint32_t, const char16_t*)
{
    return kContactInvalidData;
}

// The stream pointer is cleared although the call fails, so that the caller does not release a
// stale one; the content type and the length are left as they were.
HRESULT CDamagedContact::GetBinary(const char16_t*, std::uint32_t, char16_t*, std::uint32_t,
                                   std::uint32_t*, platform::IStream** bytes)
{
    if (bytes)
        *bytes = nullptr;
    return kContactInvalidData;
}

HRESULT CDamagedContact::SetBinary(const char16_t*, std::uint32_t, const char16_t*,
                                   platform::IStream*)
{
    return kContactInvalidData;
}

HRESULT CDamagedContact::SetLabels(const char16_t*, std::uint32_t, std::uint32_t,
                                   const char16_t* const*)
{
    return kContactInvalidData;
}

// Neither the buffer nor the length is written, so a caller must look at the answer before using
// them.
HRESULT CDamagedContact::CreateArrayNode(const char16_t*, std::uint32_t, bool, char16_t*,
                                         std::uint32_t, std::uint32_t*)
{
    return kContactInvalidData;
}

HRESULT CDamagedContact::DeleteProperty(const char16_t*, std::uint32_t)
{
    return kContactInvalidData;
}

HRESULT CDamagedContact::GetPropertyCollection(wincontacts::IContactPropertyCollection** names,
                                               std::uint32_t, const char16_t*, std::uint32_t,
                                               const char16_t* const*, bool)
{
    if (names)
        *names = nullptr;
    return kContactInvalidData;
}

} // namespace contactstore
