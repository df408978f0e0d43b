/*
 * Finds contacts in the user's Contacts folder, either one by its identifier or all of them in
 * turn. The manager refuses both until Initialize has succeeded, and asks faultAnswer before it
 * touches the folder. A collection lists the file names at Reset, then reads one file at each Next
 * and keeps the result for GetCurrent. Contacts and collections are counted by reference, and the
 * caller must release the ones it is given.
 */
#include "contactmanager.h"

#include "contactobject.h"
#include "damagedcontact.h"
#include "faultanswers.h"
#include "textbuffer.h"

#include "wincontacts/store/contactfolder.h"

#include <QFileInfo>

namespace contactstore {

namespace {

constexpr HRESULT kNotInitialised = HRESULT(0x8000FFFFu);
constexpr HRESULT kPointer = HRESULT(0x80004003u);

// The contact comes back with one reference taken for its receiver, who must release it.
wincontacts::IContact* handOut(const ContactData& data, const QString& path)
{
    auto* contact = new CContactObject(data, path);
    contact->addRef();
    return contact;
}

} // namespace

// The name is checked but not kept: null and an empty text are both refused, and the version is
// ignored.
wincontacts::HRESULT CContactManager::Initialize(const char16_t* applicationName, const char16_t*)
{
    if (textOf(applicationName).isEmpty())
        return HRESULT(0x80070057u);
    m_initialised = true;
    return 0;
}

wincontacts::HRESULT CContactManager::Load(const char16_t* contactId,
                                           wincontacts::IContact** contact)
{
    if (!contact)
        return kPointer;
    *contact = nullptr;
    if (!m_initialised)
        return kNotInitialised;
    if (const HRESULT refused = faultAnswer(StoreAccess::Read); refused != 0)
        return refused;
    QString guid;
    QString path;
    parseContactId(textOf(contactId).trimmed(), guid, path);
    if (guid.isEmpty() && path.isEmpty())
        return HRESULT(0x80070057u);
    // The path in an identifier is tried first; when no file is there any more, the guid finds the
    // contact under its present file name.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = findContactFile(contactsFolder(), guid);
    if (path.isEmpty())
        return wincontacts::kContactFileNotFound;
    HRESULT failure = 0;
    const std::optional<ContactData> data = readContactFile(path, &failure);
    if (!data)
        return failure;
    // Another contact's file may now stand at that path, so the guid decides. An identifier with a
    // path alone accepts the contact found there.
    if (!guid.isEmpty() && data->guid().compare(guid, Qt::CaseInsensitive) != 0)
        return wincontacts::kContactFileNotFound;
    *contact = handOut(*data, path);
    return 0;
}

wincontacts::HRESULT CContactManager::GetContacts(wincontacts::IContactCollection** contacts)
{
    if (!contacts)
        return kPointer;
    *contacts = nullptr;
    if (!m_initialised)
        return kNotInitialised;
    if (const HRESULT refused = faultAnswer(StoreAccess::Read); refused != 0)
        return refused;
    auto* collection = new CContactCollection(contactsFolder());
    collection->addRef();
    *contacts = collection;
    return 0;
}

// A constructor cannot return Reset's answer; when the folder cannot be listed, m_files stays
// empty and Next reports it.
CContactCollection::CContactCollection(QString folder)
    : m_folder(std::move(folder))
{
    Reset();
}

wincontacts::HRESULT CContactCollection::Reset()
{
    m_files = contactFiles(m_folder);
    m_next = 0;
    m_current = {};
    return m_files ? 0 : wincontacts::kContactAccessDenied;
}

// The current contact is dropped first, so that after the end or a failure GetCurrent does not
// give the previous one again.
wincontacts::HRESULT CContactCollection::Next()
{
    m_current = {};
    if (!m_files)
        return wincontacts::kContactAccessDenied;
    // 1 tells the end of the list apart from success and from the failures.
    if (m_next >= m_files->size())
        return 1;
    // Asked before m_next moves, so a refused call can be made again for the same file.
    if (const HRESULT refused = faultAnswer(StoreAccess::Read); refused != 0)
        return refused;
    // The position moves on before the file is read, so a file that fails is passed over by the
    // following call.
    const QString path = m_files->at(m_next++);
    HRESULT failure = 0;
    const std::optional<ContactData> data = readContactFile(path, &failure);
    wincontacts::IContact* contact = nullptr;
    if (data) {
        contact = handOut(*data, path);
    } else {
        // A file damaged after its id still stands for its contact, whose properties do not read.
        const QString guid =
            failure == wincontacts::kContactInvalidData ? damagedContactGuid(path) : QString();
        if (guid.isEmpty())
            return failure;
        contact = new CDamagedContact(guid, path);
        contact->addRef();
    }
    // The smart pointer holds its own reference, so the one taken above is given back.
    m_current = platform::ComponentPtr<wincontacts::IContact>(contact);
    contact->release();
    return 0;
}

// Fails before the first Next as well as after the end, with the caller's pointer set to null.
wincontacts::HRESULT CContactCollection::GetCurrent(wincontacts::IContact** contact)
{
    if (!contact)
        return kPointer;
    *contact = m_current.get();
    if (!*contact)
        return HRESULT(0x80004005u);
    (*contact)->addRef();
    return 0;
}

} // namespace contactstore
