#pragma once

#include "almery/model/calendaritem.h"
#include "almery/model/graphicviews.h"
#include "almery/shell/almeryform.h"
#include "phone/apiscope.h"
#include "viewapi/dragdrophandler.h"
#include "viewapi/plugablecontrol.h"
#include "viewapi/plugininitialize.h"
#include "viewapi/preferences.h"
#include "viewapi/querymenu.h"
#include "viewapi/viewactivate.h"
#include "viewapi/viewicon.h"

#include <QDateTime>
#include <QItemSelection>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class CAOExportEvents;
class CAODeleteEvents;
class CAOImportEvents;
class CAOReadEvents;
class CAOWriteEvent;
class CAlmeryClient;
class CAsyncManager;
class CCalendarListView;
class CCalendarModel;
class CCalendarSubnavigationPane;
class CCommonBusyProgressDialog;
class CEntryEditor;
class CFilterModel;
class QActionGroup;
class QClipboard;
class QDomDocument;
class QMenu;
class QPluginLoader;

namespace phone {
class DeviceWatch;
}

using DWORD = std::uint32_t;

/// The calendar view of the workspace: the phone's entries in a list and in month, week and day
/// views, with an editor, import and export and the clipboard. It is both the plug-in object and
/// the widget that the frame shows.
class CAlmery : public QWidget,
                public IPluginInitialize,
                public IViewIcon,
                public IViewActivate,
                public IQueryMenu,
                public IPreferences,
                public IDragDropHandler,
                public IPlugableControl
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.IPluginInitialize/1.0")
    Q_INTERFACES(IPluginInitialize IViewIcon IViewActivate IQueryMenu IPreferences IDragDropHandler
                     IPlugableControl)

public:
    /// The persisted last view counts from 1.
    enum LastView { LastList = 1, LastMonth = 2, LastWeek = 3, LastDay = 4 };

    CAlmery();
    ~CAlmery() override;

    // IPluginInitialize
    void initialize(QCoreApplication* app, QWidget* container,
                    IFileAssociation* associations) override;
    QWidget* getPluginWidget() override { return this; }
    qint32 getPluginCategory(QString& name) override;
    QUuid getPluginId() override;
    QList<QUuid> getPrimaryObjectTypes() override;
    void setBrowserControl(IBrowserControl* browser) override;
    void setLanguage(QString) override {}
    bool okToExit() override;
    /// The operations still running end, and start no more; `ended` follows once they have.
    bool beginEnd() override;
    void uninitialize() override;
    void installPlugin(QString, IFileAssociation*) override {}
    void uninstallPlugin(IFileAssociation*) override {}
    int initializationComplete() override;

    // IViewIcon
    QString labelText() override;
    QString toolTipText() override;
    QIcon viewIcon() override;
    QMap<qint32, QMovie*> animatedIcons() override { return {}; }

    // IViewActivate
    void activateView(qint32 state, QStringList targetItems, qint32 opCode) override;

    // IQueryMenu
    QList<QMenu*> getMenus() override;
    QList<QAction*> getCreateNewItems() override;

    // IPreferences
    qint32 getPropertySheet(int) override { return 0; }
    int getSheetCount() override { return 0; }

    // IDragDropHandler
    QObject* getDropHandler() override;

    // IPlugableControl
    int controlCount() override { return 1; }
    QWidget* getControl(int index, qint32* id) override;

    /// A menu of the entry types that a new entry can have; each action's data is the type
    /// followed by `baseData`. The caller, or `parent`, owns it.
    QMenu* createNewItemMenu(QWidget* parent, const QString& title, const QVariant& baseData,
                             bool withMeeting);
    /// Whether the clipboard holds data that may be pasted into the phone `phoneId`.
    static bool canPasteFromClipboard(QClipboard* clipboard, const QString& phoneId);

signals:
    /// The end that `beginEnd` began has come.
    void ended();
    void viewActivated(QUuid viewID, qint32 status);
    void viewSelected(QUuid viewID, QStringList targetItems, qint32 opCode);
    void progressBegin(QUuid a_viewID, qint32 a_iTotalProgress, QString a_strLabel, QAction*);
    void progressStep(QUuid a_viewID, qint32 a_iCurrentProgress, qint32 a_iTotalProgress,
                      QString a_strLabel);
    void progressEnd(QUuid a_viewID, qint32 a_iTotalProgress, QString a_strStatusMsg);
    void setNewItem(QUuid viewID, QIcon icon, QString toolTip, QStringList items, qint32 category,
                    qint32 operation);
    void clearNewItem(QUuid viewID, QString item);
    void clearAllNewItems(QUuid viewID);
    void showPreferences(QUuid viewID, qint32 pageID);
    void viewIconUpdated(QUuid viewId, QString label, QString tooltip, QIcon image,
                         QMap<qint32, QMovie*> animation);
    void phoneSelected(QString strImei);
    void phoneConnected(QString strImei);
    void phoneDisconnected(QString strImei);

public slots:
    void onEventUpdatedFromView(CCalendarItem item);
    void onPhoneSelected(QString newPhoneID, QString oldPhoneID, qint32 reason);
    void onViewSelected(QUuid viewID, QStringList targetItems, qint32 opCode);
    void onProgressCancel(QUuid uid);
    void onProgressFromOperation(int op_id, int progress);
    void onActionNew(QAction* act);
    void onNewEditor(DWORD type, QDateTime startDT, QDateTime endDT);
    void onNewEditor(DWORD type, QDateTime startDT);
    void onNewEditor(DWORD type);
    void onNewEditor();
    void onNewEventRequested(QDateTime dt);
    void handleConnectionLost();
    void doActivateView(QDateTime dt, GraphicViews view);
    void handleViewText(QString txt);
    void doParsePhoneCapability(QDomDocument* doc);
    void doUpdateCreateMenu(QMenu* menux, QList<int> supported_items);

private slots:
    void onSearch(QString strSearch);
    void onContextMenu(QPoint a_ptMenuPos, QModelIndex a_index);
    void onContextMenu(QPoint a_ptMenuPos, bool itemRequested, QDateTime startDT, QDateTime endDT);
    void onPhoneContentUpdate(bool bSuccess, QString strXMLContent);
    void onClipboardDataChanged();
    void onTemporaryFileCreated(QString strFilePath);
    void onClearTempFile();
    void onImportFiles(const QList<QString>* pImportList);
    void onReadEnded(bool bSilent, DWORD dwStatus);
    void onNewEventCreated(void* pEntryEditor);
    void onNewEventCancelled(void* pEntryEditor);
    void onEventsDeleted();
    void onEventWritten(DWORD status, int nrItems, const QList<CCalendarItem>& failed, bool bEdit);
    void onImportedEventsWritten(DWORD status, int nrItems, const QList<CCalendarItem>& failed,
                                 bool bEdit);
    void onEventsImported(bool bSuccess, const QList<CCalendarItem>& entries,
                          const QList<QString>& failed);
    void onEventsExported(bool bSuccess);
    void onItemActivated(QModelIndex ar_index);
    void onGraphicItemActivated(CCalendarItem item);
    void onListViewSelectionChanged(QItemSelection, QItemSelection);
    void onGraficSelectionChanged();
    void onListView();
    void onMonthView();
    void onWeekView();
    void onDayView();
    void onSearchClear();
    void onButtonHelp();
    void onButtonRefresh();
    void onButtonNew();
    void onButtonEdit();
    void onButtonDelete();
    void onImport();
    void onExportSelected();
    void onExportAll();
    void onPrint() {}
    void onPrintPreview() {}
    void onCopy();
    void onPaste();
    void onFirstDayOfWeek(QAction* pTriggered);
    void onFirstWeekOfTheYear(QAction* pTriggered);
    void onNavigation(QAction*);
    void onViewThisDay();
    void onNewEvent(QDateTime start, QDateTime end);

private:
    // almeryinit.cpp
    void loadImageLibrary();
    void applyFormTexts();
    void connectFormButtons();
    void setButtonIcons();
    void startConnectivity();
    /// Lets each open editor save while its own phone is plugged in, selected or not.
    void watchEditorsPhones();
    void createModelAndViews();
    void readSettings();

    // almerymenus.cpp
    QList<QMenu*> createMenus();
    void extendEditMenu(QMenu* edit);
    void extendViewMenu(QMenu* view);
    QMenu* createNavigationMenu(QMenu* parent);
    QMenu* createFirstDayMenu(QMenu* parent, int firstDay);
    QMenu* createFirstWeekMenu(QMenu* parent, int firstWeek);

    // almeryphone.cpp
    void newPhoneConnected(const QString& phoneId);
    void dropPhone(const QString& oldPhoneId);
    /// Tells the open editors of that phone whether it is plugged in.
    void setEditorsPhoneConnected(const QString& phoneId, bool connected);
    void readCalendarEntries(bool silent, bool withCapability);
    void connectRead(CAOReadEvents* read);
    bool isCurrentRead(int operationId) const;
    void forgetRead();
    /// Cancels the current read, whose reports still on their way are then dropped.
    void dropCurrentRead();
    void openEditors(QList<CCalendarItem>& entries);
    CEntryEditor* findEditorOf(const CCalendarItem& entry) const;
    /// The box that refuses one more editor, under the title of the command that asked.
    void warnTooManyEditors(const QString& title);
    void bringEditorsToFront() const;
    void deleteAllEditors();
    void deleteClosingEditors();
    void endSaveBusyDialog();
    void restoreAfterViewWrite();

    // almerycommands.cpp
    void startWrite(const QList<CCalendarItem>& entries, const QString& imei, bool watchProgress);
    bool confirmDeletion(const QList<CCalendarItem>& selection);
    void startDelete(QList<CCalendarItem>* entries);
    QString writeFailureText(DWORD status, bool edit) const;
    void showWriteFailure(DWORD status, bool edit);
    int deleteDependency() const;
    void placeEditor(CEntryEditor* editor) const;
    void connectEditor(CEntryEditor* editor);

    // almeryfiles.cpp
    void onExport(QList<CCalendarItem>* items);
    bool needsExportRange(const QList<CCalendarItem>& items) const;
    void showExportFailure();
    void showImportedResult(DWORD status, int nrItems, const QList<CCalendarItem>& failed);

    // almeryviews.cpp
    void switchView(int page, LastView last, QPushButton* toggle);
    void setToggleImages(QPushButton* selected);
    CAlmeryClient* clientOfLastView() const;
    void moveDateOfPane(const QDate& date);
    bool graphicViewsAvailable() const;

    // almeryclipboard.cpp
    void doContextMenu(QPoint pos, bool itemRequested, QDateTime startDT, QDateTime endDT);
    void addEntryActions(bool itemRequested);
    void addFreeSpaceActions(const QDateTime& startDT, const QDateTime& endDT);
    bool selectionIsBeingEdited(const QList<CCalendarItem>& selection) const;

    // almerystate.cpp
    QModelIndexList getSelectedIndexes() const;
    QList<CCalendarItem>* getSelectedItems() const;
    bool hasSelectedItems() const;
    void refreshView();
    void updateButtons();
    void refreshMenus();
    void refreshEditMenu(QMenu* edit, bool hasSelection);
    void showReadFailure();

    // almerylist.cpp
    void setListViewModel();
    /// Puts a read's entries into the model and keeps the list's selection.
    void takeReadEntries(const QList<CCalendarItem>& entries);
    QSet<int> selectedItemNumbers() const;
    void selectItemNumbers(const QSet<int>& numbers);

    void openLog();
    void saveSettings();

    Ui_Almery ui;
    std::unique_ptr<QDomDocument> mp_phoneCapability;
    QList<int> m_supportedTypes;
    QPluginLoader* mp_resourceLoader = nullptr;
    QPointer<CCalendarSubnavigationPane> mp_pane;
    IBrowserControl* mp_browser = nullptr;
    CCalendarModel* mp_model = nullptr;
    CAlmeryClient* mp_monthView = nullptr;
    CAlmeryClient* mp_weekView = nullptr;
    CAlmeryClient* mp_dayView = nullptr;
    CFilterModel* mp_filterModel = nullptr;
    QPointer<CCalendarListView> mp_listView;
    QList<QMenu*> m_menus;
    QMenu* mp_contextMenu = nullptr;
    QPointer<QMenu> mp_newItemMenu;
    QList<QAction*> m_newItemActions;
    QList<CEntryEditor*> m_editors;
    CCommonBusyProgressDialog* mp_busyDialog = nullptr;
    CAsyncManager* mp_manager = nullptr;
    QPointer<CAOReadEvents> mp_readOperation;
    /// Of the read above, kept once the manager has deleted it, until its last reports are served.
    int m_readOperationId = 0;
    CAOWriteEvent* mp_writeOperation = nullptr;
    CAODeleteEvents* mp_deleteOperation = nullptr;
    CAOImportEvents* mp_importOperation = nullptr;
    CAOExportEvents* mp_exportOperation = nullptr;
    int m_lastActiveView = LastMonth;
    QClipboard* mp_clipboard = nullptr;
    QString m_temporaryFile;
    bool m_clipboardHoldsEntries = false;
    bool m_viewActive = false;
    bool m_readRequested = false;
    bool m_viewWriteRunning = false;
    /// Set while the object is destroyed: the results that its operations still deliver meanwhile
    /// are dropped, so that no box or new read starts then.
    bool m_destroying = false;
    /// The window has closed: no read starts any more.
    bool m_ending = false;
    /// Whether the month, week and day views could be built.
    bool m_graphicViewsBuilt = false;
    unsigned m_listSettingsParts = 0;
    QString m_phoneId;
    QMenu* mp_newButtonMenu = nullptr;
    QAction* mp_helpTopicsAction = nullptr;
    QActionGroup* mp_firstDayGroup = nullptr;
    QActionGroup* mp_firstWeekGroup = nullptr;
    std::vector<phone::ApiScope> m_connectivity;
    std::unique_ptr<phone::DeviceWatch> mp_deviceWatch;
};
