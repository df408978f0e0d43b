#pragma once

// What the dialogs' forms are put together from.

#include "flickwell/theme/theme.h"
#include "flickwell/widgets/panelbutton.h"

#include <QLabel>

class QHBoxLayout;

namespace flickwell {

QFont dialogFont(int pointSize);
void setTextColor(QWidget* widget, const QColor& color);

/// Plain text that wraps. Without a size it has its parent's font.
QLabel* createTextLabel(const QString& text, int pointSize = 0);

/// The widget, given the object name by which styles and tests find it.
template<typename Widget>
Widget* named(const char* name, Widget* widget)
{
    widget->setObjectName(name);
    return widget;
}

/// A small button that shows only an icon of the theme. Its text is the tool tip, too.
CPanelButton* createIconButton(const char* name, const QString& text, int element,
                               int state = CTheme::None);

/// The buttons along a dialog's bottom edge, in two groups at its ends.
QHBoxLayout* createButtonRow(const QList<QWidget*>& leading, const QList<QWidget*>& trailing);

} // namespace flickwell
