#include "harvane/dialogs/pcphone/pcphonedialogform.h"

#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

QLabel* fixedLabel(QWidget* form, const QString& name, const QSize& size, const QString& role)
{
    auto* label = new QLabel(form);
    label->setObjectName(name);
    label->setMinimumSize(size);
    label->setMaximumSize(size);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty(qell::kThemeRole, role);
    return label;
}

QSpacerItem* verticalSpacer(int height = 16)
{
    return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSpacerItem* horizontalSpacer(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

void QellPCPhoneDialogUI::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellPCPhoneDialogUI"_qs);
    form->resize(338, 151);

    pcIcon = fixedLabel(form, u"pcIcon"_qs, QSize(60, 60), u"pcphone.pcIcon"_qs);
    animationLabel =
        fixedLabel(form, u"animationLabel"_qs, QSize(152, 30), u"pcphone.animationLabel"_qs);
    animationLabel->setProperty("animationPhase", u"0"_qs);
    phoneIcon = fixedLabel(form, u"phoneIcon"_qs, QSize(41, 60), u"pcphone.phoneIcon"_qs);
    operationLabel = new QLabel(form);
    operationLabel->setObjectName(u"operationLabel"_qs);
    operationLabel->setProperty(qell::kThemeRole, u"pcphone.operationLabel"_qs);

    auto* animationColumn = new QVBoxLayout;
    animationColumn->setSpacing(0);
    animationColumn->addItem(verticalSpacer(20));
    animationColumn->addWidget(animationLabel);
    animationColumn->addItem(verticalSpacer(21));

    auto* pictures = new QHBoxLayout;
    pictures->setSpacing(0);
    pictures->addWidget(pcIcon);
    pictures->addItem(horizontalSpacer(40));
    pictures->addLayout(animationColumn);
    pictures->addItem(horizontalSpacer(40));
    pictures->addWidget(phoneIcon);

    auto* picturesRow = new QHBoxLayout;
    picturesRow->setSpacing(0);
    picturesRow->addItem(horizontalSpacer(16));
    picturesRow->addLayout(pictures);
    picturesRow->addItem(horizontalSpacer(16));

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addItem(verticalSpacer());
    column->addLayout(picturesRow);
    column->addItem(verticalSpacer());
    column->addWidget(operationLabel);
    column->addItem(verticalSpacer());

    auto* grid = new QGridLayout(form);
    grid->addLayout(column, 0, 0);

    retranslateUi(form);
}

void QellPCPhoneDialogUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    pcIcon->setText(
        QCoreApplication::translate("QellPCPhoneDialogUI", "pcIcon", "Do not translate"));
    animationLabel->setText(
        QCoreApplication::translate("QellPCPhoneDialogUI", "animationLabel", "Do not translate"));
    phoneIcon->setText(
        QCoreApplication::translate("QellPCPhoneDialogUI", "phoneIcon", "Do not translate"));
    operationLabel->setText(
        QCoreApplication::translate("QellPCPhoneDialogUI", "Operation...", "Do not translate"));
}

} // namespace harvane::Ui
