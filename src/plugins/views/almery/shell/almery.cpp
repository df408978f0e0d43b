/*
 * Carries the calendar plug-in through its life in the frame: it opens the log, answers the
 * frame's questions about identity and icon, restores the last view, builds the navigation pane
 * and shuts down. Shutdown is split up: okToExit asks the user and cancels, beginEnd lets running
 * operations finish, uninitialize saves the settings and removes the list, and the destructor
 * frees the rest. The operation manager and the current read are shared by these steps, so each
 * must cope with what another has already dropped.
 */
#include "almery/shell/almery.h"

#include "almery/editor/entryeditor.h"
#include "almery/model/calendarlog.h"
#include "almery/model/calendarmodel.h"
#include "almery/model/operations/aodeleteevents.h"
#include "almery/model/operations/aoexportevents.h"
#include "almery/model/operations/aoimportevents.h"
#include "almery/model/operations/aoreadevents.h"
#include "almery/model/operations/aowriteevent.h"
#include "almery/navigation/calendarsubnavigationpane.h"
#include "almery/shell/calendarlistview.h"
#include "almery/texts/fixedtexts.h"
#include "almery/widgets/almeryclient.h"
#include "corbane/async/asyncmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "phone/devicewatch.h"
#include "platform/folders.h"
#include "viewapi/constants.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDomDocument>
#include <QMenu>
#include <QMimeData>
#include <QPluginLoader>
#include <QStackedWidget>

namespace {

constexpr qint32 kCategory = 0x01000001;
constexpr qint32 kPaneControlId = 0x01020001;
constexpr char kPrimaryObjectType[] = "{13F382AD-0F5E-438d-AE14-00FE2565D6BF}";
constexpr char kLogName[] = "AlmeryLog.txt";
constexpr char kViewImage[] = ":/{E22AFCEC-F907-493e-8A8A-737F32ECC07D}/Resources/Calendar.png";

} // namespace

CAlmery::CAlmery()
{
    // DWORD is an alias; registering its name lets Qt find the type when a queued or string-based
    // connection refers to it.
    qRegisterMetaType<DWORD>("DWORD");
    openLog();
}

CAlmery::~CAlmery()
{
    // Must precede the deletions below, which can still bring results into this object's slots.
    m_destroying = true;
    mp_deviceWatch.reset();
    m_supportedTypes.clear();
    delete mp_newButtonMenu;
    mp_phoneCapability.reset();
    // The member is null before the delete runs, so a slot called meanwhile does not find a
    // half-destroyed manager. The menu and editor lists are emptied first for the same reason.
    delete std::exchange(mp_manager, nullptr);
    qDeleteAll(std::exchange(m_menus, {}));
    m_newItemActions.clear();
    qDeleteAll(std::exchange(m_editors, {}));
    // Only what the calendar put there goes; calendar files that another program copied stay.
    const QMimeData* clipboardData =
        mp_clipboard ? mp_clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    if (m_clipboardHoldsEntries && clipboardData && clipboardData->hasFormat(almery::kPluginId))
        mp_clipboard->clear(QClipboard::Clipboard);
    // A QPointer: if the menu has already gone with its parent, this deletes null, which does
    // nothing.
    delete mp_newItemMenu.data();
    // Ends the scopes in the reverse order of their adding; destroying the vector alone would not
    // guarantee that order.
    while (!m_connectivity.empty())
        m_connectivity.pop_back();
    onClearTempFile();
    almery::closeCalendarLog();
}

void CAlmery::openLog()
{
    almery::openCalendarLog(
        QDir(platform::knownFolder(platform::Folder::Temporary)).filePath(kLogName));
}

qint32 CAlmery::getPluginCategory(QString& /*name*/)
{
    return kCategory;
}

QUuid CAlmery::getPluginId()
{
    return QUuid(almery::kPluginId);
}

QList<QUuid> CAlmery::getPrimaryObjectTypes()
{
    return {QUuid(kPrimaryObjectType)};
}

void CAlmery::setBrowserControl(IBrowserControl* browser)
{
    mp_browser = browser;
    if (mp_listView)
        mp_listView->setHelp(browser, 8001);
}

QString CAlmery::labelText()
{
    return QCoreApplication::translate("Label text", "Calendar", "Label text: Calendar");
}

QString CAlmery::toolTipText()
{
    return QCoreApplication::translate("Tooltip", "Calendar",
                                       "Tooltip/status bar text for the almery");
}

QIcon CAlmery::viewIcon()
{
    return QIcon(kViewImage);
}

// Null before the list exists and again once uninitialize has deleted it.
QObject* CAlmery::getDropHandler()
{
    return mp_listView.data();
}

// Asks about open editors, then a running delete, then a running write; the first answer other
// than Yes keeps the program open. Each Yes takes effect at once, so editors closed by the first
// one stay closed after a later No.
bool CAlmery::okToExit()
{
    const auto ask = [this](CCommonMessageBox::Icon icon, const QString& title,
                            const QString& text) {
        CCommonMessageBox box(icon, title, text, CCommonMessageBox::Yes | CCommonMessageBox::No,
                              this, Qt::Dialog);
        return box.exec() == CCommonMessageBox::Yes;
    };
    if (!m_editors.isEmpty()) {
        if (!ask(CCommonMessageBox::Question,
                 QCoreApplication::translate("Dialog title", "Quit Without Saving",
                                             "Dialog title: Quit Without Saving"),
                 QCoreApplication::translate(
                     "Error message",
                     "You have calendar editors still open. If you choose to quit now, they will "
                     "be closed without saving. Do you still want to quit?",
                     "Error message: You have calendar editors still open. If you choose to quit "
                     "now, they will be closed without saving. Do you still want to quit?")))
            return false;
        deleteAllEditors();
    }
    dropCurrentRead();

    const QString busyTitle = QCoreApplication::translate("Dialog title", "Quit without saving",
                                                          "Dialog title: Quit without saving");
    const QString busyText = QCoreApplication::translate(
        "Error message",
        "You have ongoing operations in progress. If you choose to quit now, they will be "
        "cancelled. Do you still want to quit?",
        "Error message: You have ongoing operations in progress. If you choose to quit now, they "
        "will be cancelled. Do you still want to quit?");
    if (mp_deleteOperation) {
        if (!ask(CCommonMessageBox::Warning, busyTitle, busyText))
            return false;
        mp_deleteOperation->cancel();
        mp_deleteOperation = nullptr;
    }
    if (mp_writeOperation) {
        if (!ask(CCommonMessageBox::Warning, busyTitle, busyText))
            return false;
        mp_writeOperation->cancel();
        mp_writeOperation = nullptr;
    }
    // Whatever else the manager still runs is cancelled without a question of its own.
    if (mp_manager)
        mp_manager->cancelAll();
    return true;
}

// False means there is nothing to wait for, and `ended` does not follow from this call. The
// connection is made before endOperations, so an end that comes at once is not missed, and a
// repeated call does not connect twice.
bool CAlmery::beginEnd()
{
    m_ending = true;
    dropCurrentRead();
    if (!mp_manager || mp_manager->getOperationCount() == 0)
        return false;
    connect(mp_manager, &CAsyncManager::operationsEnded, this, &CAlmery::ended,
            Qt::UniqueConnection);
    mp_manager->endOperations();
    return true;
}

void CAlmery::uninitialize()
{
    // The list's settings have to be written while it still exists; it is deleted further down.
    if (mp_listView)
        mp_listView->WriteSettings(almery::kPluginId, m_listSettingsParts);
    saveSettings();
    if (mp_resourceLoader)
        mp_resourceLoader->unload();
    delete mp_listView.data();
    // A read may still run, and lose its phone as the program ends: what it reports now, such as
    // a lost connection, must not stop the shutdown with a message box.
    dropCurrentRead();
}

int CAlmery::initializationComplete()
{
    switch (m_lastActiveView) {
    case LastList:
        onListView();
        break;
    case LastWeek:
        onWeekView();
        break;
    case LastDay:
        onDayView();
        break;
    default:
        onMonthView();
        break;
    }
    // The stack reports only a change of page. If the restored view was already on the current
    // page, the pane would not learn the view kind without this call.
    if (mp_pane)
        mp_pane->doViewChanged();
    return 0;
}

// Only the change from inactive to active refreshes the view, but the signal goes out on every
// call.
void CAlmery::activateView(qint32 state, QStringList /*targetItems*/, qint32 /*opCode*/)
{
    if (state == viewapi::kViewActive) {
        if (!m_viewActive) {
            m_viewActive = true;
            refreshView();
        }
    } else {
        m_viewActive = false;
    }
    emit viewActivated(getPluginId(), state);
}

QWidget* CAlmery::getControl(int index, qint32* id)
{
    if (index != 0)
        return nullptr;
    *id = kPaneControlId;
    auto* pane = new CCalendarSubnavigationPane(ui.stackedWidget);
    mp_pane = pane;

    connect(pane, &CCalendarSubnavigationPane::Sig_dateChanged, mp_monthView,
            &CAlmeryClient::doDateChanged);
    connect(pane, &CCalendarSubnavigationPane::Sig_dateChanged, mp_dayView,
            &CAlmeryClient::doDateChanged);
    connect(pane, &CCalendarSubnavigationPane::Sig_dateChanged, mp_weekView,
            &CAlmeryClient::doDateChanged);
    connect(pane, &CCalendarSubnavigationPane::Sig_weekChanged, mp_weekView,
            &CAlmeryClient::doWeekChanged);
    for (CAlmeryClient* client : {mp_weekView, mp_monthView, mp_dayView})
        connect(pane, &CCalendarSubnavigationPane::Sig_viewChanged, client,
                &CAlmeryClient::doActivated);
    connect(pane, &CCalendarSubnavigationPane::Sig_viewRequested, this, &CAlmery::doActivateView);
    // The pane passes a scroll on to all three views and its mini month, so the view that scrolled
    // hears of it too.
    for (CAlmeryClient* client : {mp_monthView, mp_weekView, mp_dayView}) {
        connect(client, &CAlmeryClient::Sig_viewScrolled, pane,
                &CCalendarSubnavigationPane::Sig_otherViewScrolled);
        connect(pane, &CCalendarSubnavigationPane::Sig_otherViewScrolled, client,
                &CAlmeryClient::onOtherViewScrolled);
    }
    for (CAlmeryClient* client : {mp_monthView, mp_weekView, mp_dayView}) {
        connect(client, &CAlmeryClient::Sig_viewActivatedWithDate, pane,
                &CCalendarSubnavigationPane::Sig_otherViewActivatedWithDate);
        connect(client, &CAlmeryClient::Sig_cellDatetimeSelected, pane,
                &CCalendarSubnavigationPane::Sig_dateTimeSelectedFromCell);
        connect(pane, &CCalendarSubnavigationPane::Sig_silentDateChanged, client,
                &CAlmeryClient::doSilentDateChanged);
    }
    // Comes after the connections because it announces today's date and week row, which the views
    // would otherwise miss.
    pane->setCalendarModel(mp_model);
    pane->setEnabled(false);
    return pane;
}
