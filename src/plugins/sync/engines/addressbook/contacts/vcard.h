#pragma once

// Between a contact record and a vCard 2.1 entry.

#include "sync/engines/addressbook/contacts/contact.h"

#include "syncmodel/vobject/entry.h"

namespace wadrb {

struct VCardOptions
{
    /// The common setting: a present but empty part is written empty, not as one blank.
    bool trueCompositeFields = false;
    /// The program's language is Japanese: phonetic names travel as SOUND;X-IRMC-N.
    bool japanese = false;
};

/// The entry's UID and properties from the record: 0 with at least one property, else 1.
int ContactToEntry(syncmodel::CEntry& entry, const CContact& contact, const VCardOptions& options);
/// Every property of the entry that the record has a field for, in the entry's order.
int EntryToContact(const syncmodel::CEntry& entry, CContact& contact, const VCardOptions& options);

/// The UID of a contact: its entry identifier in upper-case hexadecimal, two digits a byte.
QString ContactUid(const CContact& contact);
/// The entry identifier that a UID spells; empty when any character of it is no hexadecimal
/// digit, so that a damaged UID never names another contact.
QByteArray IdentifierOfUid(const QString& uid);

/// "%s %s" of the given name and the surname, for the log.
QString ContactName(const CContact& contact);

} // namespace wadrb
