// The main window's check for connected phones that the launcher does not support, and its offer
// of the successor suite.

#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/grid/applicationlist.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/unsupporteddeviceworker.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/statuspane/statuspane.h"

namespace harvane {

namespace {

constexpr int kFirstCheckDelayMs = 800;
constexpr char kBrollaKey[] = "Software\\Kavrel\\Kavrel Brolla Suite";

enum WhereFrom { PhoneConnected = 0, ProgramStarted = 1, DownloadLinkClicked = 2, WindowShown = 3 };
enum Buttons {
    OkOnly = QellMessageBox::ButtonOK,
    OkCancel = QellMessageBox::ButtonOK | QellMessageBox::ButtonCancel
};

// Belongs to the program and not to a window, so the delayed first check is started once per run.
bool firstUnsupportedCheckPending = true;

} // namespace

QString QellMainWindow::getBrollaVersion()
{
    const QString version =
        QellUtil::readRegistryValue(QLatin1String(kBrollaKey), u"BrollaSuiteBuildNumber"_qs);
    // A missing value and "0" both count as not installed and give a null string.
    return version.isEmpty() || version == QLatin1String("0") ? QString() : version;
}

bool QellMainWindow::isBrollaInstalled()
{
    const QString version = getBrollaVersion();
    QellUtil::log(u"QellMainWindow::isBrollaInstalled() - %1"_qs.arg(version));
    return !version.isEmpty();
}

bool QellMainWindow::startUnsupportedPhoneConnectedCheck()
{
    return startUnsupportedPhoneConnectedCheck(PhoneConnected);
}

// Returns true when it has gone on to a message, an offer or a download. WindowShown always gives
// false: it starts the delayed check once and refreshes the status text, but opens no box.
bool QellMainWindow::startUnsupportedPhoneConnectedCheck(int whereFrom)
{
    QellUtil::log(
        u"startUnsupportedPhoneConnectedCheck(%1), showing(%2), checking(%3)"_qs.arg(whereFrom)
            .arg(int(m_showingUnsupportedPhoneMessage))
            .arg(int(m_windowShown)));
    // The box runs its own event loop, in which a further phone can connect and lead here again.
    // This keeps a second box from opening over the first.
    if (m_showingUnsupportedPhoneMessage)
        return false;
    // Stands before the count check, so that the timer starts and m_windowShown is set even if no
    // unsupported phone is connected yet.
    if (whereFrom == WindowShown && !m_windowShown && firstUnsupportedCheckPending) {
        QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 1"_qs);
        m_unsupportedCheckTimer.start(kFirstCheckDelayMs);
        firstUnsupportedCheckPending = false;
        m_windowShown = true;
    }
    if (QellUtil::unsupportedPhoneCount() == 0) {
        QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 2!!"_qs);
        return false;
    }
    if (!m_unsupportedWorker)
        m_unsupportedWorker = new UnsupportedDeviceWorker(this);
    // Read again on each check, since the suite can be installed while the launcher runs. It must
    // come before setWelcomeMessage(), which uses the flag to decide whether the notice gets a
    // download link.
    m_brollaInstalled = isBrollaInstalled();
    setWelcomeMessage();
    QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 4"_qs);

    switch (whereFrom) {
    case PhoneConnected:
        // Until the window has been shown for the first time, a newly connected phone changes only
        // the status text.
        if (!m_windowShown) {
            QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 5"_qs);
            return false;
        }
        if (m_brollaInstalled) {
            QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 6"_qs);
            showUnsupportedPhoneMessage(OkOnly);
            return true;
        }
        QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 7"_qs);
        offerBrolla();
        return true;
    case ProgramStarted:
        if (m_brollaInstalled) {
            QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 8"_qs);
            showUnsupportedPhoneMessage(OkOnly);
            m_unsupportedWorker->showTrayBubble(false);
            return true;
        }
        QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 9"_qs);
        offerBrolla();
        return true;
    case DownloadLinkClicked:
        QellUtil::log(u"startUnsupportedPhoneConnectedCheck - 10"_qs);
        startBrollaDownload();
        return true;
    default:
        return false;
    }
}

// The message gives 0 on Cancel and also when the window is hidden. With the launcher in the tray,
// the balloon thus takes the place of the box. The worker must already exist; the check creates it
// before coming here.
void QellMainWindow::offerBrolla()
{
    if (showUnsupportedPhoneMessage(OkCancel) != 0)
        startBrollaDownload();
    else
        m_unsupportedWorker->showTrayBubble(true);
}

// With a null item, startBrollaDownload() goes through the worker instead of the grid.
void QellMainWindow::setBrollaAppItem(QellApplicationListItem* item)
{
    m_brollaAppItem = item;
}

void QellMainWindow::startBrollaDownload()
{
    // The grid's offer goes through the web update, which checks what the server offers.
    if (m_brollaAppItem) {
        m_applicationList->startItemWebUpdate(m_brollaAppItem);
        return;
    }
    // The worker is also created here, because the dialog about an application that is no longer
    // available can lead here before any check has made one.
    if (!m_unsupportedWorker)
        m_unsupportedWorker = new UnsupportedDeviceWorker(this);
    m_unsupportedWorker->schedule();
}

// Despite its name, buttonCount is a set of button flags, either OkOnly or OkCancel; any other
// value gives 0 without a box. The result is 1 only if OK was clicked.
int QellMainWindow::showUnsupportedPhoneMessage(int buttonCount)
{
    if (!isVisible())
        return 0;
    QString text;
    const QString notice = textUnsupportedPhones(QellUtil::unsupportedPhones());
    if (buttonCount == OkOnly)
        text = notice;
    else if (buttonCount == OkCancel)
        text = notice + u"<br>"_qs + textDownloadBrollaQuestion();
    else
        return 0;
    // The box is created once and used again, so the closing signal is connected only once.
    if (!m_unsupportedPhoneBox) {
        m_unsupportedPhoneBox = new QellMessageBox(this);
        if (m_phoneSelector)
            connect(m_phoneSelector, &QellPhoneSelector::Sig_noUnsupportedDevicesConnected, this,
                    &QellMainWindow::slotCloseUnsupportedDeviceDialog);
    }
    m_unsupportedPhoneBox->setButtons(buttonCount);
    m_unsupportedPhoneBox->setText(text);
    m_showingUnsupportedPhoneMessage = true;
    // Reset because the box is reused: an OK from an earlier showing would otherwise count as the
    // answer to this one.
    m_unsupportedPhoneBox->clickedButton = 0;
    m_unsupportedPhoneBox->exec();
    m_showingUnsupportedPhoneMessage = false;
    const bool confirmed =
        m_unsupportedPhoneBox && m_unsupportedPhoneBox->clickedButton == QellMessageBox::ButtonOK;
    return confirmed ? 1 : 0;
}

// Acts on the answer itself, so the result is 0 on every path. The question and the Cancel button
// are added only if the suite is not installed.
int QellMainWindow::showApplicationNoLongerAvailableInHarvane()
{
    if (!m_noLongerAvailableBox)
        m_noLongerAvailableBox = new QellMessageBox(this);
    QString text = textNoLongerAvailable() + u' ' + textUseBrollaInstead();
    m_noLongerAvailableBox->setButtons(OkOnly);
    m_brollaInstalled = isBrollaInstalled();
    m_noLongerAvailableBox->setText(text);
    m_showingUnsupportedAppDialog = true;
    if (!m_brollaInstalled) {
        text += u"<br>"_qs + textDownloadBrollaQuestion();
        m_noLongerAvailableBox->setText(text);
        m_noLongerAvailableBox->setButtons(OkCancel);
        m_noLongerAvailableBox->clickedButton = 0;
        m_noLongerAvailableBox->exec();
        if (m_noLongerAvailableBox->clickedButton == QellMessageBox::ButtonOK)
            startBrollaDownload();
    } else {
        m_noLongerAvailableBox->exec();
    }
    m_showingUnsupportedAppDialog = false;
    return 0;
}

// Runs inside the event loop of the open box when the last unsupported phone goes; reject() ends
// the exec() that showUnsupportedPhoneMessage() is waiting in.
void QellMainWindow::slotCloseUnsupportedDeviceDialog()
{
    if (m_unsupportedPhoneBox)
        m_unsupportedPhoneBox->reject();
}

void QellMainWindow::downloadBrollaClicked(const QString&)
{
    // One click is handled once. The link is connected again by showUnsupportedNotice(), which the
    // check below reaches through setWelcomeMessage() if an unsupported phone is still connected
    // and the suite is not installed.
    if (m_statusPane)
        disconnect(m_statusPane, &QellStatusPane::linkClicked, this,
                   &QellMainWindow::downloadBrollaClicked);
    startUnsupportedPhoneConnectedCheck(DownloadLinkClicked);
}

} // namespace harvane
