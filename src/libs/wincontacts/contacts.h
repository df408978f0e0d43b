#pragma once

// The contacts store of the desktop: one XML file per contact in the user's Contacts folder, read
// and written through these interfaces. A contact's values are addressed by property paths
// "Collection/Element[n]/Part" ("NameCollection/Name[1]/FamilyName"), or a top-level name
// ("Notes"). Elements are numbered from 1 in the order of the file.
//
// Texts come back through a caller's buffer of `count` characters: a text that does not fit
// answers kContactInsufficientBuffer with `required` set to its length including the NUL.

#include "platform/component.h"
#include "platform/storage/stream.h"

#include <cstdint>

namespace wincontacts {

using HRESULT = std::int32_t;

inline constexpr HRESULT kContactPathNotFound = HRESULT(0x80070003u);
inline constexpr HRESULT kContactFileNotFound = HRESULT(0x80070002u);
inline constexpr HRESULT kContactInsufficientBuffer = HRESULT(0x8007007Au);
inline constexpr HRESULT kContactInvalidData = HRESULT(0x8007000Du);
inline constexpr HRESULT kContactAccessDenied = HRESULT(0x80070005u);

/// The classes of the store.
inline constexpr platform::Guid kContactManagerClass =
    platform::Guid::of("{7165C8AB-AF88-42BD-86FD-5310B4285A02}");
inline constexpr platform::Guid kContactClass =
    platform::Guid::of("{61B68808-8EEE-4FD1-ACB8-3D804C8DB056}");

class IContact;

/// A walk over some of a store's names. `Next` answers 0 while there is a current item, 1 at the
/// end, and a failure for an item that cannot be read, which is never skipped.
class IContactPropertyCollection : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{FFD3ADF8-FA64-4328-B1B6-2E0DB509CB3C}");

    virtual HRESULT Reset() = 0;
    virtual HRESULT Next() = 0;
    virtual HRESULT GetPropertyName(char16_t* buffer, std::uint32_t count,
                                    std::uint32_t* required) = 0;

protected:
    ~IContactPropertyCollection() = default;
};

class IContactCollection : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{B6AFA338-D779-11D9-8BDE-F66BAD1E3F3A}");

    /// Reads the folder afresh: a file added, changed or removed since shows.
    virtual HRESULT Reset() = 0;
    virtual HRESULT Next() = 0;
    /// A new reference to the current contact.
    virtual HRESULT GetCurrent(IContact** contact) = 0;

protected:
    ~IContactCollection() = default;
};

class IContactManager : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{AD553D98-DEB1-474A-8E17-FC0C2075B738}");

    virtual HRESULT Initialize(const char16_t* applicationName,
                               const char16_t* applicationVersion) = 0;
    /// The contact of an id as `IContact::GetContactID` gives it, whole or only its GUID part.
    virtual HRESULT Load(const char16_t* contactId, IContact** contact) = 0;
    virtual HRESULT GetContacts(IContactCollection** contacts) = 0;

protected:
    ~IContactManager() = default;
};

/// One contact. A new object is empty until `IPersistStreamInit::InitNew`.
class IContact : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{F941B671-BDA7-4F77-884A-F46462F226A7}");

    /// `/GUID:"{…}" /PATH:"…"`, the path part only for a contact with a file.
    virtual HRESULT GetContactID(char16_t* buffer, std::uint32_t count,
                                 std::uint32_t* required) = 0;
    virtual HRESULT GetPath(char16_t* buffer, std::uint32_t count, std::uint32_t* required) = 0;
    /// Replaces the contact's file at once with its values; nothing for a contact without one.
    virtual HRESULT CommitChanges(std::uint32_t flags) = 0;

protected:
    ~IContact() = default;
};

class IPersistStreamInit : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{7FD52380-4E07-101B-AE2D-08002B2EC713}");

    /// An empty contact with a new id.
    virtual HRESULT InitNew() = 0;
    /// The contact's file, as it would be written, into the stream.
    virtual HRESULT Save(platform::IStream* stream, bool clearDirty) = 0;

protected:
    ~IPersistStreamInit() = default;
};

class IContactProperties : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{70DD27DD-5CBD-46E8-BEF0-23B6B346288F}");

    virtual HRESULT GetString(const char16_t* path, std::uint32_t flags, char16_t* buffer,
                              std::uint32_t count, std::uint32_t* required) = 0;
    virtual HRESULT SetString(const char16_t* path, std::uint32_t flags, const char16_t* value) = 0;
    /// The bytes in a new memory stream, and the content type through the buffer.
    virtual HRESULT GetBinary(const char16_t* path, std::uint32_t flags, char16_t* contentType,
                              std::uint32_t count, std::uint32_t* required,
                              platform::IStream** bytes) = 0;
    virtual HRESULT SetBinary(const char16_t* path, std::uint32_t flags,
                              const char16_t* contentType, platform::IStream* bytes) = 0;
    /// The element's labels become these.
    virtual HRESULT SetLabels(const char16_t* element, std::uint32_t flags, std::uint32_t count,
                              const char16_t* const* labels) = 0;
    /// Appends (or, without `append`, puts first) a new element to the collection; its name
    /// ("PhoneNumberCollection/PhoneNumber[3]") through the buffer.
    virtual HRESULT CreateArrayNode(const char16_t* collection, std::uint32_t flags, bool append,
                                    char16_t* buffer, std::uint32_t count,
                                    std::uint32_t* required) = 0;
    virtual HRESULT DeleteProperty(const char16_t* path, std::uint32_t flags) = 0;
    /// The elements of the collection that carry all the labels (any of them with
    /// `anyLabelMatches`). Without labels, the walk gives every value of every element
    /// ("EmailAddressCollection/EmailAddress[2]/Address"); with labels, the element names.
    virtual HRESULT GetPropertyCollection(IContactPropertyCollection** names, std::uint32_t flags,
                                          const char16_t* collection, std::uint32_t labelCount,
                                          const char16_t* const* labels, bool anyLabelMatches) = 0;

protected:
    ~IContactProperties() = default;
};

} // namespace wincontacts
