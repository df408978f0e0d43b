#include "harvane/dialogs/statistics/statisticspermissiondialogforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

constexpr char kContext[] = "QellStatisticsPermissionDialogClass";
constexpr char kButtonContext[] = "QellStatisticsPermissionDialogButtonClass";

QLabel* infoLabel(QWidget* form, const QString& name, const QString& role)
{
    auto* label = new QLabel(form);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setProperty(qell::kThemeRole, role);
    return label;
}

QRadioButton* choice(QWidget* form, const QString& name)
{
    auto* radio = new QRadioButton(form);
    radio->setObjectName(name);
    radio->setProperty(qell::kThemeRole, u"genericControl"_qs);
    return radio;
}

QSpacerItem* fixedGap(int height)
{
    return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

} // namespace

void QellStatisticsPermissionDialogClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String(kContext));
    form->resize(520, 340);
    form->setMinimumSize(520, 340);
    form->setMaximumSize(520, 380);
    form->setProperty(qell::kThemeRole, u"statisticsDialog"_qs);

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(0);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->addItem(fixedGap(20));
    upperInfoLabel =
        infoLabel(form, u"upperInfoLabel"_qs, u"statisticsPermissionDialog.upperInfoLabel"_qs);
    layout->addWidget(upperInfoLabel);
    layout->addItem(fixedGap(15));

    auto* detailsRow = new QHBoxLayout;
    detailsRow->setSpacing(6);
    detailsRow->setSizeConstraint(QLayout::SetFixedSize);
    buttonDetails = new QPushButton(form);
    buttonDetails->setObjectName(u"buttonDetails"_qs);
    buttonDetails->setMinimumSize(0, 0);
    detailsRow->addWidget(buttonDetails);
    detailsRow->addItem(new QSpacerItem(398, 27, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(detailsRow);
    layout->addItem(fixedGap(20));

    middleInfoLabel =
        infoLabel(form, u"middleInfoLabel"_qs, u"statisticsPermissionDialog.lowerInfoLabel"_qs);
    layout->addWidget(middleInfoLabel);
    layout->addItem(fixedGap(10));

    auto* choiceRow = new QHBoxLayout;
    choiceRow->setSpacing(0);
    choiceRow->addItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* choices = new QVBoxLayout;
    choices->setSpacing(0);
    sendRadio = choice(form, u"sendRadio"_qs);
    dontSendRadio = choice(form, u"dontSendRadio"_qs);
    choices->addWidget(sendRadio);
    choices->addWidget(dontSendRadio);
    choiceRow->addLayout(choices);
    layout->addLayout(choiceRow);
    layout->addItem(fixedGap(40));

    lowerInfoLabel =
        infoLabel(form, u"lowerInfoLabel"_qs, u"statisticsPermissionDialog.lowerInfoLabel"_qs);
    layout->addWidget(lowerInfoLabel);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    retranslateUi(form);
}

void QellStatisticsPermissionDialogClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellStatisticsPermissionDialogClass",
                                                     "QellStatisticsPermissionDialog",
                                                     "Do not translate"));
}

void QellStatisticsPermissionDialogButtonClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String(kButtonContext));
    form->resize(381, 96);

    auto* layout = new QHBoxLayout(form);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    addButtonRow(layout, form,
                 {.stretch = {16, 30},
                  .right = {{&buttonSend, u"buttonSend"_qs, u"yes"_qs},
                            {&buttonDontSend, u"buttonDontSend"_qs, u"no"_qs}},
                  .rightGap = {20, 30}});

    retranslateUi(form);
}

void QellStatisticsPermissionDialogButtonClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellStatisticsPermissionDialogButtonClass",
                                                     "QellStatisticsPermissionDialogButtons",
                                                     "Do not translate"));
    buttonSend->setText(QCoreApplication::translate("QellStatisticsPermissionDialogButtonClass",
                                                    "Send to Kavrel", "Do not translate"));
    buttonDontSend->setText(QCoreApplication::translate("QellStatisticsPermissionDialogButtonClass",
                                                        "Don't Send", "Do not translate"));
}

} // namespace harvane::Ui
