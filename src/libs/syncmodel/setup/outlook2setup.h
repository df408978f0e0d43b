#pragma once

#include "syncmodel/setup/basesetup.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace syncmodel {

/// One Outlook folder of the Outlook setup, stored only inside its setup's stream.
class KAVREL_EXPORT COutlookFolder : public CBaseSetup
{
public:
    explicit COutlookFolder(std::uint16_t datatypeMask = 0);
    COutlookFolder(std::uint16_t datatypeMask, const QString& folderName,
                   const CByteStream& msgStoreEntryID, const CByteStream& folderEntryID);

    int Reset() override;
    HRESULT Load(platform::IComponent*) override { return E_NOTIMPL; }
    HRESULT Save(platform::IComponent*) override { return E_NOTIMPL; }
    int Dump(QString*, bool) override { return 1; }

    QString GetFolderName() const { return m_folderName; }
    void SetFolderName(const QString& name);
    std::uint16_t GetDatatypeMask() const { return m_datatypeMask; }
    const CByteStream& GetFolderEntryID() const { return m_folderEntryID; }
    /// When attached, marks the folder's data types in the parent on a change.
    void SetFolderEntryID(const CByteStream& id);
    const CByteStream& GetMsgStoreEntryID() const { return m_msgStoreEntryID; }
    void SetMsgStoreEntryID(const CByteStream& id, bool noResynch);
    /// The data-type bits of the mask.
    std::uint16_t GetResynchMask() const;
    bool IsAttached() const { return m_attached != 0; }
    void SetAttached() { m_attached = 1; }

    HRESULT SaveFolder(platform::IStream* stream) const;
    HRESULT LoadFolder(platform::IStream* stream);

private:
    std::int32_t m_attached = 0;
    std::uint16_t m_datatypeMask = 0;
    QString m_folderName;
    CByteStream m_folderEntryID;
    CByteStream m_msgStoreEntryID;
};

/// Outlook folders, owned.
class KAVREL_EXPORT COutlookFolderArray
{
public:
    /// Answers the new index.
    int Add(std::unique_ptr<COutlookFolder> folder);
    int GetSize() const { return int(m_folders.size()); }
    COutlookFolder* GetAt(int index) const;

private:
    std::vector<std::unique_ptr<COutlookFolder>> m_folders;
};

/// The Outlook engine's profile, its password and the folders that take part. Stored field by
/// field on every save.
class KAVREL_EXPORT COutlook2Setup : public CBaseSetup
{
public:
    explicit COutlook2Setup(CBaseSetup* parent = nullptr);
    ~COutlook2Setup() override;

    int Reset() override;
    HRESULT Load(platform::IComponent* source) override;
    HRESULT Save(platform::IComponent* target) override;
    int Dump(QString* text, bool all) override;

    QString GetProfile() const { return m_profile; }
    /// Marks every Outlook data type in the parent on a change.
    void SetProfile(const QString& profile);
    QString GetPassword() const { return m_password; }
    void SetPassword(const QString& password);

    int GetFolderCount() const;
    COutlookFolder* GetFolder(int index) const;
    COutlookFolder* FindFolder(std::uint16_t mask) const;
    HRESULT AddFolder(std::unique_ptr<COutlookFolder> folder);
    COutlookFolder* AddNewFolder(std::uint16_t datatypeMask, const QString& folderName,
                                 const CByteStream& msgStoreEntryID,
                                 const CByteStream& folderEntryID);
    int RemoveAllFolders();

private:
    COutlookFolder* handOut(COutlookFolder* folder) const;

    std::unique_ptr<COutlookFolderArray> m_folders;
    QString m_profile;
    QString m_password;
};

} // namespace syncmodel
