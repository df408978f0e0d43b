#pragma once

#include "phone/api/content.h"
#include "rostik/model/list/contactlisthost.h"
#include "rostik/plugin/contactruns.h"
#include "rostik/plugin/rostikform.h"
#include "viewapi/dragdrophandler.h"
#include "viewapi/interviewservice.h"
#include "viewapi/plugablecontrol.h"
#include "viewapi/plugininitialize.h"
#include "viewapi/preferences.h"
#include "viewapi/querymenu.h"
#include "viewapi/sharefeature.h"
#include "viewapi/viewactivate.h"
#include "viewapi/viewicon.h"

#include <QItemSelection>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

class CCaApi;
class CCommonBusyProgressDialog;
class CContactEditor;
class CContactItem;
class CContactsModel;
class CContactsSubnavigation;
class CFilterModel;
class CUid;
class QActionGroup;
class QClipboard;
class QMenu;
class QMimeData;
class QPluginLoader;
class QTextDocument;

/// The contact view of Palisade: the selected phone's contacts as a list and as tiles, with
/// groups, search, editors, import and export, printing, calls and messages.
class CRostik : public QWidget,
                public IPluginInitialize,
                public IViewIcon,
                public IViewActivate,
                public IInterViewService,
                public IShareFeature,
                public IQueryMenu,
                public IPreferences,
                public IDragDropHandler,
                public IPlugableControl,
                public CContactListHost
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.IPluginInitialize/1.0")
    Q_INTERFACES(IPluginInitialize IViewIcon IViewActivate IInterViewService IShareFeature
                     IQueryMenu IPreferences IDragDropHandler IPlugableControl)

public:
    CRostik();
    ~CRostik() override;

    // IPluginInitialize
    void initialize(QCoreApplication* app, QWidget* container,
                    IFileAssociation* associations) override;
    QWidget* getPluginWidget() override { return this; }
    qint32 getPluginCategory(QString& name) override;
    QUuid getPluginId() override { return m_pluginId; }
    QList<QUuid> getPrimaryObjectTypes() override;
    void setBrowserControl(IBrowserControl* browser) override;
    void setLanguage(QString language) override;
    bool okToExit() override;
    bool beginEnd() override;
    void uninitialize() override;
    void installPlugin(QString applicationFolder, IFileAssociation* associations) override;
    void uninstallPlugin(IFileAssociation* associations) override;
    int initializationComplete() override { return 0; }

    // IViewIcon
    QString labelText() override;
    QString toolTipText() override;
    QIcon viewIcon() override;
    QMap<qint32, QMovie*> animatedIcons() override { return {}; }

    // IViewActivate
    void activateView(qint32 state, QStringList items, qint32 opCode) override;

    // IInterViewService
    QList<QUuid> getOfferedServiceTypes() override;
    QList<QUuid> getSupportedServiceTypes() override;
    QList<qint32> getServiceCodes(QUuid type) override;
    QString getServiceDescription(qint32 code) override;
    QString getExtendedDescription(qint32 code) override;
    QString getWhatsThisDescription(qint32 code) override;
    QIcon getServiceIcon(qint32 /*code*/) override { return {}; }
    bool connectService(qint32 code, QUuid type, QString name, QString toolTip, QString statusTip,
                        QIcon icon, QObject* provider) override;
    void enableServices(qint32 enable) override;

    // IShareFeature
    QList<QUuid> availableFeatures() override;
    QList<QUuid> acceptableFeatures() override { return {}; }
    IFeatureObject* shareFeature(QUuid feature) override;
    int borrowFeature(IFeatureObject* feature) override;

    // IQueryMenu
    QList<QMenu*> getMenus() override;
    QList<QAction*> getCreateNewItems() override;

    // IPreferences
    qint32 getPropertySheet(int /*index*/) override { return 0; }
    int getSheetCount() override { return 0; }

    // IDragDropHandler
    QObject* getDropHandler() override;

    // IPlugableControl
    int controlCount() override { return 1; }
    QWidget* getControl(int index, qint32* category) override;

    // CContactListHost
    /// Whether the view takes this clipboard or drag data.
    bool canAcceptMimeData(const QMimeData& data) override;
    bool pictureWriteSupported() const override;
    /// Sets the picture of the contact at `index` and writes it to the phone.
    bool setContactPicture(const QModelIndex& index, const QPixmap& picture) override;
    /// The editor behind the edit-business-card feature: the edited card as vCard, or nothing
    /// when it was not saved.
    QByteArray editBusinessCard(QWidget* parent, const CContactItem* card);
    bool phoneSupportsContacts(const QString& serial) const;

signals:
    void viewActivated(QUuid viewID, qint32 status);
    void viewSelected(QUuid viewID, QStringList targetItems, qint32 opCode);
    void progressBegin(QUuid a_viewID, qint32 a_iTotalProgress, QString a_strLabel,
                       QAction* action);
    void progressStep(QUuid a_viewID, qint32 a_iCurrentProgress, qint32 a_iTotalProgress,
                      QString a_strLabel);
    void progressEnd(QUuid a_viewID, qint32 a_iTotalProgress, QString a_strStatusMsg);
    void setNewItem(QUuid viewID, QIcon icon, QString toolTip, QStringList items, qint32 category,
                    qint32 operation);
    void clearNewItem(QUuid viewID, QString item);
    void clearAllNewItems(QUuid viewID);
    void serviceClosing(qint32 serviceId);
    void serviceEnabled(qint32 serviceId, bool enabled);
    void featureClosing(QUuid feature);
    void featureEnabled(QUuid feature, bool enabled);
    void showPreferences(QUuid viewID, qint32 pageID);
    void viewIconUpdated(QUuid viewId, QString label, QString tooltip, QIcon image,
                         QMap<qint32, QMovie*> animation);
    void RequestService_SendMessageToContact(qint32 a_iService, QStringList a_listTargets);
    void RequestService_SendContactAsMMS(qint32 a_iService, QStringList a_listTargets);
    void phoneSelected(QString strImei);
    void phoneConnected(QString strImei);
    void phoneDisconnected(QString strImei);
    void activateDialogs();

public slots:
    void onPhoneSelected(QString newPhoneID, QString oldPhoneID, qint32 reason);
    void onViewSelected(QUuid viewID, QStringList targetItems, qint32 opCode);
    void onExecuteService(qint32 ServiceId, QStringList targets);
    void onServiceClosing(qint32 serviceId);
    void onServiceEnabled(qint32 serviceId, bool enabled);
    void onProgressCancel(QUuid uid);
    void onPhoneConnected();
    void onPhoneDisconnected(QString strImei);
    void onSelectionChanged(const QItemSelection& ar_selected, const QItemSelection& ar_deselected);
    void onButtonHelp();
    void onButtonDelete();
    void onButtonNew();
    void onButtonEdit();
    void onDoubleClicked(const QModelIndex& index);
    void onSendMessage();
    void onSendEmail();
    void onSendAsMMS();
    void onSendInEmail();
    void onImportContact();
    void onExportContact();
    void onCopy();
    void onPaste();
    void onClipboardDataChanged();
    void onRefresh();
    void onPrint();
    void onPrintPreview();
    void onFirstNameFirst();
    void onLastNameFirst();
    void onContextMenu(const QPoint& pos, const QModelIndex& curIndex);
    void SaveMobileNumberToContacts(QStringList a_listTargets);
    void SaveBusinessCardToContacts(QStringList a_listTargets);
    void onContactUpdated(CUid& id);
    void onContactDeleted(CUid& id);
    void onContactEditorClosed(CContactEditor* editorInstance);
    void ImportContacts(const QList<QString>& paths);
    void onSearchClear();
    void onSearch(const QString& strText);
    void onProgressBegin(qint32 a_iTotalProgress, QString a_strLabel);
    void onProgressStep(qint32 a_iCurrentProgress);
    void onProgressEnd(QString a_strStatusMsg);
    void onAddToTempFiles(QString strTempFile);
    void EnableRefresh(bool bEnabled);
    void EnableRefresh() { EnableRefresh(true); }
    void EnableCreateNewContact(bool bEnabled);
    void EnableCreateNewContact() { EnableCreateNewContact(true); }
    void SetTitleText(QString strText);
    void onAddToGroup(QAction* action);
    void onRemoveFromGroup();
    void onSendMessageToAll();
    void onSendEmailToAll();
    void onStartCall();
    void onStartCall(QAction* action);
    bool startCall(QString number);
    void onDetailsView();
    void onTilesView();
    void onDeleteFinished(int iSucceeded, quint32 dwStatus);
    void onImportFinished(int iImported, quint32 dwStatus);

protected:
    bool event(QEvent* e) override;

private:
    // Initialisation, in rostik.cpp.
    void loadGraphics();
    void applyThemeRoles();
    void connectForm();
    void initializeFamilies();
    void createModels();
    bool hasDefaultPrinter() const;

    // Layout and menus, in rostiklayout.cpp.
    void setupButtons();
    void createActions();
    QAction* createAction(const QString& text, void (CRostik::*slot)(), bool enabled);
    void updateActionStates();
    void updateSendActions(const QModelIndexList& selected);
    void enableViewMenu(bool enabled);
    void updatePasteAction();
    int selectedContactCount() const;
    bool groupShown() const;

    // Phone state, in rostikphone.cpp.
    void readPhoneCapabilities();
    void updateButtonTooltips(bool connected);
    void deleteTempFiles();

    // Editors, calls and groups, in rostikeditors.cpp.
    void openContactEditor(CContactItem* contact, const QString& number, bool fromBusinessCard);
    CContactEditor* createEditor(QWidget* parent);
    void selectContactRow(const CUid& id);

    // Actions, in rostikactions.cpp.
    QList<CContactItem*> selectedContacts(bool askIfMany);
    bool askQuestion(const QString& text);
    void startDeletes(const QList<CContactItem*>& contacts);
    void deleteNextContact();
    void commitDeletes();
    QTextDocument* buildContactsTable();
    void printDocument(QTextDocument* document, bool landscape);
    void previewDocument(QTextDocument* document, bool landscape);
    /// The one selected contact in full, upright, or a table of several, lying.
    void showSelectionPrintout(void (CRostik::*show)(QTextDocument*, bool));
    void saveNameOrder(bool firstNameFirst);
    bool loadNameOrder();
    void saveSelectedView(int view);
    bool loadSelectedView();

    // Import and export, in rostikimport.cpp.
    QStringList askImportFiles();
    QString askExportFile(const QString& defaultName, bool oneContact);
    void importContactFiles(const QStringList& paths);
    void importNextStep();
    void openNextImportFile();
    /// Reads one record of the file being imported; false once the file is done.
    bool importNextRecord();
    bool importWholeVCardFile(const QString& path);
    bool importNextCard();
    bool importNextCsvRow();
    bool importNextTextRecord();
    void closeImportFile();
    void endImportReading();
    bool importVCard(CContactItem& contact);
    void advanceFileProgress(int percent);
    void showImportError(quint32 status);
    void showExportResult(int count);
    /// Takes the contacts.
    void exportContacts(const QList<CContactItem*>& contacts, const QString& path);
    void exportNextContact();
    bool exportContact(CContactItem& contact, bool first);
    void endExport();
    /// A delete, import or export under way stops where it stands, reporting nothing.
    void dropSteppedRuns();
    /// When the editor that kept the window open is saving, its close closes the window.
    void closeTheWindowAfterTheSave(CContactEditor* editor);

    // Messages, in rostikmessages.cpp.
    void sendMessageToContacts(QList<CContactItem*> contacts, bool askAboutMissing);
    void sendEmailToContacts(QList<CContactItem*> contacts, bool askAboutMissing);
    void sendContactsAsMms();
    void clearContextActions();
    /// The context menu of selected contacts.
    void fillSelectionMenu(QMenu& menu, QAction* newContact);
    /// Adds "Add to group" with the phone's groups when no group is shown; when one is, returns
    /// "Remove from group", which goes near the menu's end.
    QAction* addGroupItems(QMenu& menu);
    /// "Call", with a choice of numbers, when one contact is selected.
    void addCallItems(QMenu& menu);
    void addSendItems(QMenu& menu);

    bool m_contactsSupported = false;
    bool m_printerAvailable = false;
    bool m_viewActive = false;
    CRostikForm ui;
    QUuid m_pluginId;
    IBrowserControl* mp_browserControl = nullptr;
    QPointer<QPluginLoader> mp_pluginGraphics;
    QList<QMenu*> m_menus;
    QPointer<CContactsModel> mp_contactsModel;
    CFilterModel* mp_filterModel = nullptr;
    QString m_phoneId;
    QString m_phoneName;
    bool m_groupsSupported = false;
    bool m_callAvailable = false;
    /// The frame may delete the pane, and asks for one more than once.
    QPointer<CContactsSubnavigation> mp_subnavigation;
    QList<CContactEditor*> m_editors;
    /// The editor whose successful save goes on with the window's close.
    QPointer<CContactEditor> mp_closeAfterSave;
    QStringList m_tempFiles;
    QAction* mp_actNewContact = nullptr;
    QAction* mp_actNewGroup = nullptr;
    QList<QAction*> m_groupActions;
    QList<QAction*> m_callActions;

    QAction* mp_actEdit = nullptr;
    QAction* mp_actImport = nullptr;
    QAction* mp_actExport = nullptr;
    QAction* mp_actNewMessage = nullptr;
    QAction* mp_actNewEmail = nullptr;
    QAction* mp_actBusinessCard = nullptr;
    QAction* mp_actContactInEmail = nullptr;
    QAction* mp_actPrint = nullptr;
    QAction* mp_actPrintPreview = nullptr;
    QAction* mp_actCopy = nullptr;
    QAction* mp_actPaste = nullptr;
    QAction* mp_actRefresh = nullptr;
    QAction* mp_actDelete = nullptr;
    QAction* mp_actDetails = nullptr;
    QAction* mp_actTiles = nullptr;
    QActionGroup* mp_viewModeGroup = nullptr;
    QAction* mp_actFirstNameFirst = nullptr;
    QAction* mp_actLastNameFirst = nullptr;
    QActionGroup* mp_nameOrderGroup = nullptr;
    QAction* mp_actHelpTopics = nullptr;

    bool m_phoneReady = false;
    bool m_contactsLoaded = false;
    bool m_actionsCreated = false;
    bool m_saveNumberEnabled = true;
    bool m_saveCardEnabled = true;
    bool m_sendMessageAvailable = false;
    bool m_sendAsMmsAvailable = false;
    QClipboard* mp_clipboard = nullptr;
    bool m_ownClipboardData = false;
    unsigned m_listSettingsParts = 31;

    // The running delete, import or export.
    std::unique_ptr<ContactDeleteRun> mp_deleteRun;
    std::unique_ptr<ContactImportRun> mp_importRun;
    std::unique_ptr<ContactExportRun> mp_exportRun;
    bool m_copyPending = false;
    bool m_cancelRequested = false;
    CCaApi* mp_caApi = nullptr;
    phone::CAOperationHandle m_operation = nullptr;
    int m_itemCount = 0;
    std::unique_ptr<CCommonBusyProgressDialog> mp_busyDialog;
    int m_fileProgressStart = 0;
    int m_fileProgressEnd = 0;
    qint32 m_progressTotal = 0;
    QString m_progressLabel;

    /// The feature objects handed to other views, which nobody else deletes.
    std::vector<std::unique_ptr<IFeatureObject>> m_features;
};
