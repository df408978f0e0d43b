#pragma once

#include "wincontacts/contacts.h"

#include "platform/component.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace contactstore {

/// The contacts of the user's Contacts folder, read from their files at each request.
class CContactManager : public platform::Component<wincontacts::IContactManager>
{
public:
    wincontacts::HRESULT Initialize(const char16_t* applicationName,
                                    const char16_t* applicationVersion) override;
    wincontacts::HRESULT Load(const char16_t* contactId, wincontacts::IContact** contact) override;
    wincontacts::HRESULT GetContacts(wincontacts::IContactCollection** contacts) override;

private:
    bool m_initialised = false;
};

/// The folder's files as they are at `Reset`; a file that does not read fails `Next`, and a folder
/// that cannot be listed fails `Reset` and every `Next`.
class CContactCollection : public platform::Component<wincontacts::IContactCollection>
{
public:
    explicit CContactCollection(QString folder);

    wincontacts::HRESULT Reset() override;
    wincontacts::HRESULT Next() override;
    wincontacts::HRESULT GetCurrent(wincontacts::IContact** contact) override;

private:
    QString m_folder;
    std::optional<QStringList> m_files;
    qsizetype m_next = 0;
    platform::ComponentPtr<wincontacts::IContact> m_current;
};

} // namespace contactstore
