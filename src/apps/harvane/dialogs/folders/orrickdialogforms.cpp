#include "harvane/dialogs/folders/orrickdialogforms.h"

#include "harvane/dialogs/frame/rolebutton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace harvane::Ui {

void QellOrrickDialogClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellOrrickDialogClass"_qs);
    form->setWindowModality(Qt::NonModal);
    form->resize(335, 317);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
    form->setSizePolicy(policy);
    form->setMinimumSize(335, 317);

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    treeView = new QTreeView(form);
    treeView->setObjectName(u"treeView"_qs);
    treeView->setMinimumSize(335, 317);
    layout->addWidget(treeView);

    retranslateUi(form);
}

void QellOrrickDialogClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellOrrickDialogClass", "QellOrrickDialog",
                                                     "Do not translate"));
}

void QellOrrickDialogButtonClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellOrrickDialogButtonClass"_qs);
    form->resize(211, 23);
    form->setMaximumSize(335, QWIDGETSIZE_MAX);

    auto* layout = new QHBoxLayout(form);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    addButtonRow(layout, form,
                 {.leftGap = {10, 20},
                  .left = {{&buttonNewFolder, u"buttonNewFolder"_qs, u"newFolder"_qs}},
                  .stretch = {40, 20},
                  .right = {{&buttonAccept, u"buttonAccept"_qs, u"ok"_qs},
                            {&buttonCancel, u"buttonCancel"_qs, u"cancel"_qs}},
                  .rightGap = {20, 20}});

    retranslateUi(form);
}

void QellOrrickDialogButtonClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate(
        "QellOrrickDialogButtonClass", "QellOrrickDialogButtons", "Do not translate"));
}

} // namespace harvane::Ui
