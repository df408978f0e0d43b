// The phone pane's check for new phone software, and the start of the maker's updater.

#include "harvane/phonepane/phoneselector.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/base/xml.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/systemtrayicon.h"
#include "harvane/phonepane/phoneupdatecheckthread.h"
#include "harvane/statuspane/statuspane.h"
#include "platform/outwardactions.h"

#include <QFileInfo>
#include <QUrl>

namespace harvane {

namespace {

constexpr int kNoPhoneIntervalMs = 300000;
constexpr int kCheckIntervalMs = 21600000;
constexpr int kBalloonMs = 10000;
constexpr char kPhoneLink[] = "phone";
constexpr char kUpdaterComponent[] = "Kavrel Wexholt";

QellStatusPane* statusPane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->statusPane() : nullptr;
}

/// The updater's download page for the language, else for all others; empty without one.
QString updaterDownloadAddress()
{
    QDomDocument document;
    if (componentListPath.isEmpty() || !QFileInfo::exists(componentListPath)
        || !QellXml::load(&document, componentListPath))
        return {};
    const QString language = QellUtil::readRegistryValue(
        QLatin1String(kSoftwareKey) + QCoreApplication::organizationName() + u'\\'
            + QLatin1String(kApplicationName),
        QLatin1String(kCurrentLanguage));
    QStringList addresses;
    if (!language.isEmpty())
        addresses = QellXml::attributeValuesWhere(&document, u"Component"_qs,
                                                  QLatin1String(kComponentNameAttribute),
                                                  QLatin1String(kUpdaterComponent), language);
    if (addresses.isEmpty() || addresses.first().isEmpty())
        addresses = QellXml::attributeValuesWhere(&document, u"Component"_qs,
                                                  QLatin1String(kComponentNameAttribute),
                                                  QLatin1String(kUpdaterComponent), u"others"_qs);
    return addresses.value(0);
}

} // namespace

void QellPhoneSelector::startTrelwinCheck()
{
    const QList<QPointer<QellDevice>> devices =
        m_pDeviceManagement ? m_pDeviceManagement->devices() : QList<QPointer<QellDevice>>();
    if (devices.isEmpty()) {
        m_updateCheckTimer.setInterval(kNoPhoneIntervalMs);
        return;
    }
    QellSettings* settings = QellUtil::settings();
    if (settings
        && settings->values(QLatin1String(kWebUpdate), QLatin1String(kCheckPhoneSoftware))
               == QLatin1String("1")) {
        settings->setValue(QLatin1String(kWebUpdate), QLatin1String(kCheckPhoneSoftware), u"0"_qs);
        settings->saveSettings();
        removeUpdateLink(this);
        if (!m_pUpdateCheckThread) {
            m_pUpdateCheckThread = new QellPhoneUpdateCheckThread(this);
            connect(m_pUpdateCheckThread, &QellPhoneUpdateCheckThread::phoneSWCheckReady, this,
                    &QellPhoneSelector::showUpdateMessages);
        }
        if (!m_pUpdateCheckThread->isRunning()) {
            m_pUpdateCheckThread->setDevices(devices);
            m_pUpdateCheckThread->start(QThread::InheritPriority);
        }
    }
    m_updateCheckTimer.setInterval(kCheckIntervalMs);
}

void QellPhoneSelector::showUpdateMessages(const QString& strDevices)
{
    QellMainWindow* window = QellUtil::mainWindow();
    QellStatusPane* status = statusPane();
    if (strDevices.isEmpty() || !window || !status)
        return;
    connect(status, &QellStatusPane::linkClicked, this, &QellPhoneSelector::startTrelwin,
            Qt::UniqueConnection);
    status->setStatusText(statusTextWithUpdateLink(*status), true);

    if (QellSystemTrayIcon* tray = window->systemTray()) {
        connect(tray, &QellSystemTrayIcon::sigMessageClicked, this,
                &QellPhoneSelector::trayMessageClicked, Qt::UniqueConnection);
        tray->invoker = this;
        tray->showMessage(
            tr("[New phone software available]"),
            tr("[Phone software available for: %1. Click this balloon to proceed. To update "
               "software later, use Wexholt.]")
                .arg(strDevices),
            QSystemTrayIcon::Information, kBalloonMs);
    }
}

QString QellPhoneSelector::updateLinkMessage()
{
    return tr("[A new software update is available for your phone. <a "
              "href=\"phone\">Click to update.</a>]");
}

QString QellPhoneSelector::statusTextWithUpdateLink(const QellStatusPane& status)
{
    const QString message = updateLinkMessage();
    if (!status.displayText().contains(u"a href"_qs) || status.noticeText().trimmed().isEmpty())
        return message;
    // Added to the text as it was given: the one shown has its lines broken and the notice
    // below it, which the pane adds again.
    QString text = status.permanentText();
    const qsizetype paragraphEnd = text.lastIndexOf(u"</p>"_qs);
    return text.insert(paragraphEnd < 0 ? text.size() : paragraphEnd, u"<br/>"_qs + message);
}

QString QellPhoneSelector::statusTextWithoutUpdateLink(const QellStatusPane& status)
{
    QString text = status.displayText();
    const QString message = updateLinkMessage();
    if (status.permanentText().contains(message)) {
        // Exactly what was added goes, and the text before it comes back as it was.
        text = status.permanentText();
        text.remove(u"<br/>"_qs + message);
        text.remove(message);
        if (!text.contains(QellStatusPane::frameHead()))
            text = QellStatusPane::frameHead() + text + QellStatusPane::frameTail();
        return text;
    }
    // A text that someone else changed since: the line up to the first paragraph break goes.
    const qsizetype lineBreak = text.indexOf(u"<br>"_qs);
    const qsizetype link = text.indexOf(u"a href=\"phone\""_qs);
    const qsizetype paragraph = text.indexOf(u"<p>"_qs);
    const qsizetype paragraphEnd = text.indexOf(u"</p>"_qs);
    if (lineBreak >= 0 && link < lineBreak)
        text.remove(paragraph + 3, lineBreak + 4 - (paragraph + 3));
    else if (lineBreak >= 0)
        text.remove(lineBreak, paragraphEnd - lineBreak);
    else if (paragraph >= 0 && paragraphEnd > paragraph)
        text.remove(paragraph + 3, paragraphEnd - (paragraph + 3));
    return text;
}

void QellPhoneSelector::removeUpdateLink(QellPhoneSelector* pane)
{
    QellStatusPane* status = statusPane();
    if (!status || !status->displayText().contains(u"a href=\"phone\""_qs))
        return;
    const QString text = statusTextWithoutUpdateLink(*status);
    if (pane)
        QObject::disconnect(status, &QellStatusPane::linkClicked, pane,
                            &QellPhoneSelector::startTrelwin);
    status->setStatusText(text, false);
}

void QellPhoneSelector::startTrelwin(const QString& strUpdateName)
{
    if (strUpdateName != QLatin1String(kPhoneLink))
        return;
    removeUpdateLink(this);
    QString commandLine;
    const QString updater = QellUtil::wexholtPath(commandLine);
    if (!updater.isEmpty()) {
        if (!QellUtil::startProgram(updater, {})) {
            QellMessageBox box(this);
            box.setText(tr("[Failed to start the process %1]").arg(updater.toHtmlEscaped()));
            box.setButtons(QellMessageBox::ButtonOK);
            box.exec();
        }
        return;
    }
    // The address comes from the maker's server: it opens only as a web page.
    const QUrl address(updaterDownloadAddress().trimmed());
    if (address.scheme() == u"http"_qs || address.scheme() == u"https"_qs)
        platform::outwardActions().open(address);
}

void QellPhoneSelector::trayMessageClicked(const QObject* invoker)
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (invoker != this || !window)
        return;
    if (QellSystemTrayIcon* tray = window->systemTray())
        disconnect(tray, &QellSystemTrayIcon::sigMessageClicked, this,
                   &QellPhoneSelector::trayMessageClicked);
    startTrelwin(QLatin1String(kPhoneLink));
}

} // namespace harvane
