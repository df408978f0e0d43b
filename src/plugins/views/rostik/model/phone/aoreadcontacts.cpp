#include "rostik/model/phone/aoreadcontacts.h"

#include "phone/contentconnection.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroup.h"

#include <QCoreApplication>

namespace {

/// In a phone's capability: it cannot store contact pictures.
constexpr char kNoPictures[] = "<contact_image_write_support>false</contact_image_write_support>";

/// The share of the progress that groups take when they are read too.
constexpr unsigned kGroupShare = 10;
constexpr unsigned kContactShareWithGroups = 100 - kGroupShare;

std::uint32_t bitsOf(phone::Code code)
{
    return std::uint32_t(code);
}

rostik::CContactGroup* groupOf(const phone::CA_ITEM_ID& id,
                               const phone::CA_DATA_CONTACT_GROUP& record)
{
    auto* group = new rostik::CContactGroup(phone::fromWide(record.name));
    group->SetUid(int(id.uidLength), id.uid);
    const auto members = std::span(record.members, record.members ? record.memberCount : 0);
    for (const phone::GroupMemberRecord& member : members) {
        group->AddMember(std::make_unique<CUid>(std::int32_t(member.uidLength), member.uid),
                         member.extra);
    }
    return group;
}

QString pseudoGroupName(const char* text)
{
    return QCoreApplication::translate("Menu text", text).remove(u"..."_qs);
}

} // namespace

CAOReadContacts::CAOReadContacts(CAsyncManager* manager, int dependency, const QString& serial)
    : CAsyncOperation(manager, dependency)
    , m_serial(serial)
{}

void CAOReadContacts::setContactList(SharedContactList contacts, bool quiet)
{
    m_contacts = std::move(contacts);
    m_quiet = quiet;
}

void CAOReadContacts::setGroupList(SharedGroupList groups)
{
    m_groups = std::move(groups);
}

std::uint32_t CAOReadContacts::listOption() const
{
    return m_quiet ? phone::kListQuick : phone::kListDefault;
}

void CAOReadContacts::reportProgress(unsigned percent, unsigned& lastReported)
{
    if (m_quiet || percent <= lastReported)
        return;
    emit progress(getOperationID(), int(percent));
    lastReported = percent;
}

void CAOReadContacts::run()
{
    const QMutexLocker lock(&m_runLock);
    const std::uint32_t result = readContacts();
    if (!isCancelled())
        emit ContactsEnumerated(result);
    if (result != 0 || !m_groups)
        return;
    const std::uint32_t groupResult = readGroups();
    if (!isCancelled())
        emit ContactGroupsEnumerated(groupResult);
}

void CAOReadContacts::readPictureSupport(const phone::ContentConnection& connection)
{
    if (const auto capability = connection.capability())
        emit ThumbnailSupported(!capability->contains(QLatin1StringView(kNoPictures)));
}

std::uint32_t CAOReadContacts::readContacts()
{
    const auto connection = phone::ContentConnection::open(m_serial, phone::Target::Contacts);
    if (!connection)
        return bitsOf(connection.error());
    readPictureSupport(*connection);

    const auto folder = connection->rootFolder();
    if (!folder)
        return bitsOf(folder.error());
    const auto listed = connection->list(folder->id, listOption());
    if (!listed)
        return bitsOf(listed.error());
    const auto operation = connection->begin();
    if (!operation)
        return bitsOf(operation.error());

    const auto ids = listed->ids();
    const unsigned count = unsigned(ids.size());
    const unsigned total = m_groups ? count + count / kGroupShare : count;
    unsigned lastReported = 0;
    for (unsigned index = 0; index < count && !isCancelled(); ++index) {
        const auto item = operation->read<phone::CA_DATA_CONTACT>(ids[index]);
        if (!item)
            return bitsOf(item.error());
        m_contacts->append(new CContactItem(ids[index], **item));
        reportProgress(index * 100 / total, lastReported);
    }
    return 0;
}

std::uint32_t CAOReadContacts::readGroups()
{
    const auto connection = phone::ContentConnection::open(m_serial, phone::Target::Groups);
    if (!connection)
        return bitsOf(connection.error());
    m_groups->append(
        new rostik::CContactGroup(QCoreApplication::translate("Menu text", "All Contacts")));

    std::uint32_t result = 0;
    const auto folder = connection->rootFolder();
    const auto listed = folder ? connection->list(folder->id, listOption())
                               : phone::Result<phone::IdList>(folder.error());
    const auto operation =
        listed ? connection->begin() : phone::Result<phone::ContentOperation>(listed.error());
    if (!operation) {
        result = bitsOf(operation.error());
    } else {
        const auto ids = listed->ids();
        unsigned lastReported = 0;
        for (std::size_t index = 0; index < ids.size() && !isCancelled(); ++index) {
            const auto item = operation->read<phone::CA_DATA_CONTACT_GROUP>(ids[index]);
            if (!item) {
                result = bitsOf(item.error());
                break;
            }
            m_groups->append(groupOf(ids[index], **item));
            reportProgress(unsigned((index + 1) * kGroupShare / ids.size())
                               + kContactShareWithGroups,
                           lastReported);
        }
    }
    m_groups->append(new rostik::CContactGroup(
        pseudoGroupName(QT_TRANSLATE_NOOP("Menu text", "Add new group..."))));
    return result;
}
