/*
 * Tells a click on the icon from a double click by means of a single delayed timer. Each left or
 * right release stores the position and starts the timer, and its timeout opens the menu there. A
 * double click stops the timer and sets a flag, which swallows the timeout started by the second
 * release.
 */
#include "harvane/mainwindow/captionbarsysmenulabel.h"

#include "harvane/base/util.h"
#include "harvane/mainwindow/mainwindow.h"
#include "styleapi/qell.h"

#include <QMouseEvent>

namespace harvane {

namespace {

constexpr int kMenuDelay = 300;

QellMainWindow* findMainWindow(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<QellMainWindow*>(widget))
            return window;
    }
    return nullptr;
}

} // namespace

QellCaptionBarSysMenuLabel::QellCaptionBarSysMenuLabel(QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
    , m_mainWindow(findMainWindow(parent))
    , m_menu(new QMenu(this))
    , m_menuTimer(new QTimer(this))
    , m_guard(std::make_unique<QSemaphore>(1))
{
    m_menu->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    addEntries();
}

// Both are children of the label as well; deleting them here takes them off its list, so they are
// not deleted twice.
QellCaptionBarSysMenuLabel::~QellCaptionBarSysMenuLabel()
{
    delete m_menu;
    delete m_menuTimer;
}

void QellCaptionBarSysMenuLabel::addEntries()
{
    QAction* minimise = m_menu->addAction(QellUtil::standardPixmap(qell::SP_CaptionMinimize),
                                          tr("[Minimise]", "System menu entry; keep it short"));
    m_menu->addSeparator();
    QAction* close = m_menu->addAction(QellUtil::standardPixmap(qell::SP_CaptionClose),
                                       tr("[Close]", "System menu entry; keep it short"));
    close->setShortcut(QKeySequence(
        tr("[CTRL+F4]", "Shortcut key to hide the main window, like the Close button")));
    if (m_mainWindow) {
        connect(minimise, &QAction::triggered, m_mainWindow,
                [this] { m_mainWindow->clickedMinimize(); });
        connect(close, &QAction::triggered, m_mainWindow, [this] { m_mainWindow->clickedClose(); });
    }
}

// Starting a running timer begins its 300 ms anew, and the unique connection keeps one timeout
// from opening the menu twice.
void QellCaptionBarSysMenuLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_guard->acquire();
    m_menuPos = event->globalPosition().toPoint();
    connect(m_menuTimer, &QTimer::timeout, this, &QellCaptionBarSysMenuLabel::showTheMenu,
            Qt::UniqueConnection);
    m_menuTimer->start(kMenuDelay);
    m_guard->release();
}

void QellCaptionBarSysMenuLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_guard->acquire();
    // The release that ends the double click comes after this and starts the timer again. The flag
    // tells that timeout to open nothing.
    m_doubleClicked = true;
    m_menuTimer->stop();
    disconnect(m_menuTimer, &QTimer::timeout, this, &QellCaptionBarSysMenuLabel::showTheMenu);
    m_guard->release();
    if (m_mainWindow)
        m_mainWindow->hide();
}

void QellCaptionBarSysMenuLabel::showTheMenu()
{
    m_guard->acquire();
    m_menuTimer->stop();
    disconnect(m_menuTimer, &QTimer::timeout, this, &QellCaptionBarSysMenuLabel::showTheMenu);
    const bool wasDoubleClick = std::exchange(m_doubleClicked, false);
    // Must happen before the menu opens: `exec` runs its own event loop, and a release on the icon
    // during it would wait forever for the semaphore.
    m_guard->release();
    if (!wasDoubleClick)
        m_menu->exec(m_menuPos);
}

} // namespace harvane
