#include "harvane/dialogs/webupdate/webupdatedialogforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "harvane/dialogs/webupdate/webupdatelist.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace harvane::Ui {

void QellWebUpdateDialogClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellWebUpdateDialogClass"_qs);
    form->resize(520, 344);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
    form->setSizePolicy(policy);
    form->setMinimumSize(520, 344);

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    label = new QLabel(form);
    label->setObjectName(u"label"_qs);
    label->setProperty(qell::kThemeRole, u"genericControl"_qs);
    layout->addWidget(label);

    itemsList = new QellWebUpdateList(form);
    itemsList->setObjectName(u"itemsList"_qs);
    itemsList->setFrameShape(QFrame::NoFrame);
    itemsList->setFrameShadow(QFrame::Raised);
    itemsList->setWidgetResizable(true);
    itemsList->setProperty(qell::kThemeRole, u"webUpdateList"_qs);
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(u"scrollAreaWidgetContents"_qs);
    scrollAreaWidgetContents->setGeometry(0, 0, 498, 134);
    itemsList->setWidget(scrollAreaWidgetContents);
    layout->addWidget(itemsList);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    progressBar = new QProgressBar(form);
    progressBar->setObjectName(u"progressBar"_qs);
    progressBar->setValue(24);
    progressBar->setOrientation(Qt::Horizontal);
    progressBar->setProperty(qell::kThemeRole, u"genericControl"_qs);
    progressBar->setProperty("progressType", u"webupdate"_qs);
    layout->addWidget(progressBar);

    retranslateUi(form);
}

void QellWebUpdateDialogClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellWebUpdateDialogClass",
                                                     "QellWebUpdateDialog", "Do not translate"));
    label->setText(
        QCoreApplication::translate("QellWebUpdateDialogClass", "TextLabel", "Do not translate"));
}

void QellWebUpdateDialogButtonClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellWebUpdateDialogButtonClass"_qs);
    form->resize(152, 30);

    auto* layout = new QHBoxLayout(form);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    addButtonRow(layout, form,
                 {.stretch = {40, 20},
                  .right = {{&buttonUpdate, u"buttonUpdate"_qs, u"update"_qs},
                            {&buttonCancel, u"buttonCancel"_qs, u"cancel"_qs}},
                  .rightGap = {20, 20}});

    retranslateUi(form);
}

void QellWebUpdateDialogButtonClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate(
        "QellWebUpdateDialogButtonClass", "QellWebUpdateDialogButtons", "Do not translate"));
}

} // namespace harvane::Ui
