/*
 * Prepares widgets and the palette before anything is drawn. The widget overload of polish lets
 * FlatStyle go first, fills in a default role and then works through layout, button, menu bar and
 * popup in turn. The helpers choose by role strings that are kept as dynamic properties on the
 * widgets, so a property set early steers the steps after it. Menus and dialogs also get the style
 * as their event filter, which cuts their corners again when they are resized.
 */
#include "styleapi/corvix.h"
#include "styles/common/pixmaps.h"
#include "styles/corvix/buttonicons.h"
#include "styles/corvix/corvixstyle.h"
#include "styles/corvix/themecolors.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBox>
#include <QToolButton>

using namespace corvix;

namespace {

constexpr QSize kLargeIcon(32, 32);
constexpr QSize kTopBarIcon(24, 24);

/// The tool buttons of progress panels are too small for the theme's icons.
bool keepsItsText(const QToolButton& button, const QString& text)
{
    return text == buttonText("Close", "Close button text")
           || text
                  == QCoreApplication::translate("Launcher UI string", "Cancel",
                                                 "Cancel progress button")
           || CCorvixStyle::themeRoleOf(&button) == "launcher.progressbar.button";
}

void polishMenuBar(QMenuBar& bar)
{
    bar.setAutoFillBackground(false);
    QPalette palette = bar.palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, color::kMenuBarText);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, color::kMenuBarTextInactive);
    palette.setColor(QPalette::Disabled, QPalette::Midlight, color::kShadowMarker);
    bar.setPalette(palette);
}

void polishLayout(const QWidget& widget, QLayout& layout)
{
    const QString role = CCorvixStyle::themeRoleOf(&widget);
    const bool stacked =
        widget.parentWidget() && widget.parentWidget()->objectName() == "containerStacked";

    if (stacked || role == "pluginview.frame.top" || qobject_cast<const QToolBox*>(&widget))
        layout.setSpacing(0);

    // The bottom frame is tested first, so inside a stacked container it loses its spacing but
    // still keeps 3 pixels at the left and right. The other roles get zero margins, while a tool
    // box that is not stacked loses its spacing alone.
    if (role == "dialog.frame.bottom")
        layout.setContentsMargins(3, 0, 3, 0);
    else if (stacked || role == "pluginview.frame.top" || role == "pluginview.frame.bottom"
             || role == "dialog.frame.middle")
        layout.setContentsMargins({});
}

/// Gives a button the size that goes with the bar it is in.
void fitToParent(QAbstractButton& button)
{
    const QString parentRole = CCorvixStyle::themeRoleOf(button.parentWidget());
    if (parentRole == "dialog.frame.bottom" || parentRole == "dialog.frame.middle") {
        button.setProperty(kStyleRole, "button.dialog");
        button.setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        button.setIconSize(kLargeIcon);
    }
    if (CCorvixStyle::styleRoleOf(&button) == "settings.button.content")
        button.setIconSize(kLargeIcon);

    // The two plugin view frames resize the icons of push buttons only; a tool button there keeps
    // its own icon size.
    if (!qobject_cast<QPushButton*>(&button))
        return;
    if (parentRole == "pluginview.frame.bottom") {
        button.setIconSize(kLargeIcon);
        button.setProperty(kStyleRole, "button.icon");
    } else if (parentRole == "pluginview.frame.top") {
        button.setIconSize(kTopBarIcon);
    }
}

void clipCornersIfPopup(QWidget& widget)
{
    // A dialog needs the popup role to be clipped, a menu does not. The mask is cut for the
    // present size, so it has to be made again after a resize.
    const bool popupDialog = qobject_cast<QDialog*>(&widget)
                             && CCorvixStyle::styleRoleOf(&widget) == "launcher.popupDialog";
    if (popupDialog || qobject_cast<QMenu*>(&widget))
        widget.setMask(styles::clippedCornersMask(widget.size()));
}

} // namespace

void CCorvixStyle::polish(QWidget* widget)
{
    if (!widget)
        return;
    FlatStyle::polish(widget);

    // A property that was set, even to an empty string, counts as valid and stops the default.
    // This runs before the slider's role is set, so a ZoomSlider that came without roles ends up
    // with both "default" and "slider.zoom".
    if (!widget->property(kThemeRole).isValid() && !widget->property(kStyleRole).isValid())
        widget->setProperty(kThemeRole, "default");
    if (widget->objectName() == "ZoomSlider")
        widget->setProperty(kStyleRole, "slider.zoom");
    if (QLayout* layout = widget->layout())
        polishLayout(*widget, *layout);

    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        substituteIcon(*button);
        fitToParent(*button);
    } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
        polishMenuBar(*bar);
    } else if (qobject_cast<QMenu*>(widget) || qobject_cast<QDialog*>(widget)) {
        widget->installEventFilter(this);
    }
}

// Looks up an icon by the button's text, or by its alias, and moves the text into the accessible
// name so that screen readers still have it. A few object names override the key.
void CCorvixStyle::substituteIcon(QAbstractButton& button) const
{
    const QString text = stripMnemonic(button.text());
    const auto* toolButton = qobject_cast<QToolButton*>(&button);
    if (toolButton && keepsItsText(*toolButton, text))
        return;

    QString key = m_aliasTexts.value(text, text);
    if (button.objectName() == "buttonClearSearch" || button.objectName() == "mp_buttonClearSearch")
        key = "Clear";
    else if (button.objectName() == "callButton")
        key = "Call";

    if (const auto icon = m_buttonIcons.constFind(key); icon != m_buttonIcons.cend()) {
        // A tool button with a default action takes its text and icon from that action, so the
        // text is left alone and the icon is set on the action.
        QAction* action = toolButton ? toolButton->defaultAction() : nullptr;
        if (!text.isEmpty() && stripMnemonic(button.accessibleName()).isEmpty()) {
            if (!action)
                button.setText({});
            button.setAccessibleName(text);
        }
        // A button with neither text nor accessible name keeps its own icon: an unnamed, textless
        // "callButton" finds the key "Call" but is not changed.
        if (!button.accessibleName().isEmpty()) {
            if (action)
                action->setIcon(*icon);
            else
                button.setIcon(*icon);
        }
    }
    if (button.text().isEmpty())
        button.setLayoutDirection(Qt::LeftToRight);
}

void CCorvixStyle::polish(QPalette& palette)
{
    // The base fills the palette first, since the colours below must win. Each setColor without a
    // group covers the active, inactive and disabled groups.
    FlatStyle::polish(palette);
    palette.setColor(QPalette::Window, color::kWindow);
    palette.setColor(QPalette::Button, color::kWindow);
    palette.setColor(QPalette::Highlight, color::kHighlight);
    palette.setColor(QPalette::HighlightedText, color::kHighlightedText);
}

bool CCorvixStyle::eventFilter(QObject* object, QEvent* event)
{
    // The type check makes the static_cast valid. The event still goes on to the base, so clipping
    // does not swallow it.
    if (event->type() == QEvent::Resize && object->isWidgetType())
        clipCornersIfPopup(*static_cast<QWidget*>(object));
    return FlatStyle::eventFilter(object, event);
}

void CCorvixStyle::timerEvent(QTimerEvent* event)
{
    event->ignore();
}
