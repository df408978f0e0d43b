#include "syncmodel/setup/outlook2setup.h"

#include "syncmodel/setup/blocksetup.h"
#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/setup/setupstream.h"

namespace syncmodel {

namespace {

constexpr std::uint16_t kOutlookTypes = 0xDF;
/// The fewest bytes that one stored folder takes.
constexpr std::uint64_t kFolderBytes = 2 + 4 + 4 + 4 + 4 + 4;

/// A stream that ended is no failure of a field record's load; a count it cannot hold is.
HRESULT loadResult(HRESULT result)
{
    return result == S_FALSE ? S_OK : result;
}

} // namespace

COutlookFolder::COutlookFolder(std::uint16_t datatypeMask)
    : CBaseSetup()
{
    Reset();
    m_datatypeMask = datatypeMask;
}

COutlookFolder::COutlookFolder(std::uint16_t datatypeMask, const QString& folderName,
                               const CByteStream& msgStoreEntryID, const CByteStream& folderEntryID)
    : COutlookFolder(datatypeMask)
{
    m_folderName = folderName;
    m_msgStoreEntryID = msgStoreEntryID;
    m_folderEntryID = folderEntryID;
}

int COutlookFolder::Reset()
{
    m_datatypeMask = 0;
    m_folderName.clear();
    m_folderEntryID.Clear();
    m_msgStoreEntryID.Clear();
    m_attached = 0;
    return 0;
}

void COutlookFolder::SetFolderName(const QString& name)
{
    if (name == m_folderName)
        return;
    m_folderName = name;
    SetModified();
}

void COutlookFolder::SetFolderEntryID(const CByteStream& id)
{
    if (id.IsEqual(m_folderEntryID))
        return;
    m_folderEntryID = id;
    if (IsAttached())
        MarkParentNewShadow(*this, GetResynchMask());
    SetModified();
}

void COutlookFolder::SetMsgStoreEntryID(const CByteStream& id, bool noResynch)
{
    if (id.IsEqual(m_msgStoreEntryID))
        return;
    m_msgStoreEntryID = id;
    if (IsAttached() && !noResynch)
        MarkParentNewShadow(*this, GetResynchMask());
    SetModified();
}

std::uint16_t COutlookFolder::GetResynchMask() const
{
    std::uint16_t mask = m_datatypeMask & 0x1F;
    if (m_datatypeMask & 0x20)
        mask |= 0x80;
    if (m_datatypeMask & 0x3C0)
        mask |= 0x40;
    return mask;
}

HRESULT COutlookFolder::SaveFolder(platform::IStream* stream) const
{
    if (!stream)
        return E_POINTER;
    FirstFailure outcome;
    const auto mask = std::int16_t(m_datatypeMask);
    outcome += WriteShort(stream, &mask);
    outcome += WriteText(stream, m_folderName);
    outcome += WriteText(stream, QString());
    outcome += WriteBytes(stream, m_folderEntryID);
    outcome += WriteBytes(stream, CByteStream());
    outcome += WriteBytes(stream, m_msgStoreEntryID);
    return outcome.result;
}

HRESULT COutlookFolder::LoadFolder(platform::IStream* stream)
{
    if (!stream)
        return E_POINTER;
    std::int16_t mask = 0;
    QString dropped;
    CByteStream droppedBytes;
    HRESULT result = ReadShort(stream, &mask);
    if (result == S_OK)
        m_datatypeMask = std::uint16_t(mask);
    if (result == S_OK)
        result = ReadText(stream, m_folderName);
    if (result == S_OK)
        result = ReadText(stream, dropped);
    if (result == S_OK)
        result = ReadBytes(stream, m_folderEntryID);
    if (result == S_OK)
        result = ReadBytes(stream, droppedBytes);
    if (result == S_OK)
        result = ReadBytes(stream, m_msgStoreEntryID);
    return result;
}

int COutlookFolderArray::Add(std::unique_ptr<COutlookFolder> folder)
{
    m_folders.push_back(std::move(folder));
    return int(m_folders.size()) - 1;
}

COutlookFolder* COutlookFolderArray::GetAt(int index) const
{
    if (index < 0 || index >= int(m_folders.size()))
        return nullptr;
    return m_folders[std::size_t(index)].get();
}

COutlook2Setup::COutlook2Setup(CBaseSetup* parent)
    : CBaseSetup(u"OUTLOOK2SETUP"_qs, parent)
{}

COutlook2Setup::~COutlook2Setup()
{
    Reset();
}

int COutlook2Setup::Reset()
{
    m_profile.clear();
    m_password.clear();
    m_folders.reset();
    return 0;
}

void COutlook2Setup::SetProfile(const QString& profile)
{
    if (profile == m_profile)
        return;
    m_profile = profile;
    MarkParentNewShadow(*this, kOutlookTypes);
    SetModified();
}

void COutlook2Setup::SetPassword(const QString& password)
{
    if (password == m_password)
        return;
    m_password = password;
    SetModified();
}

int COutlook2Setup::GetFolderCount() const
{
    return m_folders ? m_folders->GetSize() : 0;
}

COutlookFolder* COutlook2Setup::handOut(COutlookFolder* folder) const
{
    if (folder)
        folder->SetParent(GetParent());
    return folder;
}

COutlookFolder* COutlook2Setup::GetFolder(int index) const
{
    return m_folders ? handOut(m_folders->GetAt(index)) : nullptr;
}

COutlookFolder* COutlook2Setup::FindFolder(std::uint16_t mask) const
{
    for (int i = 0; i < GetFolderCount(); ++i) {
        COutlookFolder* folder = m_folders->GetAt(i);
        if (folder && (folder->GetDatatypeMask() & mask))
            return handOut(folder);
    }
    return nullptr;
}

HRESULT COutlook2Setup::AddFolder(std::unique_ptr<COutlookFolder> folder)
{
    if (!folder)
        return E_INVALIDARG;
    if (!m_folders)
        m_folders = std::make_unique<COutlookFolderArray>();
    folder->SetAttached();
    folder->SetParent(GetParent());
    const std::uint16_t marks = folder->GetResynchMask();
    if (m_folders->Add(std::move(folder)) < 0)
        return S_FALSE;
    MarkParentNewShadow(*this, marks);
    return S_OK;
}

COutlookFolder* COutlook2Setup::AddNewFolder(std::uint16_t datatypeMask, const QString& folderName,
                                             const CByteStream& msgStoreEntryID,
                                             const CByteStream& folderEntryID)
{
    auto folder =
        std::make_unique<COutlookFolder>(datatypeMask, folderName, msgStoreEntryID, folderEntryID);
    COutlookFolder* added = folder.get();
    AddFolder(std::move(folder));
    return added;
}

int COutlook2Setup::RemoveAllFolders()
{
    if (!m_folders)
        return 1;
    m_folders.reset();
    return 0;
}

HRESULT COutlook2Setup::Save(platform::IComponent* target)
{
    platform::IStream* stream = OpenSetupStream(target);
    if (!stream)
        return E_POINTER;
    FirstFailure outcome;
    outcome += WriteText(stream, m_profile);
    outcome += WriteText(stream, m_password);
    const std::int32_t count = GetFolderCount();
    outcome += WriteLong(stream, &count);
    for (int i = 0; i < count; ++i)
        outcome += m_folders->GetAt(i)->SaveFolder(stream);
    ReleaseSetupStream(&stream);
    return outcome.result;
}

HRESULT COutlook2Setup::Load(platform::IComponent* source)
{
    platform::IStream* stream = OpenSetupStream(source);
    if (!stream)
        return E_POINTER;
    Reset();
    std::int32_t count = 0;
    HRESULT result = ReadText(stream, m_profile);
    if (result == S_OK)
        result = ReadText(stream, m_password);
    if (result == S_OK)
        result = readStoredCount(stream, count, kFolderBytes);
    for (std::int32_t i = 0; result == S_OK && i < count; ++i) {
        auto folder = std::make_unique<COutlookFolder>();
        result = folder->LoadFolder(stream);
        if (!m_folders)
            m_folders = std::make_unique<COutlookFolderArray>();
        folder->SetAttached();
        m_folders->Add(std::move(folder));
    }
    ReleaseSetupStream(&stream);
    return loadResult(result);
}

int COutlook2Setup::Dump(QString* text, bool)
{
    if (!text)
        return 1;
    QString d = u"\nOutlook2 Section\n"_qs;
    d += DumpLineText(u"Profile"_qs, m_profile);
    d += DumpLineText(u"Password"_qs, m_password.isEmpty() ? QString() : u"********"_qs);
    for (int i = 0; i < GetFolderCount(); ++i) {
        const COutlookFolder* folder = m_folders->GetAt(i);
        d += u'\n';
        d += DumpLineText(u"Folder Name"_qs, folder->GetFolderName());
        d += DumpLineHex4(u"Datatype Mask"_qs,
                          std::uint32_t(std::int32_t(std::int16_t(folder->GetDatatypeMask()))),
                          NoNamesText());
        d += DumpLineBytes(u"Folder Entry ID"_qs, folder->GetFolderEntryID());
        d += DumpLineBytes(u"MsgStore Entry ID"_qs, folder->GetMsgStoreEntryID());
    }
    *text = d;
    return 0;
}

} // namespace syncmodel
