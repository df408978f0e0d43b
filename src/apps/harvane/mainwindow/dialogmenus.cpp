// The main window's Settings and Help menus and the dialogs behind them.

#include "harvane/base/constants.h"
#include "harvane/base/translator.h"
#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/dialogs/about/aboutdialog.h"
#include "harvane/dialogs/messagebox/helpnotice.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/settings/settingsdialog.h"
#include "harvane/mainwindow/captionbar.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/phoneselector.h"
#include "platform/outwardactions.h"
#include "styleapi/qell.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace harvane {

namespace {

/// The help topic of the launcher's main window.
constexpr int kMainWindowHelpTopic = 3502;

// Blocks until the user has answered. The text may be read as markup, so the callers escape the
// paths and names they put into it. The box has no parent, so it can also be shown from a callback
// that does not know the window.
void showFailure(const QString& text)
{
    QellMessageBox box(nullptr);
    box.setText(text);
    box.setButtons(QellMessageBox::ButtonOK);
    box.exec();
}

} // namespace

// Needs the caption bar and the tray menu, so `init` calls `createTray` before the menus are made.
void QellMainWindow::createSettingsAndHelpMenus()
{
    const QString manufacturer = QellUtil::uiManufacturer();
    QMenu* settings = m_captionBar->menuBar->addMenu(tr("[&Settings]"));
    settings->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    settings->addAction(tr("[S&ettings...]"), this, &QellMainWindow::showSettingsDialog);
    addPhoneEntries(settings);

    QMenu* help = m_captionBar->menuBar->addMenu(tr("[&Help]"));
    help->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    QAction* topics = help->addAction(tr("[Help &topics]"), this, &QellMainWindow::showHelpTopics);
    topics->setShortcut(QKeySequence(tr("F1")));
    help->addAction(tr("[&User's Guide for %1 Harvane]").arg(manufacturer), this,
                    &QellMainWindow::showUserGuide);
    m_reinstallSupportAction = help->addAction(tr("Reinstall Harvane support"));
    if (m_phoneSelector)
        connect(m_reinstallSupportAction, &QAction::triggered, m_phoneSelector,
                qOverload<>(&QellPhoneSelector::installHarvaneSupport));
    help->addSeparator();
    help->addAction(tr("[About %1 Harvane...]").arg(manufacturer), this,
                    &QellMainWindow::showAboutDialog);

    QAction* about = new QAction(QellUtil::standardPixmap(QStyle::SP_TitleBarMenuButton),
                                 tr("[About %1 Harvane...]").arg(manufacturer), m_trayMenu);
    connect(about, &QAction::triggered, this, &QellMainWindow::showAboutDialog);
    const QList<QAction*> trayEntries = m_trayMenu->actions();
    // Exit is the last entry, and About goes right before it: separator, web pages, Exit becomes
    // separator, web pages, About, Exit. With an empty menu the null pointer makes `insertAction`
    // append.
    m_trayMenu->insertAction(trayEntries.isEmpty() ? nullptr : trayEntries.last(), about);

    if (m_phoneSelector) {
        connect(m_phoneSelector, &QellPhoneSelector::Sig_mobileNeedsSupport, this,
                &QellMainWindow::updateHarvaneSupportMenu);
        connect(m_phoneSelector, &QellPhoneSelector::Sig_mobileChanged, this,
                &QellMainWindow::updateRenamePhoneMenu);
    }
    // Sets the state at start: renaming stays disabled until the phone selector reports a serial,
    // while the support entry is worked out from the phone selected now.
    updateRenamePhoneMenu(QString());
    updateHarvaneSupportMenu(false);
}

// Without a phone selector the rename entry still exists, but it is connected to nothing and stays
// disabled.
void QellMainWindow::addPhoneEntries(QMenu* settings)
{
    settings->addAction(tr("[&Manage connections]"), this, &QellMainWindow::startBrennock);
    settings->addAction(tr("[&Add more phones]"), this, &QellMainWindow::startFennick);
    m_renamePhoneAction = settings->addAction(tr("[&Rename phone]"));
    if (m_phoneSelector)
        connect(m_renamePhoneAction, &QAction::triggered, m_phoneSelector,
                &QellPhoneSelector::editSelectedPhoneName);
}

void QellMainWindow::updateRenamePhoneMenu(QString serial)
{
    if (m_renamePhoneAction)
        m_renamePhoneAction->setEnabled(!serial.isEmpty());
}

// The state follows from the phone selected at this moment and not from the argument. It is
// enabled only for a non-empty serial whose device type `isDeviceType01000001` does not report.
void QellMainWindow::updateHarvaneSupportMenu(bool)
{
    if (!m_reinstallSupportAction)
        return;
    const QString serial = m_phoneSelector ? m_phoneSelector->selectedSerial() : QString();
    m_reinstallSupportAction->setEnabled(!serial.isEmpty()
                                         && !QellUtil::isDeviceType01000001(serial));
}

// Sets the state directly; it lasts until the next `updateHarvaneSupportMenu` works it out again
// from the selected phone.
void QellMainWindow::enableReinstallSuiteSupport(bool en)
{
    if (m_reinstallSupportAction)
        m_reinstallSupportAction->setEnabled(en);
}

void QellMainWindow::showHarvaneSupportMessage(QString str, bool)
{
    // The busy dialog goes first, so that it does not stand beside the message, which blocks until
    // it is answered.
    QellPhoneSelector::closeBusyDialog(m_phoneSelector);
    QellMessageBox box(this);
    box.setAcceptToolTip(tr("OK"));
    box.setText(str);
    box.setButtons(QellMessageBox::ButtonOK);
    box.exec();
    // The selected phone may have changed while the message was open, so the entry is worked out
    // again.
    updateHarvaneSupportMenu(false);
}

void QellMainWindow::startBrennock()
{
    startCompanion(kConnectionManagerProgram, tr("[Failed to start process %1]"));
}

void QellMainWindow::startFennick()
{
    startCompanion(kWizardProgram, tr("[Failed to start the process %1]"));
}

// `failureText` must hold a `%1` for the quoted path. An empty application folder ends the start
// without a message.
void QellMainWindow::startCompanion(const char* program, const QString& failureText)
{
    const QString folder = QellUtil::applicationPath();
    if (folder.isEmpty())
        return;
    // No separator is put between the two parts, so the folder has to end with one.
    const QString path = folder + QLatin1String(program);
    if (!QellUtil::startProgram(path, {}))
        showFailure(failureText.arg((u'"' + path + u'"').toHtmlEscaped()));
}

void QellMainWindow::showUserGuide()
{
    // With the language `en` the name ends in `Harvane_en.pdf`.
    const QString guide = QellUtil::applicationPath() + u"Harvane_"_qs
                          + QellTranslator::languageFromRegistry() + u".pdf"_qs;
    // Made before the opening, because the callback below keeps its own copy and may run after
    // this method has returned.
    const QString failure = tr("[Failed to open User's Guide for %1 Harvane.]")
                                .arg(QellUtil::uiManufacturer().toHtmlEscaped());
    // The desktop opens a missing file without telling; say so here instead.
    if (!QFileInfo(guide).isFile()) {
        showFailure(failure);
        return;
    }
    platform::outwardActions().openWatched(QUrl::fromLocalFile(guide),
                                           [failure] { showFailure(failure); });
}

// The one settings dialog is made by `init` and kept up to date by these connections even while it
// is hidden. Without a phone selector or device management it is still created, just without
// phones.
void QellMainWindow::createSettingsDialog()
{
    m_settingsDialog = new QellSettingsDialog(this);
    QellDeviceManagement* devices = m_phoneSelector ? m_phoneSelector->deviceManagement() : nullptr;
    if (devices) {
        // The direct connection runs the slot within the signal itself, so the dialog has dealt
        // with the phone before the sender goes on.
        connect(devices, &QellDeviceManagement::Sig_deviceRemoved, m_settingsDialog,
                &QellSettingsDialog::mobileDisconnected, Qt::DirectConnection);
        connect(devices, &QellDeviceManagement::Sig_deviceAdded, m_settingsDialog,
                &QellSettingsDialog::mobileConnected);
        // The phones there are at start come with a new list, not one by one.
        connect(devices, &QellDeviceManagement::Sig_deviceListUpdated, m_settingsDialog,
                [dialog = m_settingsDialog, devices] {
                    for (const QPointer<QellDevice>& device : devices->devices())
                        dialog->mobileConnected(device);
                });
    }
    if (m_phoneSelector) {
        connect(m_phoneSelector, &QellPhoneSelector::Sig_mobileRenamed, m_settingsDialog,
                &QellSettingsDialog::mobileRenamed);
        connect(m_phoneSelector, &QellPhoneSelector::Sig_mobileChanged, m_settingsDialog,
                &QellSettingsDialog::mobileSelected);
    }
    // Phones that were known before the connections were made have sent their signals already, so
    // they are handed over here.
    if (devices)
        m_settingsDialog->addMobiles(devices->devices());
}

void QellMainWindow::showSettingsDialog()
{
    // `exec` opens the same dialog each time, with the phones it has gathered since it was made.
    if (m_settingsDialog)
        m_settingsDialog->exec();
}

void QellMainWindow::showHelpTopics()
{
    showHelpOrTell(this, u"Harvane_"_qs + QellTranslator::languageFromRegistry(),
                   kMainWindowHelpTopic);
}

void QellMainWindow::showAboutDialog()
{
    QellAboutDialog about(this);
    about.exec();
}

} // namespace harvane
