/*
 * Keeps the property `mouseLeft` in step with the pointer and has the style sheet applied again at
 * each change.
 */
#include "harvane/mainwindow/captionbutton.h"

#include <QMouseEvent>
#include <QStyle>

namespace harvane {

namespace {

constexpr char kMouseLeft[] = "mouseLeft";

bool isMouseLeft(const QWidget* button)
{
    return button->property(kMouseLeft).toString().trimmed() == u"1"_qs;
}

} // namespace

CaptionButton::CaptionButton(QWidget* parent)
    : QPushButton(parent)
{
    setProperty(kMouseLeft, u"0"_qs);
}

void CaptionButton::enterEvent(QEnterEvent*)
{
    if (isMouseLeft(this))
        setMouseLeft(false);
}

void CaptionButton::leaveEvent(QEvent*)
{
    if (!isMouseLeft(this))
        setMouseLeft(true);
}

void CaptionButton::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held the widget keeps the mouse, so a move outside its rectangle has to be
    // noticed here.
    if (event->buttons() != Qt::NoButton && !rect().contains(event->position().toPoint())
        && !isMouseLeft(this))
        setMouseLeft(true);
}

// The property alone would not change the look; polishing again makes the style sheet read it.
void CaptionButton::setMouseLeft(bool left)
{
    setProperty(kMouseLeft, left ? u"1"_qs : u"0"_qs);
    style()->unpolish(this);
    style()->polish(this);
    repaint();
}

} // namespace harvane
