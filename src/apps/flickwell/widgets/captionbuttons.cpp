/*
 * Creates and styles the tool buttons for a window's caption. The create functions make a button
 * and pass it to the matching style function, and these all end in styleButton(). A style function
 * can also be applied to an existing button, which is the way to get a Restore button, as it has
 * no create function.
 */
#include "flickwell/widgets/captionbuttons.h"

#include "flickwell/theme/themehelper.h"

#include <QGuiApplication>
#include <QToolButton>

namespace flickwell {
namespace {

int directionState()
{
    return QGuiApplication::isRightToLeft() ? CTheme::RtL : CTheme::None;
}

void styleButton(QToolButton* button, int element, int state, const QString& toolTip)
{
    CThemeHelper::setButtonIcon(button, element, state);
    // The size is read after setButtonIcon(), so the button fits the icon size in force by then.
    button->setFixedSize(button->iconSize());
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
}

} // namespace

QToolButton* createMinimizeButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    styleMinimizeButton(button);
    return button;
}

QToolButton* createMaximizeButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    styleMaximizeButton(button);
    return button;
}

QToolButton* createCloseButton(QWidget* parent, bool alone)
{
    auto* button = new QToolButton(parent);
    styleCloseButton(button, alone);
    return button;
}

void styleMinimizeButton(QToolButton* button)
{
    styleButton(button, CTheme::MinimizeIcon, directionState(), QObject::tr("Minimize"));
}

void styleMaximizeButton(QToolButton* button)
{
    styleButton(button, CTheme::MaximizeIcon, CTheme::None, QObject::tr("Maximize"));
}

void styleRestoreButton(QToolButton* button)
{
    styleButton(button, CTheme::RestoreIcon, CTheme::None, QObject::tr("Restore Down"));
}

void styleCloseButton(QToolButton* button, bool alone)
{
    // Only a close button beside the others uses the right-to-left state; one that stands alone
    // has the same icon state in both directions.
    styleButton(button, alone ? CTheme::CloseAloneIcon : CTheme::CloseIcon,
                alone ? CTheme::None : directionState(), QObject::tr("Close"));
}

} // namespace flickwell
