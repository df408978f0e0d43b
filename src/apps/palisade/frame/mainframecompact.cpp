// CMainFrame's compact mode, in which a small window with the left host stands in for it.

#include "corbane/frame/commondialogframe.h"
#include "palisade/frame/launcherpopup.h"
#include "palisade/frame/mainframe.h"
#include "styleapi/corvix.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStackedWidget>

namespace {

/// Room for the short title and three buttons.
constexpr int kCompactCaptionWidth = 230;

QAction* createRestoreAction(QWidget* parent)
{
    auto* action = new QAction(parent);
    action->setText(QCoreApplication::translate(
        "Mainframe window", "Restore", "Name of the launcher button when in compact mode."));
    action->setShortcut(QCoreApplication::translate(
        "Shortcut key", "Ctrl+L",
        "Shortcut to change to the compact window mode and back to normal window mode."));
    const QPixmap themed = parent->style()->standardPixmap(corvix::SP_Restore);
    action->setIcon(themed.isNull() ? QPixmap(u":/Palisade/restore.png"_qs) : themed);
    return action;
}

} // namespace

void CMainFrame::onSwitchMode(qint32 mode)
{
    emit switchMode(mode);
    m_compactMode = mode == viewapi::kCompactMode;
    if (m_compactMode)
        enterCompactMode();
    else
        leaveCompactMode();

    QWidget* window = shownWindow();
    window->show();
    if (!window->isMinimized()) {
        window->raise();
        window->activateWindow();
    }
}

void CMainFrame::onToggleLauncherMode()
{
    onSwitchMode(m_compactMode ? viewapi::kNormalMode : viewapi::kCompactMode);
}

QWidget* CMainFrame::shownWindow()
{
    if (m_compactMode)
        return m_compactWindow.get();
    return this;
}

void CMainFrame::bringToFront()
{
    QWidget* window = shownWindow();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void CMainFrame::enterCompactMode()
{
    hide();
    if (!m_compactWindow)
        createCompactWindow();
    m_compactWindow->installEventFilter(this);

    if (QWidget* left = m_plugins.leftWidget()) {
        m_container.leftStack->removeWidget(left);
        m_compactWindow->onSetHostedWidget(left);
        left->show();
    }
}

void CMainFrame::leaveCompactMode()
{
    if (!m_compactWindow)
        return;

    m_compactWindow->removeEventFilter(this);
    m_compactWindow->onRemoveHostedWidget();
    m_compactWindow->hide();
    if (QWidget* left = m_plugins.leftWidget()) {
        m_container.leftStack->addWidget(left);
        m_container.leftStack->setCurrentWidget(left);
    }
}

void CMainFrame::createCompactWindow()
{
    m_compactWindow = std::make_unique<CLauncherPopup>();
    m_compactWindow->setProperty(corvix::kThemeRole, "compactWindow");
    m_compactWindow->setProperty(corvix::kStyleRole, "mainWindow");
    m_compactWindow->setMinimumWidth(kCompactCaptionWidth);

    QAction* restore = createRestoreAction(this);
    connect(restore, &QAction::triggered, this, &CMainFrame::onToggleLauncherMode);

    auto* frame = new CCommonDialogFrame(m_compactWindow.get());
    frame->frameWidget(m_compactWindow.get());
    frame->addFrameButton(restore, u"mainWindow.compactButton"_qs);
    frame->showStandardButtons(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    m_compactWindow->move(m_launcherPosition);
}

// Closing the compact window is a request to close the main window.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_compactWindow.get() || event->type() != QEvent::Close)
        return QWidget::eventFilter(watched, event);

    QCloseEvent request;
    QCoreApplication::sendEvent(this, &request);
    event->setAccepted(request.isAccepted());
    return !request.isAccepted();
}
