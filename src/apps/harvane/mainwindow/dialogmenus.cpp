// The main window's Settings and Help menus and the dialogs behind them.

#include "harvane/base/translator.h"
#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/dialogs/about/aboutdialog.h"
#include "harvane/dialogs/settings/settingsdialog.h"
#include "harvane/mainwindow/captionbar.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/phoneselector.h"
#include "platform/help.h"
#include "styleapi/qell.h"

#include <QMenu>
#include <QMenuBar>

namespace harvane {

namespace {

/// The help topic of the launcher's main window.
constexpr int kMainWindowHelpTopic = 3502;

} // namespace

void QellMainWindow::createSettingsAndHelpMenus()
{
    const QString manufacturer = QellUtil::uiManufacturer();
    QMenu* settings = m_captionBar->menuBar->addMenu(tr("[&Settings]"));
    settings->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    settings->addAction(tr("[S&ettings...]"), this, &QellMainWindow::showSettingsDialog);

    QMenu* help = m_captionBar->menuBar->addMenu(tr("[&Help]"));
    help->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    QAction* topics = help->addAction(tr("[Help &topics]"), this, &QellMainWindow::showHelpTopics);
    topics->setShortcut(QKeySequence(tr("F1")));
    help->addSeparator();
    help->addAction(tr("[About %1 Harvane...]").arg(manufacturer), this,
                    &QellMainWindow::showAboutDialog);

    QAction* about = new QAction(QellUtil::standardPixmap(QStyle::SP_TitleBarMenuButton),
                                 tr("[About %1 Harvane...]").arg(manufacturer), m_trayMenu);
    connect(about, &QAction::triggered, this, &QellMainWindow::showAboutDialog);
    const QList<QAction*> trayEntries = m_trayMenu->actions();
    m_trayMenu->insertAction(trayEntries.isEmpty() ? nullptr : trayEntries.last(), about);
}

void QellMainWindow::createSettingsDialog()
{
    m_settingsDialog = new QellSettingsDialog(this);
    QellDeviceManagement* devices = m_phoneSelector ? m_phoneSelector->deviceManagement() : nullptr;
    if (devices) {
        connect(devices, &QellDeviceManagement::Sig_deviceRemoved, m_settingsDialog,
                &QellSettingsDialog::mobileDisconnected, Qt::DirectConnection);
        connect(devices, &QellDeviceManagement::Sig_deviceAdded, m_settingsDialog,
                &QellSettingsDialog::mobileConnected);
    }
    if (m_phoneSelector) {
        connect(m_phoneSelector, &QellPhoneSelector::Sig_mobileRenamed, m_settingsDialog,
                &QellSettingsDialog::mobileRenamed);
        connect(m_phoneSelector, &QellPhoneSelector::Sig_mobileChanged, m_settingsDialog,
                &QellSettingsDialog::mobileSelected);
    }
    if (devices)
        m_settingsDialog->addMobiles(devices->devices());
}

void QellMainWindow::showSettingsDialog()
{
    if (m_settingsDialog)
        m_settingsDialog->exec();
}

void QellMainWindow::showHelpTopics()
{
    platform::showHelp(u"Harvane_"_qs + QellTranslator::languageFromRegistry(),
                       kMainWindowHelpTopic);
}

void QellMainWindow::showAboutDialog()
{
    QellAboutDialog about(this);
    about.exec();
}

} // namespace harvane
