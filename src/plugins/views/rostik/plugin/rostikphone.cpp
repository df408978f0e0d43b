// How the contact view follows the selected phone: its capabilities, the title, the tool tips,
// and the progress of reads and writes, which the frame shows.

#include "corbane/dialogs/commonmessagebox.h"
#include "phone/api/calls.h"
#include "phone/devicemanager.h"
#include "phone/scoped.h"
#include "rostik/common/helpers.h"
#include "rostik/model/groups/contactssubnavigation.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/phone/caapi.h"
#include "rostik/plugin/rostik.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

// Counts the characters kept of the title, without the three dots that SetTitleText appends.
constexpr qsizetype kLongestTitle = 50;
constexpr std::uint32_t kCallVersion = 1;

// These texts serve as codes: onProgressBegin and onProgressEnd compare incoming labels and
// statuses with them for exact equality. A changed letter, or a translated text, would make the
// comparison fail and the special handling be skipped.
const QString kReadStarted = QStringLiteral("Reading contacts started");
const QString kAllRead = QStringLiteral("All contacts read");
const QString kReadFailed = QStringLiteral("Reading contacts failed");
const QString kGroupsRead = QStringLiteral("ContactsGroupsRead");
const QString kPhoneBusy = QStringLiteral("ESARV_UI_NOT_IDLE_DEVICE");
const QString kNoGroups = QStringLiteral("ESARV_NOT_SUPPORTED_DEVICE");

QString tooltip(const char* text)
{
    return QCoreApplication::translate("Tooltip", text);
}

// Judges by the ending of the name alone, in either case of letters: "Friends.VCF" passes. The
// file is not opened, and a URL that is not local is refused.
bool isContactFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile().toLower();
    return path.endsWith(QStringLiteral(".vcf")) || path.endsWith(QStringLiteral(".csv"))
           || path.endsWith(QStringLiteral(".txt"));
}

/// Whether a call-control handle can be opened for the phone.
bool callsAvailable(const QString& serial)
{
    // The open call takes a pointer it could write through, so it gets a local copy of the
    // constant.
    std::uint32_t version = kCallVersion;
    phone::CallHandle raw = nullptr;
    const phone::Code code = phone::CCAPI_OpenHandle(
        reinterpret_cast<const char16_t*>(serial.utf16()), &version, 0, &raw);
    // The result code is what counts. The handle is opened just to test this and is not kept past
    // the return.
    const phone::UniqueHandle<phone::CallHandle, phone::CCAPI_CloseHandle> handle(raw);
    return code == 0;
}

} // namespace

// A blank serial, a manager that does not open and missing capabilities all count as "not
// supported", so onRefresh then reads nothing from the phone.
bool CRostik::phoneSupportsContacts(const QString& serial) const
{
    if (serial.trimmed().isEmpty())
        return false;
    const auto manager = phone::DeviceManager::open();
    if (!manager)
        return false;
    const auto capabilities = manager->capabilities(serial);
    return capabilities && (capabilities->contacts & phone::kSupported);
}

// Moves the view from one phone to another. From A to B, the stored id is cleared, set to B and
// the contacts are marked as not loaded; A's editors get the disconnection signal, then B's
// capabilities are read. From A to nothing, the list is emptied and onPhoneDisconnected does the
// rest. An inactive view does not refresh here; onViewSelected catches up later.
void CRostik::onPhoneSelected(QString newPhoneID, QString oldPhoneID, qint32 /*reason*/)
{
    // The phone pane may still pass on a selection while the frame ends its views, after this
    // view has let go of its list.
    if (newPhoneID == oldPhoneID || !ui.treeView)
        return;
    if (!m_phoneId.isEmpty() && m_phoneId != newPhoneID)
        m_phoneId.clear();
    if (m_phoneId.isEmpty() && !newPhoneID.isEmpty()) {
        m_phoneId = newPhoneID;
        m_contactsLoaded = false;
    }
    if (m_phoneId.isEmpty()) {
        m_contactsSupported = false;
        // The list is emptied first: the disconnection reaches the open editors, whose warnings
        // would otherwise show the phone's contacts behind them until they are answered.
        if (m_viewActive)
            onRefresh();
        onPhoneDisconnected(oldPhoneID);
        return;
    }
    // The editors of a phone that another one replaced can no longer save to it, as when it
    // went with none after it: they hear of it as a disconnection.
    if (!oldPhoneID.isEmpty() && oldPhoneID != m_phoneId)
        emit phoneDisconnected(oldPhoneID);
    // This must be set before onRefresh, which returns early for a phone without contact support.
    m_contactsSupported = phoneSupportsContacts(m_phoneId);
    onPhoneConnected();
    if (m_viewActive)
        onRefresh();
}

// An empty phone id gets past the first test on purpose of the signal: phoneSelected with an empty
// id is how onPhoneSelected has the list emptied after a disconnection.
void CRostik::onRefresh()
{
    if (!m_contactsSupported && !m_phoneId.isEmpty())
        return;
    if (mp_subnavigation && !m_groupsSupported)
        mp_subnavigation->ShowContactCount(mp_contactsModel);
    emit phoneSelected(m_phoneId);
}

void CRostik::onViewSelected(QUuid viewID, QStringList /*targetItems*/, qint32 /*opCode*/)
{
    if (viewID != m_pluginId)
        return;
    // Loads the contacts when the view is first shown, unless they are already loaded. From then
    // on m_viewActive lets onPhoneSelected refresh directly.
    if (!m_viewActive && !m_contactsLoaded)
        onRefresh();
    m_viewActive = true;
}

void CRostik::onAddToTempFiles(QString strTempFile)
{
    m_tempFiles.append(strTempFile);
}

void CRostik::deleteTempFiles()
{
    for (const QString& path : std::as_const(m_tempFiles))
        QFile::remove(path);
    m_tempFiles.clear();
}

bool CRostik::pictureWriteSupported() const
{
    return mp_contactsModel && mp_contactsModel->PicturesSupported();
}

// While a group is shown, it accepts contacts dragged from the same phone: the data must begin
// with this phone's id up to the first comma, so "A1,7,9" fits phone "A1". Otherwise it accepts
// files, and one contact file among the URLs is enough.
bool CRostik::canAcceptMimeData(const QMimeData& data)
{
    if (groupShown()) {
        const QByteArray contacts = data.data(QString::fromLatin1(kContactsMimeType));
        if (contacts.isEmpty())
            return false;
        const QString text = QString::fromLatin1(contacts);
        return text.section(u',', 0, 0) == m_phoneId;
    }
    if (data.hasUrls()) {
        const QList<QUrl> urls = data.urls();
        return std::any_of(urls.cbegin(), urls.cend(), isContactFile);
    }
    return false;
}

// m_phoneReady is set first because EnableRefresh and EnableCreateNewContact combine it with their
// argument. The capabilities are read before the action states are updated and before listeners
// hear of the phone.
void CRostik::onPhoneConnected()
{
    m_phoneReady = true;
    readPhoneCapabilities();
    ui.treeView->ConnectionStatusChanged(true);
    updateButtonTooltips(true);
    updateActionStates();
    emit phoneConnected(m_phoneId);
}

// Both flags start as false, so an early return leaves groups and calls switched off instead of
// keeping the previous phone's values. The inner block lets go of the manager before
// callsAvailable opens its own handle.
void CRostik::readPhoneCapabilities()
{
    m_groupsSupported = false;
    m_callAvailable = false;
    if (m_phoneId.isEmpty())
        return;
    {
        const auto manager = phone::DeviceManager::open();
        if (!manager)
            return;
        if (const auto device = manager->device(m_phoneId)) {
            m_phoneName = device->friendlyName;
            if (const auto capabilities = manager->capabilities(m_phoneId))
                m_groupsSupported = capabilities->groups & phone::kSupported;
        }
    }
    m_callAvailable = callsAvailable(m_phoneId);
    if (mp_subnavigation)
        mp_subnavigation->SetGroupsMode(m_groupsSupported, mp_contactsModel,
                                        m_sendMessageAvailable);
    if (!m_groupsSupported)
        SetTitleText(QCoreApplication::translate("Label text", "Contacts - %1"));
}

// "Contacts - %1" with the phone name "Desk" gives "Contacts - Desk". An empty text or an unknown
// phone name gives plain "Contacts", and a text without "%" is used unchanged. A title of 60
// characters is cut to 50 and gets three dots.
void CRostik::SetTitleText(QString strText)
{
    QString title = QCoreApplication::translate("Label text", "Contacts");
    if (!strText.isEmpty() && !m_phoneName.isEmpty())
        title = strText.contains(u'%') ? strText.arg(m_phoneName) : strText;
    if (title.size() > kLongestTitle)
        title = title.left(kLongestTitle) + QStringLiteral("...");
    ui.labelTitle->setText(title);
}

// Finishes a running model update first, then takes the groups away, then updates the controls.
// m_phoneReady turns false even if the list is already gone; in that case the method stops there
// and sends no signal.
void CRostik::onPhoneDisconnected(QString strImei)
{
    if (mp_contactsModel)
        mp_contactsModel->onFinishUpdating();
    if (m_groupsSupported && mp_subnavigation) {
        m_groupsSupported = false;
        mp_subnavigation->phoneSelected({});
        mp_subnavigation->SetGroupsMode(false, mp_contactsModel, m_sendMessageAvailable);
    }
    m_phoneReady = false;
    if (!ui.treeView)
        return;
    ui.treeView->ConnectionStatusChanged(false);
    updateButtonTooltips(false);
    updateActionStates();
    m_phoneName.clear();
    SetTitleText({});
    emit phoneDisconnected(strImei);
}

void CRostik::updateButtonTooltips(bool connected)
{
    if (connected) {
        ui.buttonRefresh->setToolTip(QCoreApplication::translate("Button text", "Refresh"));
        ui.buttonNew->setToolTip(tooltip("Create new contact"));
        ui.buttonEdit->setToolTip(tooltip("Edit contact"));
        ui.buttonSendMessage->setToolTip(tooltip("Send message"));
        ui.buttonDelete->setToolTip(QCoreApplication::translate("Button text", "Delete"));
        return;
    }
    ui.buttonRefresh->setToolTip(tooltip("Refresh (your device needs to be connected)"));
    ui.buttonNew->setToolTip(tooltip("Create new (your device needs to be connected)"));
    ui.buttonEdit->setToolTip(tooltip("Edit contact (your device needs to be connected)"));
    ui.buttonSendMessage->setToolTip(tooltip("Send message (your device needs to be connected)"));
    ui.buttonDelete->setToolTip(tooltip("Delete (your device needs to be connected)"));
}

// The button and the action change together, and a request to enable has no effect while no phone
// is ready.
void CRostik::EnableRefresh(bool bEnabled)
{
    const bool enabled = m_phoneReady && bEnabled;
    rostik::setActionEnabled(mp_actRefresh, enabled);
    ui.buttonRefresh->setEnabled(enabled);
}

void CRostik::EnableCreateNewContact(bool bEnabled)
{
    const bool enabled = m_phoneReady && bEnabled;
    ui.buttonNew->setEnabled(enabled);
    rostik::setActionEnabled(mp_actNewContact, enabled);
}

void CRostik::onProgressBegin(qint32 a_iTotalProgress, QString a_strLabel)
{
    if (mp_subnavigation && m_groupsSupported)
        mp_subnavigation->setEnabled(false);
    // The label is tested before it is replaced by the translated text. Refreshing and creating
    // stay blocked during a read, so that a second read cannot be started from these controls.
    if (a_strLabel == kReadStarted) {
        EnableRefresh(false);
        EnableCreateNewContact(false);
        a_strLabel = QCoreApplication::translate("Error message", "Loading contacts...");
    }
    emit progressBegin(m_pluginId, a_iTotalProgress, a_strLabel, mp_actRefresh);
    // The total and label are kept because onProgressStep receives just the current value: a begin
    // with 200 and a step of 50 is reported as 50 of 200.
    m_progressTotal = a_iTotalProgress;
    m_progressLabel = a_strLabel;
}

void CRostik::onProgressStep(qint32 a_iCurrentProgress)
{
    emit progressStep(m_pluginId, a_iCurrentProgress, m_progressTotal, m_progressLabel);
}

void CRostik::onProgressEnd(QString a_strStatusMsg)
{
    updateActionStates();
    // The end of reading groups is not reported to the frame as the end of the progress, and the
    // contacts' state is left alone.
    if (a_strStatusMsg == kGroupsRead)
        return;
    emit progressEnd(m_pluginId, m_progressTotal, a_strStatusMsg);

    // A phone that refuses groups has still delivered its contacts, so both statuses mark them as
    // loaded. On a refusal the view drops to the mode without groups and shows the contact count.
    // Otherwise the group navigation is given the phone now, after the contacts are in.
    if (a_strStatusMsg == kAllRead || a_strStatusMsg == kNoGroups) {
        m_contactsLoaded = true;
        if (mp_subnavigation && m_groupsSupported) {
            if (a_strStatusMsg == kNoGroups) {
                m_groupsSupported = false;
                mp_subnavigation->SetGroupsMode(false, mp_contactsModel, m_sendMessageAvailable);
                mp_subnavigation->ShowContactCount(mp_contactsModel);
                mp_subnavigation->setEnabled(true);
            } else {
                mp_subnavigation->phoneSelected(m_phoneId);
            }
        }
    } else if (mp_subnavigation) {
        mp_subnavigation->setEnabled(true);
    }

    // The controls are enabled after the warning returns. If the phone went away meanwhile,
    // m_phoneReady keeps them disabled.
    const auto warnAndEnable = [this](const char* text) {
        CCommonMessageBox::warning(this, rostik::contactsMessageTitle(),
                                   QCoreApplication::translate("Error message", text),
                                   CCommonMessageBox::Ok);
        EnableRefresh(true);
        EnableCreateNewContact(true);
    };
    if (a_strStatusMsg == kPhoneBusy)
        warnAndEnable("Updating contacts failed. Ensure your phone is in the idle state, then try "
                      "again.");
    else if (a_strStatusMsg == kReadFailed)
        warnAndEnable("Refreshing of contacts failed.");
}

void CRostik::onProgressCancel(QUuid uid)
{
    if (uid != m_pluginId)
        return;
    // The flag is set before Cancel, so code that runs during the cancellation already sees it.
    m_cancelRequested = true;
    if (mp_caApi)
        mp_caApi->Cancel();
    QApplication::restoreOverrideCursor();
}
