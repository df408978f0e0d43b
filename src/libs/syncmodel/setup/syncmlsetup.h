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
    QString GetEncodedCred() const;
    bool SetEncodedCred(const QString& credentials);
    std::int16_t GetEncodingType() const;
    void SetEncodingType(std::int16_t type);
    std::uint16_t GetSupportedSyncModes() const;
    void SetSupportedSyncModes(std::uint16_t modes);
    void AddSupportedSyncModes(std::uint16_t modes);
    /// 0 for an index outside 0–4.
    std::uint16_t GetClientSupportedSyncModes(int store) const;
    QString GetServerDatabase(int store) const;
    std::uint16_t GetServerDataType(int store) const;
    std::uint32_t GetVCardProperties() const;
    std::uint32_t GetVCardTelParameters() const;
    std::uint32_t GetVCalendarProperties() const;
    std::int16_t GetSupportUTC() const;

    CSyncMLServerStores* GetServerStores() { return &m_serverStores; }

    /// The block at position 0 whatever the modified flag says: the write's result, or
    /// E_POINTER without a stream.
    HRESULT WriteBlock(platform::IStream* stream);
    /// Resets, then reads up to the block's size from position 0.
    HRESULT ReadBlock(platform::IStream* stream);

private:
    friend class CSyncMLServerStores;

    template<std::size_t units>
    bool storeText(char16_t (&field)[units], const QString& text);

    CSyncMLServerStores m_serverStores;
    std::unique_ptr<SyncMLSetupBlock> m_block;
};

} // namespace syncmodel
