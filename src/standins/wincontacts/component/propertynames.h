/*
 * Steps through a fixed list of names, where Next must succeed before GetPropertyName has a name
 * to give and Reset goes back before the first.
 */
#pragma once

#include "wincontacts/contacts.h"

#include "platform/component.h"

#include <QStringList>

namespace contactstore {

/// A walk over names listed when it was made.
class CPropertyNames : public platform::Component<wincontacts::IContactPropertyCollection>
{
public:
    explicit CPropertyNames(QStringList names)
        : m_names(std::move(names))
    {}

    wincontacts::HRESULT Reset() override
    {
        m_current = -1;
        return 0;
    }
    // With two names the calls answer 0, 0 and then 1 for the end.
    wincontacts::HRESULT Next() override { return ++m_current < m_names.size() ? 0 : 1; }
    wincontacts::HRESULT GetPropertyName(char16_t* buffer, std::uint32_t count,
                                         std::uint32_t* required) override;

private:
    QStringList m_names;
    qsizetype m_current = -1;
};

} // namespace contactstore
