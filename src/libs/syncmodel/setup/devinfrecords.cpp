#include "syncmodel/setup/devinfrecords.h"

#include "syncmodel/setup/setupstream.h"

#include <bit>

namespace syncmodel {

namespace {

// The fewest bytes that one stored item of each kind takes, for checking stored counts.
constexpr std::uint64_t kTextBytes = 4;
constexpr std::uint64_t kParamSupportBytes = 4 + 3 * kTextBytes;
constexpr std::uint64_t kPropSupportBytes = 4 + 2 * kTextBytes + 3 * 2 + 4;
constexpr std::uint64_t kDataStoreBytes = 3 * 2 + 4 + kTextBytes + 2 * 4;
constexpr std::uint64_t kPropSupport11Bytes = kTextBytes + 4;
constexpr std::uint64_t kDataType11Bytes = 2 + 4;
constexpr std::uint64_t kSessionInfoBytes = 2 + 4;

/// Reads items one after another and keeps the first result that is not S_OK.
class Reader
{
public:
    explicit Reader(platform::IStream* stream)
        : m_stream(stream)
    {}

    HRESULT result() const { return m_result; }
    bool ok() const { return m_result == S_OK; }

    Reader& shortValue(std::int16_t& value)
    {
        return step(CBaseSetup::ReadShort(m_stream, &value));
    }
    Reader& shortValue(std::uint16_t& value)
    {
        std::int16_t stored = 0;
        step(CBaseSetup::ReadShort(m_stream, &stored));
        if (ok())
            value = std::uint16_t(stored);
        return *this;
    }
    Reader& shortAsLong(std::int32_t& value)
    {
        return step(CBaseSetup::ReadShortAsLong(&value, m_stream));
    }
    Reader& longValue(std::int32_t& value) { return step(CBaseSetup::ReadLong(m_stream, &value)); }
    Reader& longValue(std::uint32_t& value)
    {
        std::int32_t stored = 0;
        step(CBaseSetup::ReadLong(m_stream, &stored));
        if (ok())
            value = std::uint32_t(stored);
        return *this;
    }
    Reader& text(QString& value) { return step(CBaseSetup::ReadText(m_stream, value)); }
    Reader& bytes(CByteStream& value) { return step(CBaseSetup::ReadBytes(m_stream, value)); }
    Reader& count(std::int32_t& value, std::uint64_t bytesEach)
    {
        return step(readStoredCount(m_stream, value, bytesEach));
    }
    Reader& step(HRESULT next)
    {
        if (ok())
            m_result = next;
        return *this;
    }

private:
    platform::IStream* m_stream;
    HRESULT m_result = S_OK;
};

template<typename Record>
HRESULT readList(platform::IStream* stream, std::unique_ptr<CBaseSetupArray>& list,
                 std::uint64_t bytesEach)
{
    std::int32_t count = 0;
    const HRESULT result = readStoredCount(stream, count, bytesEach);
    if (result != S_OK)
        return result == S_FALSE ? E_FAIL : result;
    return ReadRecordList<Record>(stream, count, list);
}

} // namespace

HRESULT CreateList(std::unique_ptr<CBaseSetupArray>& list)
{
    if (list)
        return S_FALSE;
    list = std::make_unique<CBaseSetupArray>();
    return S_OK;
}

HRESULT WriteRecordList(platform::IStream* stream, const CBaseSetupArray* list)
{
    FirstFailure outcome;
    std::int32_t count = 0;
    for (int i = 0; list && i < list->GetSize(); ++i)
        count += list->GetAt(i) ? 1 : 0;
    outcome += CBaseSetup::WriteLong(stream, &count);
    for (int i = 0; list && i < list->GetSize(); ++i) {
        if (auto* record = list->GetAt<CDevInfRecord>(i))
            outcome += record->WriteTo(stream);
    }
    return outcome.result;
}

HRESULT CParamSupport::WriteTo(platform::IStream* stream) const
{
    if (!stream)
        return E_FAIL;
    FirstFailure outcome;
    const auto mask = std::int32_t(ParameterMask);
    outcome += WriteLong(stream, &mask);
    outcome += WriteText(stream, ParameterName);
    outcome += WriteText(stream, ParameterType);
    outcome += WriteText(stream, ParameterDisplayName);
    return outcome.result;
}

HRESULT CParamSupport::ReadFrom(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    Reader reader(stream);
    reader.longValue(ParameterMask)
        .text(ParameterName)
        .text(ParameterType)
        .text(ParameterDisplayName);
    UpdateCombined();
    return reader.result();
}

void CParamSupport::UpdateCombined()
{
    SeveralBits = std::popcount(ParameterMask) >= 2 ? 1 : 0;
}

HRESULT CPropSupport::WriteTo(platform::IStream* stream) const
{
    if (!stream)
        return E_FAIL;
    FirstFailure outcome;
    const auto id = std::int32_t(PropertyID);
    const auto noTruncate = std::int16_t(NoTruncate);
    outcome += WriteLong(stream, &id);
    outcome += WriteText(stream, PropertyName);
    outcome += WriteText(stream, PropertyDataType);
    outcome += WriteShort(stream, &MaxPropertySize);
    outcome += WriteShort(stream, &MaxPropertyOccur);
    outcome += WriteShort(stream, &noTruncate);
    outcome += WriteRecordList(stream, Params.get());
    return outcome.result;
}

HRESULT CPropSupport::ReadFrom(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    Reader reader(stream);
    std::int32_t count = 0;
    reader.longValue(PropertyID)
        .text(PropertyName)
        .text(PropertyDataType)
        .shortValue(MaxPropertySize)
        .shortValue(MaxPropertyOccur)
        .shortAsLong(NoTruncate)
        .count(count, kParamSupportBytes);
    if (!reader.ok())
        return reader.result();
    return ReadRecordList<CParamSupport>(stream, count, Params);
}

HRESULT CDataStore::WriteTo(platform::IStream* stream) const
{
    if (!stream)
        return E_FAIL;
    FirstFailure outcome;
    const auto dataType = std::int16_t(DataType);
    const auto hierarchical = std::int16_t(Hierarchical);
    outcome += WriteShort(stream, &dataType);
    outcome += WriteShort(stream, &FieldLevel);
    outcome += WriteShort(stream, &hierarchical);
    outcome += WriteLong(stream, &MaxGUIDSize);
    outcome += WriteText(stream, Name);
    outcome += WriteRecordList(stream, Properties.get());
    outcome += WriteRecordList(stream, MiscProperties.get());
    return outcome.result;
}

HRESULT CDataStore::ReadFrom(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    Reader reader(stream);
    reader.shortValue(DataType)
        .shortValue(FieldLevel)
        .shortAsLong(Hierarchical)
        .longValue(MaxGUIDSize)
        .text(Name);
    if (!reader.ok())
        return reader.result();
    reader.step(readList<CPropSupport>(stream, Properties, kPropSupportBytes));
    reader.step(readList<CPropSupport>(stream, MiscProperties, kPropSupportBytes));
    return reader.result();
}

HRESULT CPropSupport11::WriteTo(platform::IStream* stream) const
{
    if (!stream)
        return E_FAIL;
    FirstFailure outcome;
    outcome += WriteText(stream, PropertyName);
    const std::int32_t count = ParamNames ? std::int32_t(ParamNames->size()) : 0;
    outcome += WriteLong(stream, &count);
    if (ParamNames) {
        for (const QString& name : *ParamNames)
            outcome += WriteText(stream, name);
    }
    return outcome.result;
}

HRESULT CPropSupport11::ReadFrom(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    Reader reader(stream);
    std::int32_t count = 0;
    reader.text(PropertyName).count(count, kTextBytes);
    for (std::int32_t i = 0; reader.ok() && i < count; ++i) {
        QString name;
        reader.text(name);
        if (!reader.ok())
            break;
        if (!ParamNames)
            ParamNames = std::make_unique<QStringList>();
        ParamNames->append(name);
    }
    return reader.result();
}

HRESULT CDataType11::WriteTo(platform::IStream* stream) const
{
    if (!stream)
        return E_FAIL;
    FirstFailure outcome;
    const auto dataType = std::int16_t(DataType);
    outcome += WriteShort(stream, &dataType);
    outcome += WriteRecordList(stream, MiscProperties.get());
    return outcome.result;
}

HRESULT CDataType11::ReadFrom(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    Reader reader(stream);
    reader.shortValue(DataType);
    if (!reader.ok())
        return reader.result();
    return readList<CPropSupport11>(stream, MiscProperties, kPropSupport11Bytes);
}

HRESULT CSyncMLSetupSessionInfo::WriteTo(platform::IStream* stream) const
{
    if (!stream)
        return E_FAIL;
    FirstFailure outcome;
    const auto dataType = std::int16_t(DataType);
    outcome += WriteShort(stream, &dataType);
    outcome += WriteLong(stream, &SyncMode);
    return outcome.result;
}

HRESULT CSyncMLSetupSessionInfo::ReadFrom(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    Reader reader(stream);
    reader.shortValue(DataType).longValue(SyncMode);
    return reader.result();
}

HRESULT CSyncMLStateInfo::CreateSessionInfoList()
{
    return CreateList(Sessions);
}

CSyncMLSetupSessionInfo* CSyncMLStateInfo::FindSessionInfo(std::uint16_t dataType) const
{
    for (int i = 0; Sessions && i < Sessions->GetSize(); ++i) {
        auto* info = Sessions->GetAt<CSyncMLSetupSessionInfo>(i);
        if (info && std::int16_t(info->DataType) == std::int16_t(dataType))
            return info;
    }
    return nullptr;
}

int CSyncMLStateInfo::Reset()
{
    InterruptDate.clear();
    Intentional = 0;
    CurSyncMLState = 0;
    PrevSyncMLState = 0;
    CurSyncMLPackage = 0;
    Sessions.reset();
    ChunkText.clear();
    ChunkValue = 0;
    ChunkData.Clear();
    return 0;
}

HRESULT CSyncMLStateInfo::WriteTo(platform::IStream* stream) const
{
    if (!stream)
        return E_FAIL;
    FirstFailure outcome;
    outcome += WriteText(stream, InterruptDate);
    outcome += WriteLong(stream, &Intentional);
    outcome += WriteLong(stream, &CurSyncMLState);
    outcome += WriteLong(stream, &PrevSyncMLState);
    outcome += WriteLong(stream, &CurSyncMLPackage);
    outcome += WriteRecordList(stream, Sessions.get());
    outcome += WriteText(stream, ChunkText);
    outcome += WriteLong(stream, &ChunkValue);
    outcome += WriteBytes(stream, ChunkData);
    return outcome.result;
}

HRESULT CSyncMLStateInfo::ReadFrom(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    Reset();
    Reader reader(stream);
    reader.text(InterruptDate)
        .longValue(Intentional)
        .longValue(CurSyncMLState)
        .longValue(PrevSyncMLState)
        .longValue(CurSyncMLPackage);
    if (!reader.ok())
        return reader.result();
    reader.step(readList<CSyncMLSetupSessionInfo>(stream, Sessions, kSessionInfoBytes));
    reader.text(ChunkText).longValue(ChunkValue).bytes(ChunkData);
    return reader.result();
}

HRESULT CSyncMLFolders::WriteTo(platform::IStream* stream) const
{
    if (!stream)
        return E_FAIL;
    FirstFailure outcome;
    std::int32_t count = 0;
    if (Folders) {
        for (int i = 0; i < Folders->GetSize(); ++i)
            count += Folders->GetAt(i) ? 1 : 0;
    }
    outcome += WriteLong(stream, &count);
    for (int i = 0; Folders && i < Folders->GetSize(); ++i) {
        auto* folder = Folders->GetAt<CSyncMLFolderInfo>(i);
        if (!folder)
            continue;
        outcome += WriteText(stream, folder->FolderName);
        outcome += WriteText(stream, folder->FolderUID);
        outcome += WriteText(stream, folder->FolderType);
        if (HasParents())
            outcome += WriteText(stream, folder->ParentUID);
    }
    return outcome.result;
}

HRESULT CSyncMLFolders::ReadFrom(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    Reset();
    Reindex();
    const int texts = HasParents() ? 4 : 3;
    Reader reader(stream);
    std::int32_t count = 0;
    reader.count(count, kTextBytes * std::uint64_t(texts));
    for (std::int32_t i = 0; reader.ok() && i < count; ++i) {
        auto folder = std::make_unique<CSyncMLFolderInfo>();
        reader.text(folder->FolderName).text(folder->FolderUID).text(folder->FolderType);
        if (HasParents())
            reader.text(folder->ParentUID);
        syncmodel::CreateList(Folders);
        Folders->Add(std::move(folder));
    }
    return reader.result();
}

} // namespace syncmodel
