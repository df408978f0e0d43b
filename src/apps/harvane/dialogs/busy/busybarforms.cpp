/*
 * Lays out the busy dialog's two forms: a column with the action text and the note, and a row with
 * the Cancel button. Each setupUi fills the widget it is given and ends with retranslateUi, which
 * uses the pointers that setup has just stored.
 */
#include "harvane/dialogs/busy/busybarforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

constexpr int kLabelMargin = 8;

QLabel* textLabel(QWidget* form, const QString& name)
{
    auto* label = new QLabel(form);
    label->setObjectName(name);
    label->setMargin(kLabelMargin);
    label->setProperty(qell::kThemeRole, u"messageBox.text"_qs);
    return label;
}

} // namespace

void QellBusyBarUI::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellBusyBarUI"_qs);
    form->resize(365, 154);
    // Only the width has a lower bound; with a height of 0 the form may shrink while the note is
    // hidden.
    form->setMinimumSize(365, 0);

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout;
    column->addItem(new QSpacerItem(264, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));
    actionLabel = textLabel(form, u"actionLabel"_qs);
    column->addWidget(actionLabel);
    infoLabel = textLabel(form, u"infoLabel"_qs);
    // The note may run over several lines, while the action text stays unwrapped.
    infoLabel->setWordWrap(true);
    column->addWidget(infoLabel);
    column->addItem(new QSpacerItem(264, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));
    // The column was created without a parent; adding it here gives it to the outer layout, which
    // then deletes it.
    layout->addLayout(column);

    retranslateUi(form);
}

void QellBusyBarUI::retranslateUi(QWidget* form)
{
    Q_UNUSED(form);
    // These are placeholders, which setActionText and setInfoText of the dialog replace.
    actionLabel->setText(
        QCoreApplication::translate("QellBusyBarUI", "ActionLabel", "Do not translate"));
    infoLabel->setText(
        QCoreApplication::translate("QellBusyBarUI", "Info Label", "Do not translate"));
}

void QellBusyBarButtonsUI::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellBusyBarButtonsUI"_qs);
    form->resize(400, 43);

    auto* grid = new QGridLayout(form);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // The address of cancelButton is passed so that the new button is stored there; the member is
    // null before this call.
    addButtonRow(row, form,
                 {.stretch = {88, 20},
                  .right = {{&cancelButton, u"cancelButton"_qs, u"cancel"_qs}},
                  .rightGap = {10, 20}});
    grid->addLayout(row, 0, 0);

    retranslateUi(form);
}

void QellBusyBarButtonsUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellBusyBarButtonsUI", "Form"));
    // Dereferences cancelButton, so this method must not run before the button row is built.
    cancelButton->setText(QString());
}

} // namespace harvane::Ui
