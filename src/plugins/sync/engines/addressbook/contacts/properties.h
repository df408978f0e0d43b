#pragma once

// Between a contact record and the address book's property values: reading all of a contact's
// properties, and the values that an insert or an amend sets.

#include "sync/engines/addressbook/contacts/contact.h"

#include "mapi/api/interfaces.h"
#include "mapi/api/types.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <string>
#include <vector>

namespace wadrb {

/// Property values that own their texts, for one SetProps call.
class CPropertyValues
{
public:
    void addText(mapi::ULONG tag, const QString& text);
    void addTexts(mapi::ULONG tag, const QStringList& texts);
    void addLong(mapi::ULONG tag, std::int32_t number);
    void addTime(mapi::ULONG tag, const mapi::FILETIME& time);

    mapi::ULONG count() const { return mapi::ULONG(m_values.size()); }
    mapi::SPropValue* data() { return m_values.data(); }
    const std::vector<mapi::SPropValue>& values() const { return m_values; }

private:
    std::vector<mapi::SPropValue> m_values;
    std::deque<std::u16string> m_texts;
    std::deque<std::vector<char16_t*>> m_lists;
};

/// The record from a contact's properties: 0, or 1 for no values. `emailSkip` is cleared when
/// it made the e-mail address property be left out.
int PropsToContact(const mapi::SPropValue* values, mapi::ULONG count, CContact& contact,
                   bool& emailSkip);

/// The values of a new contact.
CPropertyValues InsertValues(const CContact& contact);
/// The values of an amend; the properties that the record removes are deleted from the entry at
/// once. `emailSkip` is set when another address became the default e-mail address. `held` is
/// the entry as it stands: its display name goes, to be made anew from the name, only when the
/// amend changes a part of the name.
CPropertyValues AmendValues(CContact& contact, const CContact& held, mapi::IMailUser& entry,
                            bool& emailSkip);

/// A date of eight digits at midnight as a FILETIME as it stands; none for another text.
std::optional<mapi::FILETIME> DateToFileTime(const QString& text);
/// "%Y%m%d" of a FILETIME as it stands, for dates from 0100-01-01 to before 4501-01-01.
QString FileTimeToDate(const mapi::FILETIME& time);
/// "%Y%m%dT%H%M%S" of a FILETIME in local time.
QString FileTimeToLocalText(const mapi::FILETIME& time);
std::int64_t TicksOf(const mapi::FILETIME& time);

} // namespace wadrb
