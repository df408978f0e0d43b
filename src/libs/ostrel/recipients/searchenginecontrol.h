#pragma once

#include "ostrel/recipients/recipientrules.h"

#include "phone/api/contacts.h"
#include "phone/api/devices.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ostrel {

/// The recipient field: it splits its rows into names, phone numbers and e-mail addresses and
/// searches the connected phones' contacts for them. Its state is the process's: one field.
class KAVREL_EXPORT CSearchEngineControl : public CRecipientRules
{
public:
    // Which addresses are proposed and accepted.
    static constexpr long kEmailAddresses = 1;
    static constexpr long kPhoneNumbers = 2;

    // The search's settings.
    static short GetSearchLimit() { return m_sSearchLimit; }
    static void SetSearchLimit(short limit) { m_sSearchLimit = limit; }
    static long GetAddressFilter() { return m_lAddressFilter; }
    static void SetAddressFilter(long filter) { m_lAddressFilter = filter; }
    static int GetNameOrder() { return m_iNameOrder; }
    static void SetNameOrder(int order) { m_iNameOrder = order; }
    /// Whether a name search needs m_sSearchLimit characters; completing and checking a name
    /// suspend it.
    static void ApplySearchLimit(bool apply) { m_bApplySearchLimit = apply; }

    /// The named entries of the connected phones' contacts that fit the text by name, or by
    /// number; sorted by code units. Nonzero when there are any.
    static int SearchValues(const QString& text, bool byName, QStringList& entries);
    /// Searches one phone, adding to the entries; nonzero when the entries are not empty.
    static int SearchValues2(const QString& serial, const QString& text, bool byName,
                             QStringList& entries);
    /// Asks the connection mapper for the phone's contacts on this thread: 0, or 0x80100010.
    static std::uint32_t CheckConnection(const QString& serial);
    /// Connections are released by the removal callback and the field's end: 0x80100010.
    static std::uint32_t CloseConnection();
    /// Code-unit order: entries order by name, then by address.
    static bool WstrCompare(const QString& first, const QString& second);
    /// The phones of the last enumeration that found any.
    static const QStringList& KnownDevices() { return m_KnownDevices; }
    /// Closes the device management of the search and forgets the phones.
    static void CloseDeviceManager();

protected:
    static short m_sSearchLimit;
    static long m_lAddressFilter;
    static int m_iNameOrder;
    static bool m_bApplySearchLimit;
    static QStringList m_KnownDevices;
};

/// The name of a contact: its one name field, else first and last name in the order (1 first name
/// first), else the one of them it has.
KAVREL_EXPORT QString FormatContactName(const phone::CA_DATA_CONTACT& contact, int nameOrder);
/// The user's contact name order; 1 when it is not set.
KAVREL_EXPORT int ReadNameOrder();

} // namespace ostrel
