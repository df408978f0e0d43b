#include "syncmodel/setup/filefoldersetup.h"

#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/setup/setupstream.h"

namespace syncmodel {

namespace {

struct DriveKey
{
    const char16_t* key;
    std::int16_t type;
    const char* name;
};

constexpr DriveKey kDrives[] = {
    {u"MMC", kMemoryCard, "Memory Card"},     {u"DEV", kPhoneMemory, "Phone Memory"},
    {u"DEV2", kMassMemory1, "Mass Memory 1"}, {u"DEV3", kMassMemory2, "Mass Memory 2"},
    {u"DEV4", kMassMemory3, "Mass Memory 3"}, {u"HDD", kHardDrive, "Hard Drive"}};

struct ContentFolder
{
    std::uint32_t kind;
    const char16_t* folder;
};

constexpr ContentFolder kPhoneMemoryFolders[] = {
    {0x1000001, u"stockgallery"}, {0x2000010, u"Kavrel"}, {0x2000020, u"Data"}};

} // namespace

QString MemoryTypeName(std::int16_t type)
{
    for (const DriveKey& drive : kDrives) {
        if (drive.type == type)
            return QString::fromLatin1(drive.name);
    }
    return u"Unknown"_qs;
}

CFileFolderSetup::CFileFolderSetup(CBaseSetup* parent)
    : CBaseSetup(u"FILEFOLDERSETUP"_qs, parent)
{}

CFileFolderSetup::~CFileFolderSetup()
{
    Reset();
}

int CFileFolderSetup::Reset()
{
    m_pcLocation.clear();
    m_memoryType = 0;
    m_filterEnabled = 0;
    m_filterSize = 0;
    m_phoneLocation.clear();
    m_serialNumber.clear();
    return 0;
}

template<typename Value>
void CFileFolderSetup::store(Value& field, const Value& value)
{
    if (field == value)
        return;
    field = value;
    SetModified();
}

void CFileFolderSetup::SetPCLocation(const QString& location)
{
    store(m_pcLocation, location);
}

void CFileFolderSetup::SetMemoryType(std::int16_t type)
{
    store(m_memoryType, type);
}

void CFileFolderSetup::SetFilterEnabled(std::int32_t enabled)
{
    store(m_filterEnabled, enabled);
}

void CFileFolderSetup::SetFilterSize(std::int32_t kilobytes)
{
    store(m_filterSize, kilobytes);
}

void CFileFolderSetup::SetPhoneLocation(const QString& location)
{
    store(m_phoneLocation, location);
}

void CFileFolderSetup::SetSerialNumber(const QString& serial)
{
    store(m_serialNumber, serial);
}

HRESULT CFileFolderSetup::Save(platform::IComponent* target)
{
    platform::IStream* stream = OpenSetupStream(target);
    if (!stream)
        return E_POINTER;
    FirstFailure outcome;
    const auto filterEnabled = std::int16_t(m_filterEnabled);
    outcome += WriteText(stream, m_pcLocation);
    outcome += WriteShort(stream, &m_memoryType);
    outcome += WriteLong(stream, &m_filterSize);
    outcome += WriteShort(stream, &filterEnabled);
    outcome += WriteText(stream, m_serialNumber);
    outcome += WriteText(stream, m_phoneLocation);
    ReleaseSetupStream(&stream);
    return outcome.result;
}

HRESULT CFileFolderSetup::Load(platform::IComponent* source)
{
    platform::IStream* stream = OpenSetupStream(source);
    if (!stream)
        return E_POINTER;
    Reset();
    HRESULT result = ReadText(stream, m_pcLocation);
    if (result == S_OK)
        result = ReadShort(stream, &m_memoryType);
    if (result == S_OK)
        result = ReadLong(stream, &m_filterSize);
    if (result == S_OK)
        result = ReadShortAsLong(&m_filterEnabled, stream);
    if (result == S_OK)
        result = ReadText(stream, m_serialNumber);
    if (result == S_OK)
        result = ReadText(stream, m_phoneLocation);
    ReleaseSetupStream(&stream);
    return result == S_FALSE ? S_OK : result;
}

int CFileFolderSetup::Dump(QString* text, bool)
{
    if (!text)
        return 1;
    QString d = u"'File and Folder' Section\n\n"_qs;
    d += DumpLineText(u"Serial Number"_qs, m_serialNumber) + u'\n';
    d += DumpLineText(u"PC Location"_qs, m_pcLocation);
    d += DumpLineText(u"Phone Location"_qs, m_phoneLocation);
    d += DumpLineText(u"Phone Memory Type"_qs, MemoryTypeName(m_memoryType)) + u'\n';
    d += DumpLineText(u"Filter Enabled"_qs, m_filterEnabled != 0 ? u"TRUE"_qs : u"FALSE"_qs);
    d += DumpLineLong(u"Filter Size"_qs, m_filterSize, u"KB"_qs);
    d += u"\nEnd 'File and Folder' Section\n"_qs;
    *text = d;
    return 0;
}

CMemoryData::CMemoryData(const QString& root, const QString& driveKey)
    : m_root(root)
{
    for (const DriveKey& drive : kDrives) {
        if (driveKey == QStringView(drive.key))
            m_type = drive.type;
    }
}

QString CMemoryData::GetFolderPath(const QString& folderName, std::uint32_t contentKind) const
{
    if (m_type == kPhoneMemory) {
        for (const ContentFolder& content : kPhoneMemoryFolders) {
            if (content.kind == contentKind)
                return m_root + u'\\' + QString::fromUtf16(content.folder) + u'\\' + folderName;
        }
    }
    return m_root + u'\\' + folderName;
}

} // namespace syncmodel
