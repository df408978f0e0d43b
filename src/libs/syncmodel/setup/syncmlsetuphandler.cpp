/*
 * Stores and restores a SyncML partner record as one stream: the fixed-size setup block, then a
 * tagged section with the device information. Load and Save open the stream, hand it to LoadAll or
 * SaveAll, and release it afterwards. When saving, the DevInf version picks the form of the second
 * section; when loading, the tag found in the stream picks it. The save and load routines of each
 * form must handle the same parts in the same order, since nothing but the leading tag identifies
 * them.
 */
#include "syncmodel/setup/syncmlsetuphandler.h"

#include "syncmodel/setup/setupstream.h"

#include "platform/storage/stream.h"

namespace syncmodel {

namespace {

const QString kDevInf11Tag = u"./devinf11"_qs;
const QString kDevInf12Tag = u"./devinf12"_qs;
// The device information begins right behind the block, so this offset follows the block's size,
// 16688.
constexpr std::uint64_t kDevInfStart = sizeof(SyncMLSetupBlock);
constexpr std::uint64_t kDataStoreBytes = 22;
constexpr std::uint64_t kDataType11Bytes = 6;

// Writes a flag of 1 and the record, or just a flag of 0 for a null record, which lets
// readOptional tell an absent record from the next part.
HRESULT writeOptional(platform::IStream* stream, const CDevInfRecord* record)
{
    FirstFailure outcome;
    const std::int32_t present = record ? 1 : 0;
    outcome += CBaseSetup::WriteLong(stream, &present);
    if (record)
        outcome += record->WriteTo(stream);
    return outcome.result;
}

/// A presence flag, then the record. S_FALSE when the stream ends at the flag.
template<typename Record>
HRESULT readOptional(platform::IStream* stream, std::unique_ptr<Record>& record)
{
    // The record is replaced only after a complete read. A flag of 0, a missing flag or a failure
    // leaves the caller's pointer as it was.
    std::int32_t present = 0;
    const HRESULT flag = CBaseSetup::ReadLong(stream, &present);
    if (flag != S_OK)
        return flag;
    if (present == 0)
        return S_OK;
    auto read = std::make_unique<Record>();
    const HRESULT result = read->ReadFrom(stream);
    // Once the flag has promised a record, a stream that ends inside it is damaged, so S_FALSE
    // becomes E_FAIL here and is not mistaken for a normal end.
    if (result != S_OK)
        return result == S_FALSE ? E_FAIL : result;
    record = std::move(read);
    return S_OK;
}

} // namespace

CSyncMLSetupHandler::CSyncMLSetupHandler() = default;

CSyncMLSetupHandler::~CSyncMLSetupHandler()
{
    // Inside a destructor the virtual call resolves to this class's own Reset, even for an object
    // of a derived class.
    Reset();
}

int CSyncMLSetupHandler::Reset()
{
    m_setup.Reset();
    m_dataStores.reset();
    m_dataTypes.reset();
    m_stateInfo.reset();
    m_folders.reset();
    m_hierarchyFolders.reset();
    return 0;
}

void CSyncMLSetupHandler::SetDevInfVersion(std::int16_t version)
{
    m_devInfVersion = std::make_unique<CProtocolMode>(version);
}

std::int16_t CSyncMLSetupHandler::GetDevInfVersion() const
{
    // The −1 matches no version that SaveDevInf accepts, so a handler without a version saves its
    // block but no device information.
    return m_devInfVersion ? m_devInfVersion->GetMode() : -1;
}

HRESULT CSyncMLSetupHandler::Load(platform::IComponent* source)
{
    platform::IStream* stream = OpenSetupStream(source);
    if (!stream)
        return E_FAIL;
    const HRESULT result = LoadAll(stream);
    // LoadAll has a single return point here, so the stream is released whether loading succeeded
    // or failed.
    ReleaseSetupStream(&stream);
    return result;
}

HRESULT CSyncMLSetupHandler::Save(platform::IComponent* target)
{
    platform::IStream* stream = OpenSetupStream(target);
    if (!stream)
        return E_FAIL;
    const HRESULT result = SaveAll(stream);
    ReleaseSetupStream(&stream);
    return result;
}

HRESULT CSyncMLSetupHandler::SaveSetupBlock(platform::IStream* stream)
{
    return m_setup.WriteBlock(stream);
}

HRESULT CSyncMLSetupHandler::LoadSetupBlock(platform::IStream* stream)
{
    return m_setup.ReadBlock(stream);
}

HRESULT CSyncMLSetupHandler::SaveAll(platform::IStream* stream)
{
    // The block has to be written first. If that fails, neither the device information nor the
    // stream's length is touched.
    const HRESULT block = SaveSetupBlock(stream);
    if (failed(block))
        return block;
    const HRESULT devInf = SaveDevInf(stream);
    const std::int64_t end = positionOf(stream);
    // SaveDevInf seeks to 16688 before it rejects a version, so E_FAIL at exactly that position
    // means nothing was written behind the block. Cutting there drops device information left from
    // an earlier save, and the caller still gets E_FAIL.
    if (devInf == E_FAIL && end >= 0 && std::uint64_t(end) == kDevInfStart) {
        stream->setSize(kDevInfStart);
        return devInf;
    }
    if (failed(devInf) || end < 0)
        return devInf;
    // A shorter section would otherwise leave the tail of a longer, older one behind it. With
    // version 1 and no data types, the end is 16688 and only the block remains.
    const platform::StorageStatus cut = stream->setSize(std::uint64_t(end));
    return failed(cut) ? cut : devInf;
}

HRESULT CSyncMLSetupHandler::LoadAll(platform::IStream* stream)
{
    // LoadDevInf clears just the two lists. This reset is what empties the state info and both
    // folder records, which readOptional leaves alone when their flag is 0.
    Reset();
    LoadSetupBlock(stream);
    return LoadDevInf(stream);
}

HRESULT CSyncMLSetupHandler::SaveDevInf(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    seekTo(stream, kDevInfStart);
    const std::int16_t version = GetDevInfVersion();
    // Modes 1 and 2 share the 1.1 form and mode 4 takes the 1.2 form. Any other value, such as 3
    // or −1, ends in E_FAIL before a byte is written.
    if (version == 1 || version == 2)
        return saveDevInf11(stream);
    if (version == 4)
        return saveDevInf12(stream);
    return E_FAIL;
}

HRESULT CSyncMLSetupHandler::saveDevInf11(platform::IStream* stream) const
{
    if (!m_dataTypes)
        return S_OK;
    FirstFailure outcome;
    outcome += WriteText(stream, kDevInf11Tag);
    outcome += WriteRecordList(stream, m_dataTypes.get());
    return outcome.result;
}

HRESULT CSyncMLSetupHandler::saveDevInf12(platform::IStream* stream) const
{
    // Tag, data stores, state info, folders, hierarchy folders: loadDevInf12 reads in this order.
    // An absent optional record still writes its flag, which keeps the later ones in place.
    FirstFailure outcome;
    outcome += WriteText(stream, kDevInf12Tag);
    outcome += WriteRecordList(stream, m_dataStores.get());
    outcome += writeOptional(stream, m_stateInfo.get());
    outcome += writeOptional(stream, m_folders.get());
    outcome += writeOptional(stream, m_hierarchyFolders.get());
    return outcome.result;
}

HRESULT CSyncMLSetupHandler::LoadDevInf(platform::IStream* stream)
{
    if (!stream)
        return E_FAIL;
    seekTo(stream, kDevInfStart);
    m_dataStores.reset();
    m_dataTypes.reset();
    QString tag;
    const HRESULT read = ReadText(stream, tag);
    if (failed(read))
        return read;
    if (tag == kDevInf12Tag)
        return loadDevInf12(stream);
    if (tag == kDevInf11Tag)
        return loadDevInf11(stream);
    // An empty tag means that no device information was stored, which is distinct from the E_FAIL
    // for a tag that is not recognised.
    if (tag.isEmpty())
        return S_FALSE;
    return E_FAIL;
}

HRESULT CSyncMLSetupHandler::loadDevInf12(platform::IStream* stream)
{
    // The version is set before the contents are read, so it stays 4 even when a later part fails
    // to load.
    SetDevInfVersion(4);
    std::int32_t count = 0;
    HRESULT result = readStoredCount(stream, count, kDataStoreBytes);
    // A tag must be followed by a count, so even S_FALSE from reading it counts as damage.
    if (result != S_OK)
        return E_FAIL;
    result = ReadRecordList<CDataStore>(stream, count, m_dataStores);
    if (result != S_OK)
        return result;
    result = readOptional(stream, m_stateInfo);
    if (failed(result))
        return result;
    // S_FALSE means that the stream ended where a flag was due, so the remaining records are not
    // looked for. The load still succeeds: a stream ending after the state info gives S_OK and
    // leaves both folder records unread.
    if (result == S_OK)
        result = readOptional(stream, m_folders);
    if (failed(result))
        return result;
    if (result == S_OK)
        result = readOptional(stream, m_hierarchyFolders);
    return failed(result) ? result : S_OK;
}

HRESULT CSyncMLSetupHandler::loadDevInf11(platform::IStream* stream)
{
    std::int32_t count = 0;
    HRESULT result = readStoredCount(stream, count, kDataType11Bytes);
    if (result != S_OK)
        return E_FAIL;
    return ReadRecordList<CDataType11>(stream, count, m_dataTypes);
}

} // namespace syncmodel
