/*
 * Moves settings records to and from component streams, as one raw block or as single items in
 * little-endian order. The block calls open the stream at position 0 and release it themselves,
 * while the item calls work at the current position of a stream the caller has opened, so items
 * must be read in the order they were written. Item reads go through a local first, so a failed
 * read does not leave half a value behind.
 */
#include "syncmodel/setup/basesetup.h"

#include "syncmodel/setup/setupstream.h"

#include "platform/storage/stream.h"

#include <QtEndian>

#include <vector>

namespace syncmodel {

namespace {

/// A number written in its stored byte order.
template<typename Number>
HRESULT writeLittleEndian(platform::IStream* stream, const Number* value)
{
    if (!stream)
        return E_POINTER;
    const auto stored = qToLittleEndian(*value);
    return writeAll(stream, &stored, sizeof stored);
}

/// A number read from its stored byte order; `value` is left as it was when the read fails.
template<typename Number>
HRESULT readLittleEndian(platform::IStream* stream, Number* value)
{
    if (!stream)
        return E_POINTER;
    Number stored = 0;
    const HRESULT result = readExact(stream, &stored, sizeof stored);
    if (result == S_OK)
        *value = qFromLittleEndian(stored);
    return result;
}

} // namespace

CBaseSetup::CBaseSetup(const QString& tag, CBaseSetup* parent)
    : m_parent(parent)
    , m_tag(tag)
{}

CBaseSetup::~CBaseSetup() = default;

QString CBaseSetup::GetTag() const
{
    return m_tag.isEmpty() ? u"UNKNOWNSETUP"_qs : m_tag;
}

bool CBaseSetup::TestAndClearModified()
{
    const bool was = m_modified;
    m_modified = false;
    return was;
}

HRESULT CBaseSetup::SaveBlock(const void* block, int size, platform::IComponent* target)
{
    // Tested before the target is opened, so an unmodified record answers S_FALSE even for a null
    // target.
    if (!m_modified)
        return S_FALSE;
    platform::IStream* stream = OpenSetupStream(target);
    if (!stream)
        return E_NOINTERFACE;
    const HRESULT result = writeAll(stream, block, std::uint32_t(size));
    // A failed write keeps the flag, so the next save tries again.
    if (result == S_OK)
        m_modified = false;
    ReleaseSetupStream(&stream);
    return result;
}

HRESULT CBaseSetup::LoadBlock(void* block, int size, platform::IComponent* source)
{
    platform::IStream* stream = OpenSetupStream(source);
    if (!stream)
        return E_NOINTERFACE;
    // Comes after the stream check, so a source without a stream leaves the record untouched, and
    // before the read, so a short stream overwrites only the front: 40 stored bytes for a 48-byte
    // block leave the last 8 at their defaults.
    Reset();
    std::uint32_t done = 0;
    const platform::StorageStatus result = stream->read(block, std::uint32_t(size), &done);
    ReleaseSetupStream(&stream);
    return result;
}

HRESULT CBaseSetup::WriteShort(platform::IStream* stream, const std::int16_t* value)
{
    return writeLittleEndian(stream, value);
}

HRESULT CBaseSetup::ReadShort(platform::IStream* stream, std::int16_t* value)
{
    return readLittleEndian(stream, value);
}

HRESULT CBaseSetup::ReadShortAsLong(std::int32_t* value, platform::IStream* stream)
{
    if (!stream)
        return E_POINTER;
    // The 16-bit local keeps the sign: stored bytes FE FF give -2, not 65534.
    std::int16_t stored = 0;
    const HRESULT result = ReadShort(stream, &stored);
    *value = result == S_OK ? stored : 0;
    return result;
}

HRESULT CBaseSetup::WriteLong(platform::IStream* stream, const std::int32_t* value)
{
    return writeLittleEndian(stream, value);
}

HRESULT CBaseSetup::ReadLong(platform::IStream* stream, std::int32_t* value)
{
    return readLittleEndian(stream, value);
}

HRESULT CBaseSetup::WriteText(platform::IStream* stream, const QString& text)
{
    if (!stream)
        return E_POINTER;
    const auto count = std::int32_t(text.size());
    HRESULT result = WriteLong(stream, &count);
    if (result == S_OK && count > 0) {
        // The units are converted in a copy, since the text is the caller's. "abc" takes 4 bytes
        // of count and 6 of units; an empty text is the count alone.
        std::vector<char16_t> units(text.utf16(), text.utf16() + count);
        for (char16_t& unit : units)
            unit = qToLittleEndian(unit);
        result = writeAll(stream, units.data(), std::uint32_t(count) * 2);
    }
    return result;
}

HRESULT CBaseSetup::ReadText(platform::IStream* stream, QString& text)
{
    if (!stream)
        return E_POINTER;
    std::int32_t count = 0;
    HRESULT result = readStoredCount(stream, count, 2);
    // A stored empty text succeeds here without clearing `text`, so the caller must have set the
    // default before the call.
    if (result != S_OK || count <= 0)
        return result;
    std::vector<char16_t> units(std::size_t(count), u'\0');
    result = readExact(stream, units.data(), std::uint32_t(count) * 2);
    if (result != S_OK)
        return result;
    for (char16_t& unit : units)
        unit = qFromLittleEndian(unit);
    text = QString(reinterpret_cast<const QChar*>(units.data()), count);
    return S_OK;
}

HRESULT CBaseSetup::WriteBytes(platform::IStream* stream, const CByteStream& bytes)
{
    if (!stream)
        return E_POINTER;
    const std::int32_t count = bytes.GetLength();
    HRESULT result = WriteLong(stream, &count);
    if (result == S_OK && count > 0)
        result = writeAll(stream, bytes.GetData(), std::uint32_t(count));
    return result;
}

HRESULT CBaseSetup::ReadBytes(platform::IStream* stream, CByteStream& bytes)
{
    if (!stream)
        return E_POINTER;
    std::int32_t count = 0;
    HRESULT result = readStoredCount(stream, count, 1);
    if (result != S_OK || count <= 0)
        return result;
    // Filled apart from `bytes`, which is replaced only after the whole content has arrived.
    CByteStream read;
    read.SetSize(count);
    result = readExact(stream, read.GetData(), std::uint32_t(count));
    if (result == S_OK)
        bytes.Copy(read);
    return result;
}

platform::IStream* OpenSetupStream(platform::IComponent* source)
{
    if (!source)
        return nullptr;
    auto* stream =
        static_cast<platform::IStream*>(source->queryInterface(platform::IStream::kInterfaceId));
    if (!stream)
        return nullptr;
    // This reference is the one that ReleaseSetupStream gives back, so each successful open needs
    // its release.
    stream->addRef();
    stream->seek(0, platform::SeekOrigin::Start);
    return stream;
}

HRESULT ReleaseSetupStream(platform::IStream** stream)
{
    if (!stream || !*stream)
        return E_NOINTERFACE;
    (*stream)->release();
    *stream = nullptr;
    return S_OK;
}

int CBaseSetupArray::Add(std::unique_ptr<CBaseSetup> record)
{
    m_records.push_back(std::move(record));
    return int(m_records.size()) - 1;
}

void CBaseSetupArray::Prepend(std::unique_ptr<CBaseSetup> record)
{
    // Indexes that Add answered earlier are out of date after this: a record added at 0 is now at
    // 1.
    m_records.push_front(std::move(record));
}

bool CBaseSetupArray::Replace(int index, std::unique_ptr<CBaseSetup> record)
{
    if (index < 0 || index >= GetSize())
        return false;
    // Deletes the old record, so pointers to it from GetAt dangle afterwards. A null record
    // empties the slot and leaves the size as it is.
    m_records[std::size_t(index)] = std::move(record);
    return true;
}

CBaseSetup* CBaseSetupArray::GetAt(int index) const
{
    if (index < 0 || index >= int(m_records.size()))
        return nullptr;
    // The array stays the owner; the pointer is good only until the record is replaced or the
    // array cleared.
    return m_records[std::size_t(index)].get();
}

} // namespace syncmodel
