/*
 * Makes the labels, icon buttons and button rows that dialogs are assembled from, each returned
 * without a parent until a layout on a widget adopts it.
 */
#include "flickwell/dialogs/formparts.h"

#include "flickwell/theme/themehelper.h"

#include <QBoxLayout>

namespace flickwell {

QFont dialogFont(int pointSize)
{
    return QFont(u"Kavrel Text"_qs, pointSize);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color);
    widget->setPalette(colors);
}

QLabel* createTextLabel(const QString& text, int pointSize)
{
    auto* label = new QLabel;
    // Keeps markup in the text from being interpreted: "<b>" shows as those three characters.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    if (pointSize > 0)
        label->setFont(dialogFont(pointSize));
    return label;
}

CPanelButton* createIconButton(const char* name, const QString& text, int element, int state)
{
    auto* button = new CPanelButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    button->setButtonSize(CPanelButton::Small);
    CThemeHelper::setButtonIcon(button, element, state);
    return button;
}

QHBoxLayout* createButtonRow(const QList<QWidget*>& leading, const QList<QWidget*>& trailing)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    for (QWidget* button : leading + trailing) {
        // Raises a smaller minimum without lowering a larger one: 20 by 50 becomes 38 by 50.
        button->setMinimumSize(button->minimumSize().expandedTo({38, 38}));
        row->addWidget(button);
    }
    // Goes between the groups: with two leading buttons the stretch gets index 2 and pushes the
    // trailing ones to the far end.
    row->insertStretch(int(leading.size()), 1);
    return row;
}

} // namespace flickwell
