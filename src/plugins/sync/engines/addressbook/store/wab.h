#pragma once

// The engine's access to the address book: it loads the address book library that the machine
// names, opens the address book of a file or the user's own, lists the contacts of its personal
// container and reads, adds, changes and deletes single contacts by their entry identifier.

#include "sync/engines/addressbook/contacts/contact.h"

#include "mapi/helper/lastfailure.h"

#include "wab/wabapi.h"

#include "platform/library.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace wadrb {

class CPropertyValues;

class CWab
{
public:
    /// The system's "class not registered": no address book is installed.
    static constexpr mapi::HRESULT kNotInstalled = mapi::HRESULT(0x80040154u);

    CWab(const QString& file, std::int16_t identity);
    ~CWab();
    CWab(const CWab&) = delete;
    CWab& operator=(const CWab&) = delete;

    bool IsOpen() const { return m_open; }
    /// What the address book answered when it was opened: S_OK, its failure, or "class not
    /// registered" when the machine has no address book library that opens it.
    mapi::HRESULT openResult() const { return m_openResult; }

    /// Mode 0 loads the contacts changed at or after the reference time (every contact without
    /// one), mode 7 only the identifiers of those changed before it. 0, or the failure of the
    /// container, its table, a row or an entry, which leaves the list incomplete.
    mapi::HRESULT LoadContacts(std::int16_t mode, bool hasTime, const mapi::FILETIME& time);
    /// What the address book told of the last LoadContacts that failed; none where it told
    /// nothing, or the listing went well.
    const std::optional<mapi::MapiFailure>& listFailure() const { return m_listFailure; }
    /// 0 when read into the record, else 1.
    int ReadContact(const QByteArray& entryId, CContact& contact);
    /// S_OK when added; the record then holds the stored properties and the new identifier.
    /// Otherwise the address book's failure, MAPI_E_NOT_ENOUGH_DISK when its disk is full, or
    /// MAPI_E_CALL_FAILED where it gave none.
    mapi::HRESULT AddContact(CContact& contact);
    /// S_OK when changed, otherwise a failure as for AddContact.
    mapi::HRESULT UpdateContact(const QByteArray& entryId, CContact& contact);
    /// S_OK when deleted, otherwise a failure as for AddContact.
    mapi::HRESULT DeleteContact(const QByteArray& entryId);

    ContactArray& contacts() { return m_contacts; }

private:
    /// The personal container, opened; null when it cannot be.
    mapi::IABContainer* openContainer(mapi::ULONG flags);
    /// All properties of the entry in Unicode, freed with the address book's memory.
    /// The entry's contact as it stands; an empty one when it cannot be read.
    CContact heldContact(mapi::IMAPIProp& entry);
    bool readProperties(mapi::IMAPIProp& entry, mapi::ULONG& count, mapi::SPropValue*& values);
    /// SetProps, then each text too large for it through its stream.
    mapi::HRESULT setProperties(mapi::IMAPIProp& entry, CPropertyValues& values);
    /// Puts in place of each text that GetProps found too large the whole text from its stream;
    /// false when one cannot be read, so that it never reads as removed.
    bool readLargeTexts(mapi::IMAPIProp& entry, mapi::ULONG count, mapi::SPropValue* values);
    /// Gives a new entry the contact's properties and saves it; the record then holds what was
    /// stored.
    mapi::HRESULT storeNewEntry(mapi::IMAPIProp& entry, CContact& contact);
    mapi::HRESULT loadRow(const mapi::SRow& row, std::int16_t mode, bool hasTime,
                          const mapi::FILETIME& time);

    std::optional<platform::Library> m_library;
    bool m_open = false;
    mapi::HRESULT m_openResult = kNotInstalled;
    mapi::IAddrBook* m_addressBook = nullptr;
    wab::IWABObject* m_wabObject = nullptr;
    ContactArray m_contacts;
    std::optional<mapi::MapiFailure> m_listFailure;
    bool m_emailSkip = false;
};

} // namespace wadrb
