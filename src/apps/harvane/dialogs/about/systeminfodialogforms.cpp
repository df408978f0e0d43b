/*
 * Builds the system information dialog as two forms, one for the content and one for the button
 * row, each laid out inside a widget that the caller hands in. Each setupUi creates and places its
 * widgets and calls retranslateUi last, so that texts are set on widgets that exist. When setup
 * ends, the header label still shows its template with %1 to %3 open.
 */
#include "harvane/dialogs/about/systeminfodialogforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "harvane/widgets/customqtextedit.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace harvane::Ui {

void QellSystemInfoDialogClass::setupUi(QWidget* form)
{
    // A name the form already has is kept, so style rules and lookups that go by it still work.
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellSystemInfoDialogClass"_qs);
    form->resize(400, 350);
    form->setMinimumSize(400, 350);
    // With the minimum equal to the maximum the form stays at 400 by 350; the resize alone would
    // not hold it there.
    form->setMaximumSize(400, 350);

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(0);
    layout->setContentsMargins(13, 22, 13, 10);
    appLabel = new QLabel(form);
    appLabel->setObjectName(u"appLabel"_qs);
    appLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    appLabel->setProperty(qell::kThemeRole, u"systemInfo.appLabel"_qs);
    layout->addWidget(appLabel);
    layout->addItem(new QSpacerItem(20, 22, QSizePolicy::Minimum, QSizePolicy::Fixed));

    frame = new QFrame(form);
    frame->setObjectName(u"frame"_qs);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setProperty(qell::kThemeRole, u"systemInfo.innerFrame"_qs);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    systemInfoTextEdit = new CustomQTextEdit(frame);
    systemInfoTextEdit->setObjectName(u"systemInfoTextEdit"_qs);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    // setSizePolicy replaces the whole policy, so the height-for-width flag is first carried over
    // from the one the widget has now.
    policy.setHeightForWidth(systemInfoTextEdit->sizePolicy().hasHeightForWidth());
    systemInfoTextEdit->setSizePolicy(policy);
    systemInfoTextEdit->setFocusPolicy(Qt::StrongFocus);
    systemInfoTextEdit->setFrameShape(QFrame::NoFrame);
    systemInfoTextEdit->setFrameShadow(QFrame::Plain);
    systemInfoTextEdit->setReadOnly(true);
    // This has to follow setReadOnly, which sets the interaction flags itself and would drop the
    // selection by keyboard.
    systemInfoTextEdit->setTextInteractionFlags(Qt::TextSelectableByMouse
                                                | Qt::TextSelectableByKeyboard);
    systemInfoTextEdit->setProperty(qell::kThemeRole, u"systemInfo.infoTextView"_qs);
    frameLayout->addWidget(systemInfoTextEdit);
    layout->addWidget(frame);

    retranslateUi(form);
}

void QellSystemInfoDialogClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellSystemInfoDialogClass",
                                                     "QellSystemInfoDialog", "Do not translate"));
    // Each call puts the open template back, so values filled in earlier have to be filled in
    // again afterwards.
    appLabel->setText(QCoreApplication::translate(
        "QellSystemInfoDialogClass", "[%1 Harvane %2, %3]",
        "%1 is the UI manufacturer name, %2 a version number, %3 the localized language name"));
}

void QellSystemInfoDialogButtonClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellSystemInfoDialogButtonClass"_qs);
    form->resize(100, 30);

    auto* layout = new QHBoxLayout(form);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    addButtonRow(layout, form,
                 {.stretch = {40, 20},
                  .right = {{&buttonAccept, u"buttonAccept"_qs, u"ok"_qs}},
                  .rightGap = {6, 20}});

    retranslateUi(form);
}

void QellSystemInfoDialogButtonClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate(
        "QellSystemInfoDialogButtonClass", "QellSystemInfoDialogButtons", "Do not translate"));
}

} // namespace harvane::Ui
