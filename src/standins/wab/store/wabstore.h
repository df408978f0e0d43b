#pragma once

// One folder of an address book: one JSON file per contact or distribution list, named by its
// entry identifier, which never changes. A file that someone edited by hand (its checksum no
// longer matches) takes the file's time as its last change.

#include "mapi/api/codes.h"
#include "mapi/store/listfailure.h"
#include "mapi/store/propertybag.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace wabstore {

using mapistore::ListFailure;
using mapistore::PropertyBag;

/// The user's own address book: where the library made it, as the registry keeps it, or where
/// it makes it when it has not yet.
QString defaultAddressBook();
/// Makes the user's own address book where it is kept, with its contacts folders, and keeps its
/// place when it is new.
void makeDefaultAddressBook();

/// The folder of the contacts of an address book file (a folder; empty for the user's own),
/// either the current identity's or the ones that all identities share.
QString contactsFolder(const QString& addressBook, bool identity);

class WabStore
{
public:
    /// The contacts of the address book (empty for the user's own), the identity's or the shared.
    WabStore(const QString& addressBook, bool identity);

    const QString& folder() const { return m_folder; }
    /// The entry identifier of the container that holds the contacts.
    static QByteArray containerId();
    static bool isContactId(const QByteArray& entryId);

    /// Every entry, in the order of their identifiers, none for an address book not made yet;
    /// none when the folder or one of its entries cannot be read, or the folder went from its
    /// address book, `failure` then telling which and why: MAPI_E_NO_ACCESS for a folder or an
    /// entry that may not be read, MAPI_E_NOT_FOUND for a folder that went, MAPI_E_CORRUPT_DATA
    /// for an entry that does not read as one.
    std::optional<std::vector<PropertyBag>> list(ListFailure* failure = nullptr) const;
    /// The entry, with PR_ENTRYID and PR_OBJECT_TYPE; none when it is not there or damaged.
    std::optional<PropertyBag> load(const QByteArray& entryId) const;
    /// Writes the entry under its PR_ENTRYID, giving a new one an identifier and its creation
    /// time; its last change is now. S_OK, or why it cannot be written: MAPI_E_NOT_ENOUGH_DISK,
    /// MAPI_E_NO_ACCESS for a folder or file that may not be changed, or MAPI_E_CALL_FAILED.
    mapi::HRESULT save(PropertyBag& properties) const;
    bool remove(const QByteArray& entryId) const;

    /// The file's content, and back.
    static QByteArray encode(const PropertyBag& properties);
    static std::optional<PropertyBag> decode(const QByteArray& bytes, bool* edited);

private:
    QString pathOf(const QByteArray& entryId) const;
    std::optional<PropertyBag> loadFile(const QString& path, ListFailure* failure = nullptr) const;

    QString m_addressBook;
    QString m_folder;
};

} // namespace wabstore
