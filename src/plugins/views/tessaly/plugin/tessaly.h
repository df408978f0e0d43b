#pragma once

#include "viewapi/dragdrophandler.h"
#include "viewapi/interviewservice.h"
#include "viewapi/plugablecontrol.h"
#include "viewapi/plugininitialize.h"
#include "viewapi/preferences.h"
#include "viewapi/querymenu.h"
#include "viewapi/sharefeature.h"
#include "viewapi/viewactivate.h"
#include "viewapi/viewicon.h"

#include "tessaly/model/phone/harvaneapinotifications.h"

#include "platform/settings.h"
#include <QMap>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>

class AAttachmentFile;
class AMessage;
class AMessageDialog;
class CActionContainer;
class CContactManager;
class CContext;
class CMessageFolder;
class CMessageManager;
class CMessagesModel;
class CMessagesSettingsData;
class CMessagesSubnavigation;
class CPhoneDevice;
class CProgressRelay;
class CTessalyForm;
class QActionGroup;
class QMenu;
class QPluginLoader;

// Signal and slot arguments that moc must see whole.
Q_MOC_INCLUDE("tessaly/model/messages/amessage.h")
Q_MOC_INCLUDE("tessaly/model/mms/attachmentfile.h")
Q_MOC_INCLUDE("tessaly/model/phone/phonedevice.h")
Q_MOC_INCLUDE("tessaly/model/folders/messagefolder.h")
Q_MOC_INCLUDE("tessaly/list/messagessettingsdata.h")
Q_MOC_INCLUDE("tessaly/dialogbase/messagedialog.h")

/// The message view of Palisade: the messages of the selected phone by folder, with the folder
/// pane that it lends to the navigation host. It implements the frame's plug-in interfaces; the
/// frame connects its signals and slots by name.
///
/// Per phone it keeps a phone object, a contact manager, a message manager and a settings object,
/// from the first connection of that phone until `uninitialize`.
class CTessaly : public QWidget,
                 public IPluginInitialize,
                 public IPreferences,
                 public IPlugableControl,
                 public IDragDropHandler,
                 public IShareFeature,
                 public IInterViewService,
                 public IQueryMenu,
                 public IViewActivate,
                 public IViewIcon
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.IPluginInitialize/1.0")
    Q_INTERFACES(IPluginInitialize IPreferences IPlugableControl IDragDropHandler IShareFeature
                     IInterViewService IQueryMenu IViewActivate IViewIcon)

public:
    static inline const QUuid kPluginId{"{DCFE9F94-57A7-47a3-BF32-055264C02DBE}"};
    /// The plug-in id as its stored forms spell it: settings groups, resource paths, drag formats.
    static inline const QString kPluginIdText =
        QStringLiteral("{DCFE9F94-57A7-47a3-BF32-055264C02DBE}");

    explicit CTessaly(QWidget* parent = nullptr);
    ~CTessaly() override;

    // IPluginInitialize
    void initialize(QCoreApplication* app, QWidget* container,
                    IFileAssociation* associations) override;
    QWidget* getPluginWidget() override { return this; }
    qint32 getPluginCategory(QString& name) override;
    QUuid getPluginId() override { return kPluginId; }
    QList<QUuid> getPrimaryObjectTypes() override;
    void setBrowserControl(IBrowserControl* control) override;
    void setLanguage(QString) override {}
    bool okToExit() override;
    /// Every message and contact manager ends its reads; `ended` follows once all have.
    bool beginEnd() override;
    void uninitialize() override;
    void installPlugin(QString applicationFolder, IFileAssociation* associations) override;
    void uninstallPlugin(IFileAssociation* associations) override;
    int initializationComplete() override { return 0; }

    // IPreferences: the view has no preference pages.
    qint32 getPropertySheet(int) override { return 0; }
    int getSheetCount() override { return 0; }

    // IPlugableControl
    int controlCount() override { return 1; }
    QWidget* getControl(int index, qint32* kind) override;

    // IDragDropHandler
    QObject* getDropHandler() override { return this; }

    // IShareFeature
    QList<QUuid> availableFeatures() override;
    QList<QUuid> acceptableFeatures() override;
    IFeatureObject* shareFeature(QUuid) override { return nullptr; }
    int borrowFeature(IFeatureObject* feature) override;

    // IInterViewService
    QList<QUuid> getOfferedServiceTypes() override;
    QList<QUuid> getSupportedServiceTypes() override;
    QList<qint32> getServiceCodes(QUuid providerId) override;
    QString getServiceDescription(qint32 code) override;
    QString getExtendedDescription(qint32 code) override;
    QString getWhatsThisDescription(qint32 code) override;
    QIcon getServiceIcon(qint32) override { return {}; }
    bool connectService(qint32 code, QUuid providerId, QString name, QString toolTip,
                        QString statusTip, QIcon icon, QObject* provider) override;
    void enableServices(qint32 state) override { m_servicesEnabled = state != 0; }

    // IQueryMenu
    QList<QMenu*> getMenus() override;
    QList<QAction*> getCreateNewItems() override;

    // IViewActivate
    void activateView(qint32 state, QStringList targetItems, qint32 opCode) override;

    // IViewIcon
    QString labelText() override;
    QString toolTipText() override;
    QIcon viewIcon() override;
    QMap<qint32, QMovie*> animatedIcons() override { return {}; }

    /// Empties `out` and fills it with the messages of the selected rows, in row order.
    void GetSelectedMessages(QList<AMessage*>* out) const;
    bool IsAnySelectedMessageOpen() const;
    /// The first open dialog that shows the message with this id; null when none.
    /// Invokable: the model asks for it by name.
    Q_INVOKABLE AMessageDialog* FindOpenDialog(const QUuid& messageId) const;

    // The keys of a phone's remembered folders in the view's settings.
    static QString MakeImagesAndVideosPathKey(const QString& phoneId);
    static QString MakeImagesPathKey(const QString& phoneId);
    static QString MakeVideosPathKey(const QString& phoneId);
    static QString MakeMusicPathKey(const QString& phoneId);
    static QString MakeAnyFilePathKey(const QString& phoneId);
    static QString MakeSaveAttachmentsPathKey(const QString& phoneId);
    static QString MakeExportPathKey(const QString& phoneId);
    static QString MakeImportPathKey(const QString& phoneId);

signals:
    /// The end that `beginEnd` began has come.
    void ended();
    void showPreferences(QUuid a_viewID, qint32 a_iPageID);
    void serviceClosing(qint32 a_iServiceId);
    void serviceEnabled(qint32 a_iServiceId, bool a_bEnabled);
    void progressBegin(QUuid a_viewID, qint32 a_iTotalProgress, QString a_strLabel, QAction*);
    void progressStep(QUuid a_viewID, qint32 a_iCurrentProgress, qint32 a_iTotalProgress,
                      QString a_strLabel);
    void progressEnd(QUuid a_viewID, qint32 a_iTotalProgress, QString a_strStatusMsg);
    void setNewItem(QUuid a_viewID, QIcon a_icon, QString a_strToolTip, QStringList a_ListItems,
                    qint32 a_iCategory, qint32 a_iOperation);
    void clearNewItem(QUuid a_viewID, QString a_strItem);
    void clearAllNewItems(QUuid a_viewID);
    void viewActivated(QUuid a_viewID, qint32 a_iStatus);
    void viewIconUpdated(QUuid a_viewId, QString a_strLabel, QString a_strTooltip,
                         QIcon a_iconImage, QMap<qint32, QMovie*> a_mapAnimation);
    void CurrentPhoneChanged(CPhoneDevice* ap_phone);
    void RequestService_SaveSenderToContacts(qint32 a_iService, QStringList a_listTargets);
    void RequestService_SaveBusinessCardToContacts(qint32 a_iService, QStringList a_listTargets);
    void SetSMSToRead(phone::CA_ITEM_ID* pItemId);
    void SetMMSToRead(phone::CA_ITEM_ID* pItemId);
    void activateMessageDialogs();

public slots:
    // Phone connection.
    void onPhoneSelected(QString a_strNewPhoneID, QString a_strOldPhoneID, qint32 a_iReason);

    // Services.
    void onExecuteService(qint32 ServiceId, QStringList targets);
    void onServiceClosing(qint32) {}
    void onServiceEnabled(qint32, bool) {}
    void ServiceStatusChanged(qint32 a_iService);

    // Attachments, e-mail and contacts.
    void SaveAttachments(QList<AAttachmentFile*> a_listAttachments, QWidget* a_parent);
    void SaveAttachment(AAttachmentFile* ap_attachment, QWidget* a_parent);
    void SaveBusinessCardToContacts(QList<AAttachmentFile*> a_listAttachments);
    void SaveSenderToContacts(AMessage* ap_msg);
    void SendMessageToContact(QStringList ar_listTargets);
    void SendContactAsMMS(QStringList ar_listSources);
    void SendMediaAsMMS(QStringList ar_listSources);

    // Loading and notifications.
    void MessageDeletionFailed(QString a_strError);
    void FolderLoadingFinished();
    /// Opens the listeners of the current phone, without the refresh that a change naming no item
    /// asks for: `RegisterForNotifications` adds that.
    void FollowPhoneChanges();
    void RegisterForNotifications();
    void UnregisterFromNotifications();
    void IgnoreNotifications(bool bIgnore);

    // Progress relayed to the frame.
    void onProgressBegin(qint32 a_iTotalProgress, QString a_strLabel);
    void onProgressStep(qint32 a_iCurrentProgress, qint32 a_iTotalProgress, QString a_strLabel);
    void onProgressEnd(QString a_strStatusMsg, qint32 a_iTotalProgress);
    void onProgressCancel(QUuid uid);

    // The folder pane and the list.
    void onStillFocus();
    void FolderSelectionChanged(CMessageFolder* ap_folder);
    void MessageSelectionChanged(QList<AMessage*> a_listMessages);
    void MessageSelectionChanged();
    void MessageDoubleClicked(AMessage* ap_msg);
    void onExpandInboxGroups();
    void MessageContextMenuRequested(QPoint a_point, AMessage* ap_msg);

    // Opening, answering and deleting.
    void OpenMessage(CPhoneDevice* ap_phone, AMessage* ap_msg,
                     QList<QString>* a_arrayInsertedAttachmentPaths = nullptr);
    void MessageDialogClosed(AMessageDialog* ap_dialog);
    void ReplyToMessage(CPhoneDevice* ap_phone, AMessage* ap_msg);
    void ForwardMessage(CPhoneDevice* ap_phone, AMessage* ap_msg);
    void Print(QWidget* ap_parent, AMessage* ap_message);
    int ShowDeleteConfirmation(int a_iCount);

    // Files, clipboard and moving.
    void ImportMessages(CMessageFolder* ap_folder, QList<QString> a_listFilePaths);
    bool CreateMessagesFromFiles(CMessageFolder* ap_folder, QList<QString> a_listFilePaths);
    void MoveMessagesFromInternalClipboard(CMessageFolder* ap_newMessageFolder);
    void CopyMessagesFromInternalClipboard(CMessageFolder*) {}
    void DeleteTempClipboardFiles() {}
    void CopyMessage();
    void SetInternalClipboardData(QList<AMessage*> ar_listMsg);
    void ClipboardDataChanged();

    // Settings.
    void MMSModeChanged(const CMessagesSettingsData* ap_data);

    // Search.
    void onSearchClear();
    void onSearch(QString a_strText);

    // The commands.
    void ActivateAction_Help();
    void ActivateAction_HelpTopics();
    void ActivateAction_New();
    void ActivateAction_Import();
    void ActivateAction_Export();
    void ActivateAction_Email();
    void ActivateAction_Print();
    void ActivateAction_PrintPreview();
    void ActivateAction_Open();
    void ActivateAction_Cut();
    void ActivateAction_Copy();
    void ActivateAction_Paste();
    void ActivateAction_Reply();
    void ActivateAction_Forward();
    void ActivateAction_Refresh();
    void ActivateAction_Delete();
    void ActivateAction_AddSenderToContacts();
    void ActivateAction_AddBusinessCardToContacts();
    void ActivateAction_SaveAttachments();
    void ActivateAction_MMSModeGuided();
    void ActivateAction_MMSModeFree();
    void ActivateAction_MMSModeRestricted();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The commands, in the order in which `CreateActions` builds them.
    enum Command {
        CommandHelp,
        CommandHelpTopics,
        CommandNew,
        CommandImport,
        CommandExport,
        CommandEmail,
        CommandPrint,
        CommandPrintPreview,
        CommandOpen,
        CommandCopy,
        CommandPaste,
        CommandReply,
        CommandForward,
        CommandRefresh,
        CommandDelete,
        CommandAddSender,
        CommandAddBusinessCard,
        CommandSaveAttachments,
        CommandModeGuided,
        CommandModeFree,
        CommandModeRestricted,
        CommandCount
    };

    // tessaly.cpp
    void buildForm();
    void saveListLayout();
    QString listLayoutKey(const CMessageFolder* folder) const;
    void applyDefaultListLayout();
    /// Lists the folder's messages in the layout stored for the folder, else in the default one.
    void showFolder(CMessageFolder* folder);
    void showCaption(const CMessageFolder* folder);
    void updateFirstEditEntries(const CMessageFolder* folder);

    // tessalyinterfaces.cpp
    void loadGraphics();
    void setUpForm();
    void connectModelAndList();
    void ConnectManagerToFolderPane(CMessageManager* manager);
    bool handleDragEnter(QEvent* event);
    bool handleDrop(QEvent* event);
    void cleanTempFolder();
    void deleteOpenDialogs();

    // tessalyphone.cpp
    void onPhoneConnected(const QString& id);
    void onPhoneDisconnected(const QString& id);
    CMessageManager* createMessageManager();
    CMessagesSettingsData* createPhoneSettings(const QString& id);
    void switchToPhone(CPhoneDevice* phone, CMessageManager* manager, CContactManager* contacts,
                       CMessagesSettingsData* settings);
    void updateMmsSupport();

    // actions/tessalyactions.cpp
    void CreateActions();
    CActionContainer* makeContainer(Command command, QAction* action);
    void createHelpActions();
    void createFileActions();
    void createEditActions();
    void createMessageActions();
    void createContactActions();
    void createModeActions();
    void UpdateActions();
    void UpdateSelectionActions();
    void updateNew();
    void updateRefresh();
    void updateOpen();
    void updateEmail();
    void updatePrint();
    void updateImport();
    void updateExport();
    void updateCopy();
    void updatePaste();
    void updateReplyForward();
    void updateDelete();
    void updateAddSender();
    void updateAddBusinessCard();
    void updateSaveAttachments();
    void updateModes();
    void UpdateViewMenuState();
    void UpdateMmsMenuVisibility();
    CActionContainer* container(Command command) const { return mp_actions[command]; }
    QAction* primaryAction(Command command) const;
    void buildEditMenu();

    // actions/tessalydialogs.cpp
    /// The viewer or the editor, as the message needs; null when none can show it.
    AMessageDialog* createDialogFor(AMessage* message, QList<QString>* insertedPaths);
    /// A viewer for a message that no folder of the list holds, brought to the front by the next
    /// `activateMessageDialogs`.
    AMessageDialog* createFileViewer(bool fromFile = true);
    /// Marks the message as held when the dialog is a viewer.
    static void pinForViewer(const AMessageDialog* dialog, AMessage* message);
    void connectDialogExtras(AMessageDialog* dialog);

    // actions/tessalymessages.cpp
    bool opensInEditor(AMessage* message) const;
    void connectDialog(AMessageDialog* dialog);
    void markRead(AMessage* message);
    void OpenMessageFile(const QString& path);
    /// Names a message file that did not open and what is wrong with it.
    void reportUnopenedFile(const QString& path, int loadResult);
    void OpenMessageByUid(const QString& identifier, const QString& serial);
    static bool GetMessageUID(const QString& text, QByteArray& uid);
    AMessage* loadMessage(const QByteArray& uid, const QString& serial);
    void OpenPendingMessages(const QString& serial);
    void setCreationMode(int mode);
    QString applicationName() const;
    QString boxTitle(const char* pattern) const;

    // actions/tessalyfiles.cpp
    /// The files of `paths` whose every message the phone took.
    QStringList importMessages(CMessageFolder* folder, const QStringList& paths);
    bool importCsvFile(CMessageFolder* folder, CMessageManager* manager, const QString& path);
    /// `CreateMessagesFromFiles`, which also adds to `imported` the files whose message the phone
    /// took.
    bool createMessagesFromFiles(CMessageFolder* folder, const QStringList& paths,
                                 QStringList* imported);
    QString rememberedFolder(const QString& key) const;
    void rememberFolder(const QString& key, const QString& folder);

    // actions/tessalyclipboard.cpp
    /// Deletes the cut messages whose files are among `imported`.
    void deleteCutOriginals(const QStringList& imported);

    bool m_viewActive = false;
    bool m_loading = false;
    std::unique_ptr<CTessalyForm> mp_form;
    CMessagesModel* mp_messagesModel = nullptr;
    QPointer<CMessagesSubnavigation> mp_folderPane;
    QMap<QString, CPhoneDevice*> m_phones;
    QMap<QString, CContactManager*> m_contactManagers;
    QMap<QString, CMessageManager*> m_messageManagers;
    /// The managers whose end `beginEnd` waits for.
    int m_endingManagers = 0;
    platform::Settings m_settings;
    CMessagesSettingsData* mp_currentSettings = nullptr;
    QMap<QString, CMessagesSettingsData*> m_settingsObjects;
    QList<AMessageDialog*> m_openDialogs;
    /// Viewers of message files, which no manager holds; they delete themselves when closed.
    QList<QPointer<AMessageDialog>> m_fileViewers;
    CPhoneDevice* mp_currentPhone = nullptr;
    CMessageManager* mp_currentManager = nullptr;
    CMessageFolder* mp_currentFolder = nullptr;
    QList<AMessage*> m_selectedMessages;
    CActionContainer* mp_actions[CommandCount] = {};
    bool m_servicesEnabled = true;
    bool m_menusBuilt = false;
    QMenu* mp_menuFile = nullptr;
    QMenu* mp_menuEdit = nullptr;
    QMenu* mp_menuView = nullptr;
    QMenu* mp_menuTools = nullptr;
    QMenu* mp_menuMmsMode = nullptr;
    QActionGroup* mp_modeGroup = nullptr;
    QMenu* mp_menuHelp = nullptr;
    QPluginLoader* mp_pluginGraphics = nullptr;
    // The internal clipboard: the messages of the last cut, copy or drag, by guarded pointer, so
    // that a refresh or a delete in between leaves no dangling entry.
    bool m_cut = false;
    bool m_ownClipboardChange = false;
    bool m_clipboardHoldsMessages = false;
    QList<QPointer<AMessage>> m_internalClipboard;
    /// The message that each file of the last copy was written from.
    QMap<QString, QPointer<AMessage>> m_clipboardFiles;
    CContext* mp_context = nullptr;
    /// Passes the load's progress on to the frame.
    CProgressRelay* mp_progressRelay = nullptr;
    CHarvaneAPI_Notifications m_smsListener;
    CHarvaneAPI_Notifications m_mmsListener;
    bool m_mmsSupported = true;
    bool m_defaultPrinter = false;
    int m_refreshFolderId = -1;
    QMap<QString, QStringList> m_pendingOpen;
    bool m_messagingSupported = false;
    QPointer<QAction> mp_editEntryFirst;
    QPointer<QAction> mp_editEntrySecond;
};
