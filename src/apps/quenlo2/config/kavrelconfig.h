#pragma once

#include "quenlo2/config/partnershipsheet.h"
#include "quenlo2/run/configuration.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace syncmodel {
class CBaseSetup;
}

namespace quenlo2 {

class CDeviceDetails;
class CSetupCollection;

/// The settings version that this program stores as "LastKnownConfigVersion": its build number,
/// and never one older than the settings upgrades it makes, so that a build without a number
/// does not upgrade the same settings again at every look.
std::uint32_t ProgramConfigVersion();

/// The partnership of the connected phone: where its settings file lies, opening and checking
/// it through the synchroniser, the defaults of a new partnership, the wizard that makes one and
/// the sheet that edits one, automatic synchronisation and the log viewer.
///
/// A partnership reset for a new wizard keeps a copy of its settings file with the extension
/// ".BAK" until the wizard ends: a cancelled or failed wizard puts it back, so that no
/// partnership is lost; a finished one, or a settings file found gone, removes the files that
/// the old partnership kept beside it. User-interface thread only.
class CKavrelConfig : public QObject, public CConfiguration
{
public:
    /// The last-error values of this class, beside the synchroniser's and the system's own.
    enum LastErrorCode : std::int32_t {
        kNoError = 0,
        kNoPartnershipOpen = 6,
        kLookingUpCapabilities = 50,
        kSetupNotSaved = 84,
        kWizardNotFinished = 87,
        kNoDeviceRecord = 1200,
        kNeedsConfiguration = 1610,
        kFileFolderStreamMissing = 1611,
    };
    static constexpr int kAutomaticSyncTimer = 4098;

    CKavrelConfig();
    ~CKavrelConfig() override;

    HRESULT Open(const QString& label, CConnectedDeviceObject* device, CDeviceSupport* support,
                 bool reset) override;
    HRESULT Close() override;
    HRESULT RunWizard(QWidget* owner) override;
    HRESULT ShowSettings(QWidget* owner) override;
    HRESULT ShowLog() override;
    HRESULT ScheduleAutomaticSync(bool onConnection) override;
    HRESULT StopAutomaticSync() override;
    bool SynchroniseNowRequested() const override { return m_bSynchroniseNow; }
    bool RestartRequested() const override { return m_bRestartRequested; }
    bool ConfigureAgainRequested() const override { return m_bConfigureAgain; }
    /// An empty path goes back to the partnership's file in its data folder.
    void SetSettingsFile(const QString& path) override;

    /// 1 when the partnership needs to be configured, else 0; upgrades older settings on the way.
    int CheckPartnership(bool showMessage);
    /// Ends a running sheet: cancelled for kCloseSheetCancel, else its button of that index.
    int CloseSettingsSheet(int code);
    /// "Last Synchronised Date" of the partnership (basic ISO 8601); empty when none is open.
    QString GetLastSynchronisedDate();
    /// Opens the settings file through the synchroniser and reads the main setup and the
    /// property maps, unless it is open already.
    HRESULT LoadSetup(bool releaseOnFailure);
    /// Writes the phone side, the main setup and the maps, and with `withPcSide` the PC side's
    /// records too, then commits the file.
    HRESULT SaveSetup(bool withPcSide);
    /// Copies the settings file to ".BAK", then removes it; the copy is read back first, and a
    /// failed copy keeps the file and answers E_FAIL (last error 84). A cancelled or failed
    /// wizard puts the copy back.
    HRESULT BackUpSettings();

    /// The PC application id of node 1's key for a data type (255: its first key); 0 for none.
    std::uint16_t GetPimApplicationId(int dataType) const;
    /// 33 when node 1 keeps bookmarks with the browser engine, else 0.
    int GetBookmarkEngine() const;
    /// The phone's capability record, or null.
    CDeviceDetails* FindDeviceDetails() const;
    int HasDeviceDetails();
    void CopyDeviceCapabilities();
    HRESULT ApplyNewPartnershipDefaults();
    /// Drops the data types that the PC application's page cannot do: 0, 1 without that page,
    /// E_FAIL when nothing is left to synchronise.
    HRESULT RestrictDataTypes(IPartnershipSheet& sheet);

    CSetupCollection* GetSetupCollection() const { return m_pSetups.get(); }
    /// The period of the automatic-sync timer in ms, 0 while it is not armed.
    int AutomaticSyncPeriod() const;

    /// The folder that holds the partnership's settings of a phone, made when missing: the
    /// administrator's location, or the user's data folder, with the serial number reduced to
    /// one safe name. Empty, with the error in `error`, when it cannot be made.
    static QString DataFolderFor(const QString& serialNumber, std::int32_t& error);

private:
    struct SheetRun;

    HRESULT openDefault(bool reset);
    void restoreBackup();
    void removeWhatTheServerKept();
    HRESULT finishWizard(IPartnershipSheet& sheet);
    HRESULT loadRecord(syncmodel::CBaseSetup* record, std::int16_t stream);
    HRESULT saveRecord(syncmodel::CBaseSetup* record, std::int16_t stream);
    syncmodel::CBaseSetup* phoneRecord();
    syncmodel::CBaseSetup* pimRecord();
    bool upgradeOlderSettings();
    void applyCapabilityRecord(const CDeviceDetails& record);
    void applyJapaneseDefaults(const CDeviceDetails* record);
    QString backupPath() const;
    void postAutomaticSync();
    /// Ends a close that came while a sheet ran; true when there was one.
    bool takeClosePending();
    /// Whether the partnership keeps bookmarks with the favourites folder.
    bool synchronisesFavorites() const;

    std::unique_ptr<IPartnershipSheet> m_pSheet;
    std::unique_ptr<CSetupCollection> m_pSetups;
    QString m_strDeviceId;
    std::uint16_t m_nProtocol = 0;
    QString m_strOverridePath;
    QString m_strDefaultPath;
    bool m_bRestartRequested = false;
    bool m_bSynchroniseNow = false;
    bool m_bConfigureAgain = false;
    bool m_bClosePending = false;
    QTimer m_automaticSyncTimer;
};

} // namespace quenlo2
