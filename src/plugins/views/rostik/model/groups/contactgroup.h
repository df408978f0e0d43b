#pragma once

#include "phone/api/content.h"
#include "rostik/model/contact/uid.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace rostik {

/// One contact group of the phone: a name and its members, each named by a contact's uid.
///
/// Each member carries 16 bytes of the phone's own, which are written back unchanged.
class CContactGroup
{
public:
    using MemberData = std::array<std::uint8_t, 16>;

    explicit CContactGroup(const QString& name);

    /// The first 16 bytes of the uid, padded with zeros: the data of a member added here.
    static MemberData memberDataOf(const CUid& id);

    void AddMember(std::unique_ptr<CUid> id, const MemberData& data);
    void SetUid(int length, const std::uint8_t* bytes) { m_uid.set(length, bytes); }
    const CUid& Uid() const { return m_uid; }

    /// -1 when the contact is not a member.
    int IndexOf(const CUid& id) const;
    /// Whether the contact is a member, without a search through the members.
    bool Contains(const CUid& id) const;
    /// Null when `index` is out of range.
    const CUid* GetMember(int index) const;
    void RemoveMember(int index);
    /// Removes, in one pass, every member whose uid's bytes are among `uids`; how many went.
    int RemoveMembers(const QSet<QByteArray>& uids);
    void ClearMembers();
    int GetMemberCount() const { return int(m_members.size()); }

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    /// Made here and not yet on the phone.
    bool IsNew() const { return m_new; }
    void SetNew(bool isNew) { m_new = isNew; }

    /// Writes the group; a new one learns its uid. 0, a code of the phone, 0x80100026 without a
    /// phone, or 4 when the phone gave a new group no uid.
    std::uint32_t Save(const QString& imei);
    bool Delete(const QString& imei) const;

    // The steps inside an open operation.
    std::uint32_t WriteItem(phone::CAOperationHandle operation, std::uint32_t folderId) const;
    std::uint32_t DeleteItem(phone::CAOperationHandle operation, std::uint32_t folderId) const;
    void FillItemId(phone::CA_ITEM_ID& id, std::uint32_t folderId) const;

private:
    struct Member
    {
        std::unique_ptr<CUid> id;
        MemberData data;
    };

    bool m_new = false;
    CUid m_uid;
    QString m_name;
    void forget(const CUid& id);

    std::vector<Member> m_members;
    /// How many members each uid has, so that membership is a look-up.
    QHash<QByteArray, int> m_memberCounts;
};

} // namespace rostik
