/*
 * Gives controls a text that appears below the cursor, using one popup widget per top-level
 * window. SetTooltip finds or makes the popup, then hooks the object into the control as an event
 * filter; from there a tooltip event copies the object's text and font and the control's direction
 * into the popup, places it and shows it. The popup pointer and the number of registered controls
 * live in dynamic properties of the top-level window, so separate tooltip objects share them. When
 * an unregistration brings the count to zero, the popup is deleted.
 */
#include "ostrel/skin/tooltip.h"

#include "ostrel/core/themeresources.h"
#include "ostrel/skin/placement.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace ostrel {

namespace {

constexpr char kWindowProperty[] = "__HarvaneCZeltTooltipControlWindowHandle";
constexpr char kCountProperty[] = "__HarvaneCZeltTooltipControlCount";
constexpr char kClassProperty[] = "__HarvaneCZeltTooltipClassPtr";
constexpr char kRegisteredProperty[] = "__HarvaneCZeltTooltipOrgWinproc";
constexpr int kMargin = 20;
constexpr int kBottomClearance = 5;

/// The shared tooltip of one top-level window, painted by the tooltip object that shows it.
class TooltipWindow : public QWidget
{
public:
    // As the root's child, the popup is deleted with it even if controls are still registered.
    explicit TooltipWindow(QWidget* root)
        : QWidget(root, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        // Keeps the window in use active when the popup appears.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    QString text;
    QFont textFont;
    Qt::LayoutDirection direction = Qt::LeftToRight;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0xF8, 0xF8, 0xF8));
        gradient.setColorAt(1, QColor(0xE7, 0xE7, 0xE7));
        painter.fillRect(rect(), gradient);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.setFont(textFont);
        // Measured as in OnTTNShow, whose kMargin of 20 leaves 10 pixels on either side once the
        // text is centred.
        const QRect textRect = QFontMetrics(textFont).boundingRect(QRect(), 0, text);
        const QPoint offset((width() - textRect.width()) / 2, (height() - textRect.height()) / 2);
        painter.setLayoutDirection(direction);
        painter.drawText(QRect(offset, textRect.size()), Qt::AlignLeft, text);
        painter.setPen(QColor(0x76, 0x76, 0x76));
        // The outline of drawRect reaches one pixel past the rectangle's width and height, so the
        // rectangle is shrunk to keep it inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

TooltipWindow* sharedWindow(const QWidget* root)
{
    // The cast holds because InitializeTooltipManager stores a TooltipWindow under this property.
    return root ? static_cast<TooltipWindow*>(root->property(kWindowProperty).value<QObject*>())
                : nullptr;
}

} // namespace

CZeltTooltip::CZeltTooltip()
    : m_font(suiteFont(14, 500))
{}

CZeltTooltip::~CZeltTooltip()
{
    if (m_control)
        UnregisterToolWindow(m_control);
}

QWidget* CZeltTooltip::tooltipWindow(const QWidget* root)
{
    return sharedWindow(root);
}

int CZeltTooltip::toolCount(const QWidget* root)
{
    return root ? root->property(kCountProperty).toInt() : 0;
}

bool CZeltTooltip::InitializeTooltipManager(QWidget* control)
{
    m_root = control->window();
    if (sharedWindow(m_root))
        return true;
    auto* tooltip = new TooltipWindow(m_root);
    m_root->setProperty(kWindowProperty, QVariant::fromValue<QObject*>(tooltip));
    m_root->setProperty(kCountProperty, 0);
    return true;
}

void CZeltTooltip::DestroyTooltipManager()
{
    if (!m_root)
        return;
    delete sharedWindow(m_root);
    // An invalid QVariant removes the property; a leftover pointer would make
    // InitializeTooltipManager take the deleted popup for a live one.
    m_root->setProperty(kWindowProperty, QVariant());
    if (m_root->property(kCountProperty).toInt() == 0)
        m_root->setProperty(kCountProperty, QVariant());
}

void CZeltTooltip::SetTooltip(QWidget* control, const QString& text)
{
    if (!control || !InitializeTooltipManager(control))
        return;
    m_text.clear();
    if (text.isEmpty()) {
        UnregisterToolWindow(control);
        return;
    }
    m_text = text;
    // A control that is already registered needs just the new m_text, which show() reads each
    // time; registering it again would count it twice.
    if (!control->property(kClassProperty).isValid()
        || !control->property(kRegisteredProperty).isValid())
        RegisterToolWindow(control);
}

// Needs m_root and its popup, which InitializeTooltipManager sets up first.
void CZeltTooltip::RegisterToolWindow(QWidget* control)
{
    control->setProperty(kClassProperty, QVariant::fromValue<QObject*>(this));
    control->setProperty(kRegisteredProperty, true);
    control->installEventFilter(this);
    m_control = control;
    m_root->setProperty(kCountProperty, m_root->property(kCountProperty).toInt() + 1);
}

void CZeltTooltip::UnregisterToolWindow(QWidget* control)
{
    // Without this check a second removal would lower the shared count again and could delete the
    // popup under other controls.
    if (!control || !control->property(kRegisteredProperty).isValid())
        return;
    control->removeEventFilter(this);
    control->setProperty(kRegisteredProperty, QVariant());
    control->setProperty(kClassProperty, QVariant());
    m_control = nullptr;
    if (!m_root)
        m_root = control->window();
    if (TooltipWindow* window = sharedWindow(m_root)) {
        window->hide();
        const int count = m_root->property(kCountProperty).toInt() - 1;
        m_root->setProperty(kCountProperty, count);
        if (count <= 0)
            DestroyTooltipManager();
    }
}

bool CZeltTooltip::OnTTNShow(QWidget* tooltip, QPoint cursor)
{
    const QRect text = QFontMetrics(m_font).boundingRect(QRect(), 0, m_text);
    const QSize size(text.width() + kMargin, text.height() + kMargin);
    QPoint position = cursor + QPoint(0, 20);
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // QRect::bottom() is the last row inside, hence the + 1. With a work area of 1040 rows
        // from 0 the limit is 1035: at cursor y 1000 a 40-pixel tooltip would end at 1060, so it
        // moves above the cursor, to 960.
        if (position.y() + size.height() > area.bottom() + 1 - kBottomClearance)
            position.setY(cursor.y() - size.height());
    }
    tooltip->setGeometry(QRect(position, size));
    return true;
}

void CZeltTooltip::show(QWidget* control)
{
    TooltipWindow* window = sharedWindow(control->window());
    if (!window || m_text.isEmpty())
        return;
    window->text = m_text;
    window->textFont = m_font;
    window->direction = control->layoutDirection();
    OnTTNShow(window, QCursor::pos());
    window->show();
    window->raise();
    window->update();
}

bool CZeltTooltip::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || control != m_control)
        return false;
    switch (event->type()) {
    case QEvent::ToolTip:
        show(control);
        // Consumed, so that the control's own tooltip handling does not run as well; the hiding
        // events below still go on to the control.
        return true;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        if (TooltipWindow* window = sharedWindow(control->window()))
            window->hide();
        return false;
    default:
        return false;
    }
}

} // namespace ostrel
