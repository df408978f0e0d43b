/*
 * Keeps a contact group's members in a list beside a count per uid, and saves or deletes the group
 * on the phone. The methods that add or remove members change the list and the counts together,
 * because Contains reads the counts alone. Save and Delete follow one path: open a connection,
 * find the root folder, begin an operation, add the item call, commit, then look at the status of
 * the first result. A group without a uid gets one from that result in Save.
 */
#include "rostik/model/groups/contactgroup.h"

#include "corbane/services/waitcursor.h"
#include "phone/contentconnection.h"

namespace rostik {
namespace {

using phone::Code;

/// The commit gave a new group no uid.
constexpr std::uint32_t kNoUidGiven = 4;

// Lets Save return library codes and item statuses through one number type.
std::uint32_t bitsOf(Code code)
{
    return std::uint32_t(code);
}

} // namespace

CContactGroup::CContactGroup(const QString& name)
    : m_name(name)
{}

CContactGroup::MemberData CContactGroup::memberDataOf(const CUid& id)
{
    // Zeroed first, so a 4-byte uid is followed by 12 zeros; a 20-byte uid is cut to its first 16.
    MemberData data{};
    std::copy_n(id.bytes().constData(), std::min<qsizetype>(id.length(), data.size()),
                data.begin());
    return data;
}

void CContactGroup::AddMember(std::unique_ptr<CUid> id, const MemberData& data)
{
    // Has to run before the next line moves id away, and id must not be null. The same uid added
    // twice gives two members and a count of 2.
    ++m_memberCounts[id->bytes()];
    m_members.push_back({std::move(id), data});
}

bool CContactGroup::Contains(const CUid& id) const
{
    // An empty uid is nobody's, as it equals no other.
    return id.length() > 0 && m_memberCounts.contains(id.bytes());
}

void CContactGroup::forget(const CUid& id)
{
    // With a count of 2 the first call leaves 1, so Contains stays true while a duplicate is still
    // listed. The entry goes when the count reaches 0.
    const auto count = m_memberCounts.find(id.bytes());
    if (count != m_memberCounts.end() && --count.value() == 0)
        m_memberCounts.erase(count);
}

int CContactGroup::IndexOf(const CUid& id) const
{
    // Spares the scan for a contact that is not a member.
    if (!Contains(id))
        return -1;
    for (std::size_t index = 0; index < m_members.size(); ++index) {
        if (m_members[index].id->equals(id))
            return int(index);
    }
    return -1;
}

const CUid* CContactGroup::GetMember(int index) const
{
    if (index < 0 || index >= GetMemberCount())
        return nullptr;
    // The group keeps ownership. The pointer survives growth of the vector, since the vector holds
    // unique_ptrs, but not the removal of the member.
    return m_members[std::size_t(index)].id.get();
}

void CContactGroup::RemoveMember(int index)
{
    if (index < 0 || index >= GetMemberCount())
        return;
    // Comes before the erase, which destroys the uid that forget reads.
    forget(*m_members[std::size_t(index)].id);
    m_members.erase(m_members.begin() + index);
}

int CContactGroup::RemoveMembers(const QSet<QByteArray>& uids)
{
    const std::size_t before = m_members.size();
    std::erase_if(m_members, [&](const Member& member) {
        if (!uids.contains(member.id->bytes()))
            return false;
        // The member is still in place while the predicate runs, so its uid can be read.
        // Duplicates are counted down one by one.
        forget(*member.id);
        return true;
    });
    return int(before - m_members.size());
}

void CContactGroup::ClearMembers()
{
    m_members.clear();
    m_memberCounts.clear();
}

void CContactGroup::FillItemId(phone::CA_ITEM_ID& id, std::uint32_t folderId) const
{
    // Borrows the bytes of m_uid, so the id is valid only while m_uid stays unchanged. A group
    // without a uid gives length 0 and a null pointer.
    id = {.folderId = folderId, .uidLength = std::uint32_t(m_uid.length()), .uid = m_uid.data()};
}

std::uint32_t CContactGroup::WriteItem(phone::CAOperationHandle operation,
                                       std::uint32_t folderId) const
{
    if (!operation)
        return bitsOf(phone::ESARV_INVALID_HANDLE);
    phone::CA_ITEM_ID id;
    FillItemId(id, folderId);

    // The uid pointers set below borrow from m_members, and the array itself ends with this call.
    std::vector<phone::GroupMemberRecord> members(m_members.size());
    if (m_uid.length() > 0) {
        for (std::size_t index = 0; index < m_members.size(); ++index) {
            members[index].uidLength = std::uint32_t(m_members[index].id->length());
            members[index].uid = m_members[index].id->data();
            members[index].extra = m_members[index].data;
        }
    }
    const phone::CA_DATA_CONTACT_GROUP group{.name = phone::wide(m_name),
                                             .memberCount = std::uint32_t(members.size()),
                                             .members = members.empty() ? nullptr : members.data()};
    return bitsOf(phone::CAWriteItem(operation, &id, 0, phone::kFormatRecord, &group));
}

std::uint32_t CContactGroup::DeleteItem(phone::CAOperationHandle operation,
                                        std::uint32_t folderId) const
{
    if (!operation)
        return bitsOf(phone::ESARV_INVALID_HANDLE);
    phone::CA_ITEM_ID id;
    FillItemId(id, folderId);
    return bitsOf(phone::CADeleteItem(operation, &id, 0));
}

std::uint32_t CContactGroup::Save(const QString& imei)
{
    if (imei.isEmpty())
        return bitsOf(phone::ESARV_BAD_ARGUMENT);
    const CWaitCursor cursor;
    const auto connection = phone::ContentConnection::open(imei, phone::Target::Groups);
    if (!connection)
        return bitsOf(connection.error());
    const auto folder = connection->rootFolder();
    if (!folder)
        return bitsOf(folder.error());
    const auto operation = connection->begin();
    if (!operation)
        return bitsOf(operation.error());
    if (const std::uint32_t written = WriteItem(operation->handle(), folder->id); written != 0)
        return written;

    phone::Filled<phone::ItemIdList, phone::CAFreeIdListStructure> results;
    Code code = phone::CACommitOperations(operation->handle(), results.out());
    // With no item result there is no status to check and no uid to learn, so the commit's own
    // code is returned, and that can be 0.
    if (phone::failed(code) || results->count == 0 || !results->ids)
        return bitsOf(code);
    const phone::CA_ITEM_ID& first = results->ids[0];
    // The commit can succeed as a whole while the item itself failed.
    if (first.status != 0)
        return first.status;
    // A uid that the group already has is not replaced. set copies the bytes, which is needed
    // because results is local to this call.
    if (m_uid.length() == 0) {
        m_uid.set(std::int32_t(first.uidLength), first.uid);
        m_new = false;
        if (first.uidLength == 0)
            return kNoUidGiven;
    }
    return bitsOf(code);
}

bool CContactGroup::Delete(const QString& imei) const
{
    if (imei.isEmpty())
        return false;
    const auto connection = phone::ContentConnection::open(imei, phone::Target::Groups);
    if (!connection)
        return false;
    const auto folder = connection->rootFolder();
    if (!folder)
        return false;
    const auto operation = connection->begin();
    if (!operation || DeleteItem(operation->handle(), folder->id) != 0)
        return false;
    phone::Filled<phone::ItemIdList, phone::CAFreeIdListStructure> results;
    const Code code = phone::CACommitOperations(operation->handle(), results.out());
    if (phone::failed(code))
        return false;
    // Once the commit went through, having no item result counts as success; otherwise the first
    // status decides. The object itself keeps its uid and members.
    return results->count == 0 || !results->ids || results->ids[0].status == 0;
}

} // namespace rostik
