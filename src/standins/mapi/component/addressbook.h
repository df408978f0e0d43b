#pragma once

// The address book of a profile: the people of "addressbook.json" in the profile's folder
// (name, address type, address and proxy addresses each), and one-off entries that hold an
// address themselves.

#include "propobject.h"

#include <memory>
#include <vector>

namespace mapistandin {

struct DirectoryEntry
{
    QString name;
    QString addressType;
    QString address;
    /// "SMTP:" for the primary address, "smtp:" for the others.
    QStringList proxies;
};

class CMailUser final : public CPropObject<mapi::IMailUser>
{
public:
    explicit CMailUser(PropertyBag properties);

    HRESULT SaveChanges(ULONG flags) override;

protected:
    PropertyBag& properties() override { return m_properties; }
    mapistore::ProfileStore* namedStore() override { return nullptr; }
    bool isWritable() const override { return false; }

private:
    PropertyBag m_properties;
};

class CAddrBook final : public CPropObject<mapi::IAddrBook>
{
public:
    explicit CAddrBook(std::shared_ptr<mapistore::ProfileStore> store);

    HRESULT SaveChanges(ULONG flags) override;
    HRESULT OpenEntry(ULONG size, const mapi::ENTRYID* entryId, const platform::Guid* interfaceId,
                      ULONG flags, ULONG* type, platform::IComponent** object) override;
    HRESULT CreateOneOff(const char16_t* name, const char16_t* addressType, const char16_t* address,
                         ULONG flags, ULONG* size, mapi::ENTRYID** entryId) override;
    HRESULT ResolveName(ULONG uiParam, ULONG flags, const char16_t* title,
                        mapi::ADRLIST* recipients) override;
    HRESULT GetPAB(ULONG* size, mapi::ENTRYID** entryId) override;

protected:
    PropertyBag& properties() override { return m_properties; }
    mapistore::ProfileStore* namedStore() override { return nullptr; }
    bool isWritable() const override { return false; }

private:
    /// The properties of the person or one-off entry an identifier names.
    std::optional<PropertyBag> entryProperties(const QByteArray& entryId) const;
    /// The directory entries that a name, address or SMTP address names.
    std::vector<const DirectoryEntry*> matchesOf(const QString& text) const;
    HRESULT resolveEntry(mapi::ADRENTRY& entry, bool unicode) const;

    std::shared_ptr<mapistore::ProfileStore> m_store;
    std::vector<DirectoryEntry> m_directory;
    PropertyBag m_properties;
};

} // namespace mapistandin
