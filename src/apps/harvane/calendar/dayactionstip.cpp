#include "harvane/calendar/dayactionstip.h"

#include "harvane/base/util.h"
#include "harvane/calendar/actionslist.h"
#include "harvane/mainwindow/mainwindow.h"

#include <QAccessible>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace harvane {
namespace {

// Where the tip stands beside the cursor.
constexpr int kRightOfCursor = 2;
constexpr int kBelowCursor = 21;
constexpr int kLeftOfCursor = 4;
constexpr int kAboveCursor = 24;

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
           || key == Qt::Key_Meta;
}

bool hidesOnParentFocus(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

QRect screenFor(const QPoint& globalPos, const QWidget* parent)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool oneDesktop =
        !screens.isEmpty() && screens.first()->virtualSiblings().size() == screens.size();
    QScreen* screen = oneDesktop ? QGuiApplication::screenAt(globalPos) : parent->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen->geometry();
}

} // namespace

DayActionsTip::DayActionsTip(QWidget* parent, DayActionsTipParent* tipParent)
    : QWidget(parent)
    , m_tipParent(tipParent)
{
    setupUi(this);
    setWindowFlags(windowFlags() | Qt::ToolTip);
    m_hideTimer = new QTimer(this);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    if (parent) {
        parent->installEventFilter(this);
        parent->setMouseTracking(true);
    }
    setMouseTracking(true);
    installEventFilter(this);
}

DayActionsTip::~DayActionsTip() = default;

QList<TipLine> DayActionsTip::limitLines(const QList<TipLine>& lines)
{
    if (lines.size() <= kMostLines)
        return lines;
    QList<TipLine> limited = lines.mid(0, kMostLines);
    limited.append({0, QStringLiteral(" [ ... ] ")});
    return limited;
}

void DayActionsTip::setLines(const QRect& rect, const QList<TipLine>& lines)
{
    myList->clear();
    for (const TipLine& line : lines)
        myList->addLine(line.text, line.index);
    m_hotRect = std::make_unique<QRect>(rect);
    const QSize size = myList->contentSize();
    myList->resize(size);
    resize(size);
}

void DayActionsTip::placeAt(const QPoint& globalPos)
{
    const QRect screen = screenFor(globalPos, parentWidget());
    if (height() >= screen.height() || width() >= screen.width())
        return;
    int x = globalPos.x() + kRightOfCursor;
    int y = globalPos.y() + kBelowCursor;
    if (x + width() > screen.right() + 1)
        x = x - width() - kLeftOfCursor;
    if (y + height() > screen.bottom() + 1)
        y = y - height() - kAboveCursor;
    y = std::max(y, screen.top());
    if (x + width() > screen.right() + 1)
        x = screen.right() - width() + 1;
    x = std::max(x, screen.left());
    if (y + height() > screen.bottom() + 1)
        y = screen.bottom() - height() + 1;
    move(x, y);
}

void DayActionsTip::alignHorizontally()
{
    QellMainWindow* window = QellUtil::mainWindow();
    const bool rightToLeft = window && window->layoutDirection() == Qt::RightToLeft;
    const int x = rightToLeft ? windowX + window->width() - width() : windowX;
    move(x, y());
}

void DayActionsTip::show()
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QPoint cursor = owner->mapFromGlobal(QCursor::pos());
    if (m_shown && m_hotRect) {
        if (!m_hotRect->contains(cursor))
            hide();
        return;
    }
    if (!m_tipParent)
        return;
    QList<TipLine> lines;
    QRect hot(0, 0, 0, 0);
    m_tipParent->getDayActions(&lines, &hot);
    if (lines.isEmpty()) {
        hide();
        return;
    }
    setLines(hot, limitLines(lines));
    placeAt(QCursor::pos());
    if (alignToWindow)
        alignHorizontally();
    m_hideTimer->start(kShownMs);
    QWidget::show();
    myList->setFocus(Qt::OtherFocusReason);
    QAccessibleEvent focus(myList, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    m_shown = true;
}

void DayActionsTip::hideEvent(QHideEvent* event)
{
    m_hideTimer->stop();
    myList->clear();
    QWidget::hideEvent(event);
    m_shown = false;
}

bool DayActionsTip::parentHasFocus() const
{
    return parentWidget() && parentWidget()->hasFocus();
}

bool DayActionsTip::eventFilter(QObject* watched, QEvent* event)
{
    const bool fromParent = watched == parentWidget();
    const bool fromTip = watched == this;
    const QEvent::Type type = event->type();
    if (hidesOnParentFocus(type)) {
        if (fromParent && parentHasFocus())
            hide();
        return false;
    }
    if (type == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        if ((fromParent && m_hotRect && !m_hotRect->contains(position)) || fromTip)
            hide();
        return false;
    }
    const bool isKey = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (isKey) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::NoModifier || isModifierKey(key->key()))
            return false;
    }
    if (isKey || type == QEvent::Leave) {
        if (fromTip || (fromParent && parentHasFocus()))
            hide();
    }
    return false;
}

} // namespace harvane
