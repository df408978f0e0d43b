#pragma once

#include "syncmodel/setup/basesetup.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

/// Phone memories, by their drive keys "MMC", "DEV", "DEV2", "DEV3", "DEV4" and "HDD".
enum MemoryType : std::int16_t {
    kUnknownMemory = -1,
    kMemoryCard = 0,
    kPhoneMemory = 1,
    kMassMemory1 = 2,
    kMassMemory2 = 3,
    kMassMemory3 = 4,
    kHardDrive = 5,
};

/// The settings of file and folder synchronisation. Stored field by field on every save.
class KAVREL_EXPORT CFileFolderSetup : public CBaseSetup
{
public:
    explicit CFileFolderSetup(CBaseSetup* parent = nullptr);
    ~CFileFolderSetup() override;

    int Reset() override;
    HRESULT Load(platform::IComponent* source) override;
    HRESULT Save(platform::IComponent* target) override;
    int Dump(QString* text, bool all) override;

    QString GetPCLocation() const { return m_pcLocation; }
    void SetPCLocation(const QString& location);
    std::int16_t GetMemoryType() const { return m_memoryType; }
    void SetMemoryType(std::int16_t type);
    std::int32_t GetFilterEnabled() const { return m_filterEnabled; }
    void SetFilterEnabled(std::int32_t enabled);
    std::int32_t GetFilterSize() const { return m_filterSize; }
    void SetFilterSize(std::int32_t kilobytes);
    QString GetPhoneLocation() const { return m_phoneLocation; }
    void SetPhoneLocation(const QString& location);
    QString GetSerialNumber() const { return m_serialNumber; }
    void SetSerialNumber(const QString& serial);

private:
    template<typename Value>
    void store(Value& field, const Value& value);

    QString m_pcLocation;
    std::int16_t m_memoryType = 0;
    std::int32_t m_filterEnabled = 0;
    std::int32_t m_filterSize = 0;
    QString m_phoneLocation;
    QString m_serialNumber;
};

/// One memory of the connected phone while the file-and-folder page lists them. Its paths are
/// phone paths, with "\".
class KAVREL_EXPORT CMemoryData
{
public:
    CMemoryData(const QString& root, const QString& driveKey);
    virtual ~CMemoryData() = default;

    std::int16_t GetMemoryType() const { return m_type; }
    QString GetRoot() const { return m_root; }
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    std::int32_t GetPosition() const { return m_position; }
    void SetPosition(std::int32_t position) { m_position = position; }
    /// The folder that the page proposes, with a sub-folder by content kind on the phone memory.
    QString GetFolderPath(const QString& folderName, std::uint32_t contentKind) const;

private:
    QString m_root;
    QString m_name;
    std::int16_t m_type = kUnknownMemory;
    std::int32_t m_position = -1;
};

/// "Memory Card" … "Hard Drive", "Unknown" outside 0–5.
KAVREL_EXPORT QString MemoryTypeName(std::int16_t type);

} // namespace syncmodel
