// How the web update tells what it found without opening a window: a sentence with a link in the
// status pane, a tray balloon, and the offered add-ons as entries of the application grid.

#include "harvane/webupdate/updatehandler.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/grid/applicationlist.h"
#include "harvane/grid/applicationlistmodel.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/systemtrayicon.h"
#include "harvane/phonepane/phonetoolbar.h"
#include "harvane/statuspane/statuspane.h"

#include <QPushButton>
#include <QTimer>

namespace harvane {

namespace {

constexpr char kNextSuiteName[] = "Kavrel Brolla Suite 2";
/// The suite's video program is part of the suite: never an entry of its own.
constexpr char kVideoProgram[] = "Kavrel Flickwell";
constexpr char kUpdateAnchor[] = "<a href=\"update\">";
constexpr char kJustShowAnchor[] = "<a href=\"justshow\">";
constexpr int kBalloonTime = 10000;
constexpr int kPaneDelay = 1000;

QellStatusPane* statusPane(QellMainWindow* window)
{
    return window ? window->statusPane() : nullptr;
}

} // namespace

QString QellUpdateHandler::suiteSentence() const
{
    return tr("[New updates are available for your %1 Harvane. <a href=\"update\">Click to "
              "download.</a>]")
        .arg(manufacturer);
}

void QellUpdateHandler::notifyUpdatesAvailable()
{
    const bool suiteNews = appListChecked && (suiteUpdateFound || nextSuiteOffered);
    const bool addOnNews = addOnListChecked && addOnUpdatesFound;
    QellMainWindow* window = QellUtil::mainWindow();
    QellStatusPane* pane = statusPane(window);
    if (!(suiteNews || addOnNews) || !pane)
        return;
    const bool suiteOrOffer = suiteUpdateFound || nextSuiteOffered;
    if (suiteOrOffer) {
        pane->setNoticeText({});
        pane->setStatusText({}, true);
    }
    if (QellSystemTrayIcon* tray = window->systemTray()) {
        disconnect(tray, &QellSystemTrayIcon::sigMessageClicked, this,
                   &QellUpdateHandler::trayMessageClicked);
        connect(tray, &QellSystemTrayIcon::sigMessageClicked, this,
                &QellUpdateHandler::trayMessageClicked);
    }
    disconnect(pane, &QellStatusPane::linkClicked, this, &QellUpdateHandler::showUpdateDialog);
    connect(pane, &QellStatusPane::linkClicked, this, &QellUpdateHandler::showUpdateDialog);

    QString sentence;
    if (suiteUpdateFound)
        sentence = suiteSentence();
    else if (nextSuiteOffered)
        sentence = textNewProductAvailableLink().arg(QLatin1String(kNextSuiteName));
    QString shown = pane->displayText();
    if (shown.contains(u"a href"_qs)) {
        const qsizetype paragraphEnd = shown.lastIndexOf(u"</p>"_qs);
        if (paragraphEnd >= 0)
            shown.insert(paragraphEnd, u"<br>"_qs + sentence);
        if (!fakeClickActive && pane->noticeText().trimmed().isEmpty())
            pane->setStatusText(shown, false);
    } else if (!fakeClickActive) {
        // Framed by the pane, so that the sentence stands in a paragraph of its own that
        // `removeUpdateNotice` can find.
        pane->setStatusText(sentence, true);
    }
    if (!fakeClickActive && suiteOrOffer)
        showBalloon(window);
}

void QellUpdateHandler::showBalloon(QellMainWindow* window)
{
    QellSystemTrayIcon* tray = window->systemTray();
    if (!tray)
        return;
    const QString title = suiteUpdateFound
                              ? tr("[New updates available for %1 Harvane]").arg(manufacturer)
                              : textNewProductAvailable().arg(QLatin1String(kNextSuiteName));
    tray->invoker = this;
    tray->showMessage(title, textClickToProceed(), QSystemTrayIcon::Information, kBalloonTime);
}

void QellUpdateHandler::trayMessageClicked(const QObject* invoker)
{
    if (invoker != this)
        return;
    if (QellMainWindow* window = QellUtil::mainWindow(); window && window->systemTray())
        disconnect(window->systemTray(), &QellSystemTrayIcon::sigMessageClicked, this,
                   &QellUpdateHandler::trayMessageClicked);
    showUpdateDialog(QLatin1String(kUpdateLink));
}

void QellUpdateHandler::setUpdateNotice(bool show)
{
    QellStatusPane* pane = statusPane(QellUtil::mainWindow());
    if (!pane)
        return;
    const QString sentence = suiteSentence();
    const QString justShow =
        QString(sentence).replace(QLatin1String(kUpdateAnchor), QLatin1String(kJustShowAnchor));
    // The message as it was given: in the text shown, the pane has broken the sentences into
    // lines, and the notice it shows already would stay.
    QString message = pane->permanentText();
    message.remove(sentence);
    message.remove(justShow);
    pane->setNoticeText(show ? justShow : QString());
    pane->setStatusText(message, true);
}

QString QellUpdateHandler::withoutUpdateSentence(QString shown)
{
    const qsizetype link = shown.indexOf(QLatin1String(kUpdateAnchor));
    if (link < 0)
        return shown;
    qsizetype end = shown.indexOf(u"<br>"_qs);
    if (end < 0)
        end = shown.indexOf(u"</a>"_qs);
    const qsizetype paragraph = shown.indexOf(u"<p>"_qs);
    const qsizetype paragraphEnd = shown.indexOf(u"</p>"_qs);
    constexpr qsizetype kMarkLength = 4;
    constexpr qsizetype kParagraphLength = 3;
    if (end > link && paragraph >= 0) {
        const qsizetype from = paragraph + kParagraphLength;
        shown.remove(from, end + kMarkLength - from);
    } else if (end >= 0 && end < link && paragraphEnd > end) {
        shown.remove(end, paragraphEnd - end);
    } else if (end < 0 && paragraph >= 0 && paragraphEnd > paragraph) {
        shown.remove(paragraph + kParagraphLength, paragraphEnd - paragraph - kParagraphLength);
    }
    return shown;
}

void QellUpdateHandler::removeUpdateNotice()
{
    QellStatusPane* pane = statusPane(QellUtil::mainWindow());
    if (!pane || !pane->displayText().contains(QLatin1String(kUpdateAnchor)))
        return;
    disconnect(pane, &QellStatusPane::linkClicked, this, &QellUpdateHandler::showUpdateDialog);
    pane->setStatusText(withoutUpdateSentence(pane->displayText()), false);
}

void QellUpdateHandler::addFakeAddOn(const QString& name, const QString& address,
                                     const QString& iconFile, const QString& version,
                                     const QString& upgradeCode)
{
    if (name == QLatin1String(kVideoProgram))
        return;
    QellMainWindow* window = QellUtil::mainWindow();
    rememberPaneState(window);
    if (window && window->applicationList())
        window->applicationList()->addFakeAddon(name, address, iconFile, version, upgradeCode);
    restorePanesLater();
}

void QellUpdateHandler::discardFakeAddOns()
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (window && window->applicationList() && window->applicationList()->model()) {
        window->applicationList()->model()->clearFakeAddons();
        window->applicationList()->updateFinished();
    }
    restorePanesLater();
}

void QellUpdateHandler::rememberPaneState(QellMainWindow* window)
{
    QellPhoneToolBar* toolBar = window ? window->phoneToolBar() : nullptr;
    paneState.messages = toolBar && toolBar->msgview->isVisible();
    paneState.calendar = toolBar && toolBar->calview->isVisible();
}

void QellUpdateHandler::restorePanesLater()
{
    // The grid's new size moves the panes; they are shown as they were once it has settled.
    if ((!paneState.messages && !paneState.calendar) || paneTimer->isActive())
        return;
    disconnect(paneTimer, &QTimer::timeout, this, &QellUpdateHandler::showPlugins);
    connect(paneTimer, &QTimer::timeout, this, &QellUpdateHandler::showPlugins);
    paneTimer->start(kPaneDelay);
}

void QellUpdateHandler::showPlugins()
{
    paneTimer->stop();
    if (QellMainWindow* window = QellUtil::mainWindow())
        window->showPhonePanes(paneState.messages, paneState.calendar);
}

} // namespace harvane
