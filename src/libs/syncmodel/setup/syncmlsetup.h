#pragma once

#include "syncmodel/setup/basesetup.h"
#include "syncmodel/setup/syncmlsetupblock.h"

#include "platform/export.h"

#include <memory>

namespace syncmodel {

class CSyncMLSetup;

/// SyncML store indices.
enum SyncMLStore : int {
    kContactStore = 0,
    kCalendarStore = 1,
    kNotesStore = 2,
    kEmailStore = 3,
    kBookmarkStore = 4,
};

/// Edits the server data-store table of its record.
class KAVREL_EXPORT CSyncMLServerStores
{
public:
    explicit CSyncMLServerStores(CSyncMLSetup* owner)
        : m_owner(owner)
    {}

    /// Name and data-type bits of a store, each compared and stored on its own. False, changing
    /// nothing, for an index outside 0–4 or a name of more than 255 units.
    bool SetServerDataStore(int store, const QString& name, std::uint16_t dataType);

private:
    CSyncMLSetup* m_owner;
};

/// The fields of a SyncML record that the server engine and the phone side read and change one
/// at a time. Each setter stores only a changed value and then marks the record modified; the
/// "Add" setters OR bits in. Indexes are the caller's to keep in range.
class KAVREL_EXPORT CSyncMLSetupAccessor
{
public:
    explicit CSyncMLSetupAccessor(CSyncMLSetup* owner)
        : m_owner(owner)
    {}

    std::uint32_t GetVCalendarProperties() const
    {
        return get(&SyncMLSetupBlock::vCalendarProperties);
    }
    void SetVCalendarProperties(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCalendarProperties, value);
    }
    void AddVCalendarProperties(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCalendarProperties, bits);
    }
    std::uint32_t GetVCalendarParameters() const
    {
        return get(&SyncMLSetupBlock::vCalendarParameters);
    }
    void SetVCalendarParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCalendarParameters, value);
    }
    void AddVCalendarParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCalendarParameters, bits);
    }
    std::uint32_t GetVCardProperties() const { return get(&SyncMLSetupBlock::vCardProperties); }
    void SetVCardProperties(std::uint32_t value) { set(&SyncMLSetupBlock::vCardProperties, value); }
    void AddVCardProperties(std::uint32_t bits) { add(&SyncMLSetupBlock::vCardProperties, bits); }
    std::uint32_t GetVCardAdrParameters() const
    {
        return get(&SyncMLSetupBlock::vCardAdrParameters);
    }
    void SetVCardAdrParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCardAdrParameters, value);
    }
    void AddVCardAdrParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCardAdrParameters, bits);
    }
    std::uint32_t GetVCardLabelParameters() const
    {
        return get(&SyncMLSetupBlock::vCardLabelParameters);
    }
    void SetVCardLabelParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCardLabelParameters, value);
    }
    void AddVCardLabelParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCardLabelParameters, bits);
    }
    std::uint32_t GetVCardEmailParameters() const
    {
        return get(&SyncMLSetupBlock::vCardEmailParameters);
    }
    void SetVCardEmailParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCardEmailParameters, value);
    }
    void AddVCardEmailParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCardEmailParameters, bits);
    }
    std::uint32_t GetVCardTelParameters() const
    {
        return get(&SyncMLSetupBlock::vCardTelParameters);
    }
    void SetVCardTelParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCardTelParameters, value);
    }
    void AddVCardTelParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCardTelParameters, bits);
    }
    std::uint32_t GetVCardPhotoParameters() const
    {
        return get(&SyncMLSetupBlock::vCardPhotoParameters);
    }
    void SetVCardPhotoParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCardPhotoParameters, value);
    }
    void AddVCardPhotoParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCardPhotoParameters, bits);
    }
    std::uint32_t GetVCardSoundParameters() const
    {
        return get(&SyncMLSetupBlock::vCardSoundParameters);
    }
    void SetVCardSoundParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCardSoundParameters, value);
    }
    void AddVCardSoundParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCardSoundParameters, bits);
    }
    std::uint32_t GetVCardKeyParameters() const
    {
        return get(&SyncMLSetupBlock::vCardKeyParameters);
    }
    void SetVCardKeyParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCardKeyParameters, value);
    }
    void AddVCardKeyParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCardKeyParameters, bits);
    }
    std::uint32_t GetVCardLogoParameters() const
    {
        return get(&SyncMLSetupBlock::vCardLogoParameters);
    }
    void SetVCardLogoParameters(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::vCardLogoParameters, value);
    }
    void AddVCardLogoParameters(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::vCardLogoParameters, bits);
    }
    std::uint32_t GetCalendarExtensionFlags() const
    {
        return get(&SyncMLSetupBlock::calendarExtensionFlags);
    }
    void SetCalendarExtensionFlags(std::uint32_t value)
    {
        set(&SyncMLSetupBlock::calendarExtensionFlags, value);
    }
    void AddCalendarExtensionFlags(std::uint32_t bits)
    {
        add(&SyncMLSetupBlock::calendarExtensionFlags, bits);
    }

    std::int16_t GetSupportLargeObject() const;
    std::int16_t GetSupportNumChanges() const;
    std::int16_t GetSupportUTC() const;
    void SetSupportLargeObject(std::int16_t value);
    void SetSupportNumChanges(std::int16_t value);
    void SetSupportUTC(std::int16_t value);
    /// Store index 0 contacts, 1 calendar, 2 notes, 3 e-mail.
    std::int32_t GetMaxDataTypeSize(int store) const;
    void SetMaxDataTypeSize(int store, std::int32_t value);
    ServerDataStoreEntry* GetServerDatabase(int store);
    ClientDataStoreEntry* GetClientDatabase(int store);
    QString GetNextNonce() const;
    /// False, changing nothing, for a nonce of more than 127 characters.
    bool SetNextNonce(const QString& nonce);

private:
    using Mask = std::uint32_t SyncMLSetupBlock::*;
    std::uint32_t get(Mask field) const;
    void set(Mask field, std::uint32_t value);
    void add(Mask field, std::uint32_t bits);
    void setFlag(std::int16_t SyncMLSetupBlock::*field, std::int16_t value);

    CSyncMLSetup* m_owner;
};

/// The SyncML side of a profile between sessions, stored whole. Its dump never shows the
/// password or the encoded credentials, only whether they are set.
class KAVREL_EXPORT CSyncMLSetup : public CBaseSetup
{
public:
    explicit CSyncMLSetup(CBaseSetup* parent = nullptr);
    ~CSyncMLSetup() override;

    int Reset() override;
    HRESULT Load(platform::IComponent* source) override;
    HRESULT Save(platform::IComponent* target) override;
    /// Every field, whatever `all` says. Answers 1 without a text.
    int Dump(QString* text, bool all) override;

    const SyncMLSetupBlock& block() const { return *m_block; }
    /// For the engine that fills what the client device declared.
    SyncMLSetupBlock& editBlock();

    QString GetClientDeviceID() const;
    bool SetClientDeviceID(const QString& id);
    QString GetServerLocURI() const;
    bool SetServerLocURI(const QString& uri);
    QString GetAuthUserName() const;
    bool SetAuthUserName(const QString& name);
    QString GetAuthPassword() const;
    bool SetAuthPassword(const QString& password);
    QString GetNextNonce() const;
    bool SetNextNonce(const QString& nonce);
    bool SetEncodedCred(const QString& credentials);
    std::uint16_t GetSupportedSyncModes() const;
    void SetSupportedSyncModes(std::uint16_t modes);
    void AddSupportedSyncModes(std::uint16_t modes);
    /// 0 for an index outside 0–4.
    std::uint16_t GetClientSupportedSyncModes(int store) const;
    std::uint16_t GetClientDataStoreSyncModes(int store) const
    {
        return GetClientSupportedSyncModes(store);
    }
    /// Nothing for an index outside 0–4.
    void SetClientDataStoreSyncModes(int store, std::uint16_t modes);
    void AddClientDataStoreSyncModes(int store, std::uint16_t modes);
    QString GetServerDatabase(int store) const;
    std::uint16_t GetServerDataType(int store) const;
    std::uint32_t GetVCardProperties() const;
    std::uint32_t GetVCardTelParameters() const;
    std::uint32_t GetVCalendarProperties() const;
    std::int16_t GetSupportUTC() const;

    CSyncMLServerStores* GetServerStores() { return &m_serverStores; }
    CSyncMLSetupAccessor* GetAccessor() { return &m_accessor; }
    const CSyncMLSetupAccessor* GetAccessor() const { return &m_accessor; }

    /// The block at position 0 whatever the modified flag says: the write's result, or
    /// E_POINTER without a stream.
    HRESULT WriteBlock(platform::IStream* stream);
    /// Resets, then reads up to the block's size from position 0.
    HRESULT ReadBlock(platform::IStream* stream);

private:
    friend class CSyncMLServerStores;
    friend class CSyncMLSetupAccessor;

    template<std::size_t units>
    bool storeText(char16_t (&field)[units], const QString& text);

    CSyncMLServerStores m_serverStores;
    CSyncMLSetupAccessor m_accessor;
    std::unique_ptr<SyncMLSetupBlock> m_block;
};

} // namespace syncmodel
