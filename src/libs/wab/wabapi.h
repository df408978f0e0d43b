#pragma once

// The address book library's own entry point and object, beside the messaging interfaces of
// "mapi/api" that its address book, containers and people answer.

#include "mapi/api/interfaces.h"

#include "platform/component.h"
#include "platform/guid.h"

#include <QString>

#include <cstdint>

namespace wab {

using mapi::HRESULT;
using mapi::ULONG;

/// Open the current identity's contacts; without it the contacts shared by all identities.
inline constexpr ULONG WAB_ENABLE_PROFILES = 0x00400000;

/// The key of the user's own address book: its default value names the address book that
/// `WABOpen` opens without a file name. The address book library writes it when it makes that
/// address book, at the user's first open.
inline const QString kDefaultAddressBookKey = u"Software\\Microsoft\\WAB\\WAB4\\Wab File Name"_qs;

/// The parameters of `WABOpen`.
struct WAB_PARAM
{
    ULONG cbSize;
    std::int32_t hwnd;
    /// The address book's folder in the system code page; null for the user's own.
    const char* szFileName;
    ULONG ulFlags;
    platform::Guid guidPSExt;
};

/// The memory of what the address book hands out.
class IWABObject : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{F3BC5DC6-8B6D-4D2C-9E5A-2C1B6F1D7A42}");

    virtual HRESULT AllocateBuffer(ULONG size, void** block) = 0;
    /// A block that is freed with `parent`.
    virtual HRESULT AllocateMore(ULONG size, void* parent, void** block) = 0;
    virtual ULONG FreeBuffer(void* block) = 0;

protected:
    ~IWABObject() = default;
};

/// The phonetic given name and surname of a contact.
inline constexpr ULONG PR_WAB_PHONETIC_GIVEN_NAME = 0x800E001F;
inline constexpr ULONG PR_WAB_PHONETIC_SURNAME = 0x800F001F;

extern "C" {
/// Opens the address book; both objects come with one reference.
using WABOpenFunction = HRESULT(mapi::IAddrBook** addressBook, IWABObject** wabObject,
                                const WAB_PARAM* parameters, ULONG reserved);
}

} // namespace wab
