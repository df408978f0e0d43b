#include "corbane/contacts/loadcontacts.h"

#include "corbane/contacts/contact.h"
#include "corbane/contacts/contactgroup.h"
#include "corbane/contacts/contactmanager.h"
#include "phone/contentconnection.h"
#include "phone/versitconverter.h"

namespace {

/// Visits every readable item of the target; false when the phone could not be read to the end.
/// The connection keeps the content library loaded, also for a thread that outlives its manager.
template<typename Record, typename Visit>
bool readTarget(const QString& imei, phone::Target target, int flags, std::stop_token stop,
                Visit visit)
{
    const auto connection = phone::ContentConnection::open(imei, target);
    if (!connection)
        return false;
    const auto folder = connection->rootFolder();
    if (!folder)
        return false;

    const bool cached = flags & CContactManager::ReadCachedLists;
    return connection->readAll<Record>(
               visit, {.folderId = folder->id,
                       .listOptions = cached ? phone::kListCached : phone::kListDefault,
                       .skipUnreadable = true,
                       .stop = std::move(stop)})
           == phone::SARV_OK;
}

} // namespace

void CAO_LoadContacts::SetParameters(const QString& imei, int flags)
{
    m_imei = imei;
    m_flags = flags;
}

void CAO_LoadContacts::cancel()
{
    CAsyncOperation::cancel();
    m_stop.request_stop();
}

void CAO_LoadContacts::run()
{
    const bool wantsContacts = m_flags & CContactManager::ReadContacts;
    const bool wantsGroups = m_flags & CContactManager::ReadGroups;
    if ((!wantsContacts && !wantsGroups) || m_imei.isEmpty() || isCancelled())
        return;

    const phone::ApiScope converter(phone::Api::Versit);
    if (!converter)
        return;

    // A read of the contacts that the phone broke off is no list of them: the manager keeps what
    // it had and reads again when asked. Groups only add to the contacts.
    if (wantsContacts && !readContacts())
        return;
    if (wantsGroups && !isCancelled())
        readGroups();
    if (!isCancelled())
        emit Finished();
}

bool CAO_LoadContacts::readContacts()
{
    using Record = phone::CA_DATA_CONTACT;
    const phone::VersitConverter converter;
    const auto deliver = [&](const phone::ReadItem<Record>& item) {
        // Whatever may hang comes first: by then the receiver may have deleted what it made.
        const auto converted = converter.toText(item.record);
        const QByteArray vCard = converted ? *converted : QByteArray();
        if (isCancelled())
            return;

        CContact* contact = nullptr;
        emit CreateNewContactInstance(&contact);
        if (contact
            && contact->FromStruct(&item.record, item.id.uidLength, item.id.uid, vCard.constData(),
                                   static_cast<std::uint32_t>(vCard.size()))) {
            emit InsertContact(contact);
        }
    };
    return readTarget<Record>(m_imei, phone::Target::Contacts, m_flags, m_stop.get_token(),
                              deliver);
}

void CAO_LoadContacts::readGroups()
{
    using Record = phone::CA_DATA_CONTACT_GROUP;
    const auto deliver = [&](const phone::ReadItem<Record>& item) {
        if (isCancelled())
            return;

        CContactGroup* group = nullptr;
        emit CreateNewContactGroupInstance(&group);
        if (group && group->FromStruct(&item.record))
            emit InsertContactGroup(group);
    };
    readTarget<Record>(m_imei, phone::Target::Groups, m_flags, m_stop.get_token(), deliver);
}
