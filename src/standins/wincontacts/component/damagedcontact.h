#pragma once

#include "wincontacts/store/contactdata.h"

#include "wincontacts/contacts.h"

#include "platform/component.h"

#include <QString>

namespace contactstore {

/// A contact whose file is damaged after its id: it is found under its id and path, as the store
/// lists it, but none of its properties can be read or changed, each answering that the data is
/// invalid.
class CDamagedContact
    : public platform::Component<wincontacts::IContact, wincontacts::IContactProperties>
{
public:
    CDamagedContact(QString guid, QString path);

    // IContact
    HRESULT GetContactID(char16_t* buffer, std::uint32_t count, std::uint32_t* required) override;
    HRESULT GetPath(char16_t* buffer, std::uint32_t count, std::uint32_t* required) override;
    HRESULT CommitChanges(std::uint32_t flags) override;

    // IContactProperties
    HRESULT GetString(const char16_t* path, std::uint32_t flags, char16_t* buffer,
                      std::uint32_t count, std::uint32_t* required) override;
    HRESULT SetString(const char16_t* path, std::uint32_t flags, const char16_t* value) override;
    HRESULT GetBinary(const char16_t* path, std::uint32_t flags, char16_t* contentType,
                      std::uint32_t count, std::uint32_t* required,
                      platform::IStream** bytes) override;
    HRESULT SetBinary(const char16_t* path, std::uint32_t flags, const char16_t* contentType,
                      platform::IStream* bytes) override;
    HRESULT SetLabels(const char16_t* element, std::uint32_t flags, std::uint32_t count,
                      const char16_t* const* labels) override;
    HRESULT CreateArrayNode(const char16_t* collection, std::uint32_t flags, bool append,
                            char16_t* buffer, std::uint32_t count,
                            std::uint32_t* required) override;
    HRESULT DeleteProperty(const char16_t* path, std::uint32_t flags) override;
    HRESULT GetPropertyCollection(wincontacts::IContactPropertyCollection** names,
                                  std::uint32_t flags, const char16_t* collection,
                                  std::uint32_t labelCount, const char16_t* const* labels,
                                  bool anyLabelMatches) override;

private:
    QString m_guid;
    QString m_path;
};

} // namespace contactstore
