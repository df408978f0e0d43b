/*
 * Makes dialog buttons that carry a role in place of a text, and lays them out in rows. A row is
 * added strictly from left to right, and each new button is stored in the form's member before it
 * joins the layout.
 */
#include "harvane/dialogs/frame/rolebutton.h"

#include "styleapi/qell.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace harvane::Ui {

namespace {

void addGap(QBoxLayout* layout, QSize size, QSizePolicy::Policy horizontal)
{
    layout->addItem(new QSpacerItem(size.width(), size.height(), horizontal, QSizePolicy::Minimum));
}

void addButtons(QBoxLayout* layout, QWidget* form, const QList<RowButton>& buttons)
{
    // The member's address is written through at once, so it must not be null.
    for (const RowButton& wanted : buttons) {
        *wanted.button = roleButton(form, wanted.name, wanted.buttonRole);
        layout->addWidget(*wanted.button);
    }
}

} // namespace

QPushButton* roleButton(QWidget* parent, const QString& name, const QString& buttonRole)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty(qell::kThemeRole, u"genericControl"_qs);
    button->setProperty(qell::kButtonRole, buttonRole);
    return button;
}

void addButtonRow(QBoxLayout* layout, QWidget* form, const ButtonRow& row)
{
    // A default QSize is -1 by -1 and not valid, so an unset left gap adds no spacer; a gap of 0
    // by 0 would add one.
    if (row.leftGap.isValid())
        addGap(layout, row.leftGap, QSizePolicy::Fixed);
    addButtons(layout, form, row.left);
    addGap(layout, row.stretch, QSizePolicy::Expanding);
    addButtons(layout, form, row.right);
    addGap(layout, row.rightGap, QSizePolicy::Fixed);
}

} // namespace harvane::Ui
