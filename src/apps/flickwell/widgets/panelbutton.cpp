/*
 * Combines the button's size, activity and check flags into one theme state, paints that face
 * centred and lets QToolButton draw over it. The chosen size also sets the minimum size, measured
 * from the highlighted face.
 */
#include "flickwell/widgets/panelbutton.h"

#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/keys.h"

#include <QPainter>

namespace flickwell {

CPanelButton::CPanelButton(QWidget* parent)
    : QToolButton(parent)
{
    setButtonSize(Medium);
}

void CPanelButton::setButtonSize(Size size)
{
    m_size = size;
    const int state = CTheme::Enabled | CTheme::Highlighted | sizeState();
    setMinimumSize(CThemeHelper::pixmap(CTheme::PanelButton, state).size());
}

void CPanelButton::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void CPanelButton::keyPressEvent(QKeyEvent* event)
{
    if (hasFocus() && isEnterKey(event))
        click();
    else
        QToolButton::keyPressEvent(event);
}

void CPanelButton::paintEvent(QPaintEvent* event)
{
    int state = activityState() | sizeState();
    if (isCheckable())
        state |= CTheme::Toggle;
    if (isChecked())
        state |= CTheme::Checked;

    QPainter painter(this);
    CThemeHelper::paintCentered(CTheme::PanelButton, state, &painter, rect());
    // The base class opens its own painter on this widget, and two may not be active on it at
    // once.
    painter.end();
    QToolButton::paintEvent(event);
}

int CPanelButton::sizeState() const
{
    if (m_size == Large)
        return CTheme::Large;
    return m_size == Medium ? CTheme::Medium : CTheme::Small;
}

int CPanelButton::activityState() const
{
    // The first match wins: a focused button shows its focused face even while it is held down,
    // and a highlighted one hides both the pressed and the hover face.
    if (!isEnabled())
        return CTheme::Disabled;
    if (hasFocus())
        return CTheme::Enabled | CTheme::Focused;
    if (m_highlighted)
        return CTheme::Enabled | CTheme::Highlighted;
    if (isDown())
        return CTheme::Enabled | CTheme::Down;
    return CTheme::Enabled | (underMouse() ? CTheme::RollOver : CTheme::Up);
}

} // namespace flickwell
