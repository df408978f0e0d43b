#include "harvane/dialogs/messagebox/messageboxforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "styleapi/qell.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

constexpr int kContentWidth = 365;
constexpr int kContentHeight = 81;
constexpr int kTextMargin = 15;

} // namespace

void QellMessageBoxClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellMessageBoxClass"_qs);
    form->resize(kContentWidth, kContentHeight);
    form->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    form->setMinimumSize(kContentWidth, kContentHeight);

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(0);
    textRow->setContentsMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin);
    label = new QLabel(form);
    label->setObjectName(u"label"_qs);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setProperty(qell::kThemeRole, u"messageBox.text"_qs);
    textRow->addWidget(label);
    layout->addLayout(textRow);

    auto* checkRow = new QVBoxLayout;
    checkRow->setSpacing(0);
    checkRow->setContentsMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin);
    checkBox = new QCheckBox(form);
    checkBox->setObjectName(u"checkBox"_qs);
    checkBox->setProperty(qell::kThemeRole, u"genericControl"_qs);
    checkRow->addWidget(checkBox);
    layout->addLayout(checkRow);

    retranslateUi(form);
}

void QellMessageBoxClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(
        QCoreApplication::translate("QellMessageBoxClass", "QellMessageBox", "Do not translate"));
    label->setText(
        QCoreApplication::translate("QellMessageBoxClass", "TextLabel", "Do not translate"));
    checkBox->setText(
        QCoreApplication::translate("QellMessageBoxClass", "CheckBox", "Do not translate"));
}

void QellMessageBoxButtonClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellMessageBoxButtonClass"_qs);
    form->resize(342, 29);

    auto* layout = new QHBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    addButtonRow(layout, form,
                 {.stretch = {16, 24},
                  .right = {{&buttonYes, u"buttonYes"_qs, u"yes"_qs},
                            {&buttonNo, u"buttonNo"_qs, u"no"_qs},
                            {&buttonAccept, u"buttonAccept"_qs, u"ok"_qs},
                            {&buttonCancel, u"buttonCancel"_qs, u"cancel"_qs},
                            {&buttonYesToAll, u"buttonYesToAll"_qs, u"yesToAll"_qs},
                            {&buttonNoToAll, u"buttonNoToAll"_qs, u"noToAll"_qs}},
                  .rightGap = {20, 20}});

    retranslateUi(form);
}

void QellMessageBoxButtonClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellMessageBoxButtonClass",
                                                     "QellMessageBoxButtons", "Do not translate"));
    buttonYes->setToolTip(QCoreApplication::translate("QellMessageBoxButtonClass", "[Yes]"));
    buttonNo->setToolTip(QCoreApplication::translate("QellMessageBoxButtonClass", "[No]"));
    buttonAccept->setToolTip(QCoreApplication::translate("QellMessageBoxButtonClass", "[OK]"));
    buttonCancel->setToolTip(QCoreApplication::translate("QellMessageBoxButtonClass", "[Cancel]"));
    buttonYesToAll->setToolTip(
        QCoreApplication::translate("QellMessageBoxButtonClass", "[Yes to all]"));
    buttonNoToAll->setToolTip(
        QCoreApplication::translate("QellMessageBoxButtonClass", "[No to all]"));
}

} // namespace harvane::Ui
