#pragma once

#include "harvane/devices/connectioninfo.h"
#include "harvane/devices/device.h"
#include "harvane/devices/phonetypes.h"
#include "harvane/operations/asyncmanager.h"
#include "harvane/operations/progresshandler.h"
#include "harvane/phonepane/eventcounter.h"
#include "harvane/phonepane/phonecombobox.h"
#include "harvane/phonepane/phoneselectorform.h"
#include "harvane/phonepane/phonestate.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QThread;

namespace harvane {

class MemoryLevelCheckerThread;
class QellAsyncOperation;
class QellAsyncOperationResults;
class QellBusyBar;
class QellMainWindow;
class QellDeviceManagement;
class QellMessageData;
class QellPhoneUpdateCheckThread;
class QellStatusPane;
class QellSupportManager;

/// The phone pane at the top of the main window: the connected phones in a combo box, the memory
/// and battery gauges, the connect button or the drop area, and the transfer progress. It owns
/// device management, the support manager, the operation manager and the progress handler,
/// publishes the selected phone's serial as "selectedPhone" for the suite's other programs, and
/// passes device notices on to the rest of the window.
class QellPhoneSelector : public QWidget, public Ui::QellPhoneSelectorClass
{
    Q_OBJECT

public:
    /// The connectivity layer's media bits.
    enum Media : quint32 { IrDA = 0x02, SerialCable = 0x04, Bluetooth = 0x08, Usb = 0x10 };

    explicit QellPhoneSelector(QWidget* parent = nullptr);
    ~QellPhoneSelector() override;

    /// Creates and starts device management; once, after the main window has wired the pane.
    void initialize();

    /// The serial of the current entry; empty while the combo box is empty.
    QString selectedSerial() const
    {
        return phoneSelector && phoneSelector->count() > 0 ? m_strCurrentSerial : QString();
    }
    QString selectedFriendlyName() const;
    /// Whether the phone's text messages can be read.
    bool deviceState(const QString& serial) const;
    /// Fills in the four folders of every connected phone in the settings file: those stored
    /// stay, the others come from the phone's own folder names or the configuration server.
    /// The phones are asked on device management's worker; `whenWritten` runs on the GUI thread
    /// once their answers, and those of every phone asked before, are in the file.
    void updatePhoneLocations(std::function<void()> whenWritten = {});
    /// Whether `models` names the model of any connected phone.
    bool isModelConnected(const QString& models) const;

    /// Writes "selectedPhone" in the user's registry.
    static void writeSelectedPhone(const QString& serial);
    /// The phone that the user chose last, kept across the launcher's runs; empty for none.
    static QString chosenPhone();
    /// Adds a phone's entry, or finds it by its data and renews its text and icon; returns the
    /// medium's display name.
    QString setPhoneEntry(quint32 media, const QString& label, const QString& serial, bool exists,
                          const QString& secondIdentity);
    /// Starts a program without waiting; says so in a message box when it does not start.
    static void startProcess(QWidget* parent, const QString& program);

    void updateTrayToolTip();
    /// Makes the memory card's folders on every phone not prepared yet, and points the phone's
    /// folders at them. The phones are asked on device management's worker; `then` runs on the
    /// GUI thread once all is written.
    void prepareMemoryCardFolders(std::function<void()> then = {});
    void autoStartImageImporter(const QString& serial);
    static void closeBusyDialog(QellPhoneSelector* pane);
    static void removeUpdateLink(QellPhoneSelector* pane);
    /// The status pane's line that leads to the phone software updater.
    static QString updateLinkMessage();
    /// The status text that shows the updater's line, and the one that takes it out again.
    static QString statusTextWithUpdateLink(const QellStatusPane& status);
    static QString statusTextWithoutUpdateLink(const QellStatusPane& status);
    /// Music, video, applications and other files, each in drop order.
    static QList<QList<QUrl>> splitDroppedFiles(const QList<QUrl>& files);

    static quint32 bestMedia(const QList<QellConnectionInfo>& connections);
    static QString mediaName(quint32 media);
    static QString mediaStatisticsName(quint32 media);

    QellDeviceManagement* deviceManagement() const { return m_pDeviceManagement.get(); }
    QellAsyncManager& asyncManager() { return m_asyncManager; }
    QellProgressHandler& progressHandler() { return m_progressHandler; }
    /// What the pane knows of the connected phones and the selected one.
    const QellPhoneState& phoneState() const { return m_phoneState; }
    QString currentSerial() const { return m_strCurrentSerial; }
    QString wrongModePid() const { return m_strWrongModePid; }
    QellBusyBar* busyDialog() const;
    /// True while the suite's support software is being installed on a phone: from the start of
    /// the installation until its thread has ended.
    bool installingSupport() const;

signals:
    void Sig_mobileChanged(QString imei, bool bMissingSupport = false);
    void Sig_mobileNeedsSupport(bool bNeedsSupport);
    void Sig_mobileWrongMode(bool bWrongUSBMode, QString strPid);
    void Sig_filesDropped(QList<QUrl> files);
    void Sig_mobileRenamed(QPointer<harvane::QellDevice> device);
    void Sig_messagesUpdated(QVector<harvane::QellMessageData*>* messages);
    void Sig_messageAction(harvane::BYTE* uid, harvane::DWORD length, int action);
    void Sig_updateMessages();
    void Sig_notifyPhoneDisconnecred(QString imei);
    void Sig_noUnsupportedDevicesConnected();

public slots:
    void clickedConnectMobile();
    void mobileConnected(QPointer<harvane::QellDevice> device);
    void mobileDisconnected(QPointer<harvane::QellDevice> device);
    void mobileListUpdated();
    void mobileUpdated(QPointer<harvane::QellDevice> device, bool bAdded, bool bRenamed,
                       quint32 media);
    void mobileSelectionChanged(int index);
    void installHarvaneSupport(bool bShowConfirmation);
    void installHarvaneSupport();
    void showMessage(const QString& strText, int iButtons, int* retVal,
                     harvane::QellAsyncOperation* pOperation);
    void showProgressBar();
    void hideProgressBar();
    void showCancelButton();
    void cancelTransfer();
    void startTrelwinCheck();
    void showUpdateMessages(const QString& strDevices);
    void startTrelwin(const QString& strUpdateName);
    void trayMessageClicked(const QObject* invoker);
    void comboBoxItemChanged(int index, const QString& strOldName, const QString& strNewName);
    void editSelectedPhoneName();
    void clickedDragdropButton();
    void filesDropped(QList<QUrl> files);
    void setProgressLabel(QString new_label);
    harvane::DWORD getDeviceType(QString imei);
    void showBusyDialog();
    void finishedSupportInstallation(QString imei, bool success);
    void updateMobileBattery();
    void dobatteryCharging();
    void updateMobileMemory();
    void doMemoryTimer();
    void doMemoryValues(QString tootlip, double value, QString imei);
    void handleF5Refresh();
    void doMessagesUpdated(QString imei, QVector<harvane::QellMessageData*>* messages);
    void doSwitchUSBMode();
    void doSupportNeeded(bool needed, QString imei);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct DropPlan;

    // Construction.
    void hideAtStart();
    void setToolTips();
    static QIcon mediaIcon(quint32 media);
    /// The entry of the phone with this serial and second identity; -1 when there is none.
    int entryIndex(const QString& serial, const QString& secondIdentity) const;
    void askToInstallSupport(const QString& imei);
    /// Asks one of the pane's threads to stop and deletes it once it has ended; one that is still
    /// in a call on a slow phone is left to end by itself.
    void endThread(QThread* thread);

    // Phones that come and go.
    /// The friendly name, or the first connection's name when there is none.
    static QString labelOf(const QellDevice& device, bool onlyWithOneConnection);
    void showBalloon(const QString& text);
    void setTrayIcon(QStyle::StandardPixmap picture);
    bool isUnswitchableWrongMode(const QellDevice& device) const;
    /// Runs `then` once the USB personality family has been asked, when a phone needs it.
    void whenUsbPersonalityKnown(std::function<void()> then);
    QStyle::StandardPixmap trayPictureFor(const QList<QPointer<QellDevice>>& devices,
                                          bool unsupportedGiveNoPhone) const;
    void showNoPhone();
    void writeFolderDefaults(const QellDevice& device);
    void writePhoneSection(const QString& serial, const QStringList& locations);
    void prepareMemoryCard(const QellDevice& device);
    /// Runs `then` on the GUI thread once the answers of all that the phones were asked are in.
    void afterPhoneWork(std::function<void()> then);

    // The selected phone.
    QPointer<QellDevice> currentPhone() const;
    void connectMessages(QellDevice* device);
    void disconnectMessages(QellDevice* device);
    /// Steps of a selection for one phone of the serial; true when it is in a wrong USB mode.
    bool selectPhone(QellDevice* device);
    void showGauges(const QellDevice& phone, bool wrongMode);
    void showNormalDropArea();
    void showWrongModeDropArea();
    void undoRename(int index, const QString& oldName);
    void refreshMemoryValuesInWorker(const QString& serial);

    // Drops.
    void setGlowing(bool glowing);
    bool isGlowing() const;
    void queueDrop(QPointer<QellDevice> phone, const QList<QUrl>& files);
    DropPlan planDrop(QPointer<QellDevice> phone, const QList<QList<QUrl>>& kinds,
                      const QStringList& properties);
    bool decideConversion(int type, bool filesOfKind, int mediaType, DropPlan& plan);
    void queueOperations(const DropPlan& plan, const QList<QList<QUrl>>& kinds);
    void queueTransfer(QellAsyncOperation* operation, QellAsyncOperationResults* results);
    static bool confirmInstallation(const QUrl& file);

    bool m_bPhoneShown = false;
    bool m_bHasPhoneImage = false;
    QPixmap m_phoneImage;
    bool m_bSupportQuestionOpen = false;
    std::unique_ptr<QellDeviceManagement> m_pDeviceManagement;
    std::unique_ptr<QellSupportManager> m_pSupportManager;
    QellAsyncManager m_asyncManager;
    QellProgressHandler m_progressHandler;
    QellPhoneState m_phoneState;
    QellPhoneUpdateCheckThread* m_pUpdateCheckThread = nullptr;
    MemoryLevelCheckerThread* m_pMemoryThread = nullptr;
    QTimer m_updateCheckTimer;
    int m_iRememberedAnswer = 0;
    QString m_strManufacturer;
    QString m_strDropLabelText;
    bool m_bDropInProgress = false;
    QString m_strCurrentSerial;
    /// The phone chosen in an earlier run, taken as the current one when it connects, until
    /// then or until the user chooses another.
    QString m_strChosenSerial;
    QString m_strWrongModePid;
    QTimer* m_pMemoryTimer = nullptr;
    QTimer* m_pBatteryTimer = nullptr;
    QPointer<QellBusyBar> m_busyDialog;
    bool m_bSupportInstallRunning = false;
    QMap<QString, bool> m_supportInstalled;
    QList<int> m_transferOperations;
    QMap<QString, bool> m_dropAreaEnabled;
    /// The USB personality family's last answer: a phone in a wrong USB mode can be switched.
    bool m_bUsbPersonalityAvailable = false;
    /// The ids of the usage statistics' connection and disconnection events. The launcher has
    /// one pane, so they count through its run.
    QellEventCounter connectCount;
    QellEventCounter disconnectCount;
};

} // namespace harvane
