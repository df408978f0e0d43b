#include "harvane/dialogs/notifications/supportednotificationsforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "harvane/dialogs/webupdate/rolllabel.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

QLabel* richLabel(QWidget* form, const QString& name)
{
    auto* label = new QLabel(form);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setMargin(0);
    label->setProperty(qell::kThemeRole, u"genericControl"_qs);
    return label;
}

} // namespace

QHBoxLayout* indentedRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

CRollLabel* statusImage(QWidget* form, const QString& name)
{
    auto* image = new CRollLabel(form);
    image->setObjectName(name);
    image->setMinimumSize(16, 0);
    return image;
}

void SupportedNotificationsClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"SupportedNotificationsClass"_qs);
    form->resize(400, 245);
    form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    form->setMinimumSize(400, 0);
    form->setMaximumSize(400, QWIDGETSIZE_MAX);

    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);

    labelSupportedNotifications = new QLabel(form);
    labelSupportedNotifications->setObjectName(u"labelSupportedNotifications"_qs);
    labelSupportedNotifications->setTextFormat(Qt::RichText);
    labelSupportedNotifications->setProperty(qell::kThemeRole, u"supportedPage.labelSupported"_qs);
    verticalLayout->addWidget(labelSupportedNotifications);

    labelCurrentlySelectedDevice = richLabel(form, u"labelCurrentlySelectedDevice"_qs);
    labelCurrentlySelectedDevice->setWordWrap(true);
    labelCurrentlySelectedDevice->setTextInteractionFlags(Qt::NoTextInteraction);
    verticalLayout->addWidget(labelCurrentlySelectedDevice);

    labelConnectionType = richLabel(form, u"labelConnectionType"_qs);
    verticalLayout->addLayout(indentedRow({labelConnectionType}));

    label = statusImage(form, u"label"_qs);
    labelNForCalls = richLabel(form, u"labelNForCalls"_qs);
    verticalLayout->addLayout(indentedRow({label, labelNForCalls}));
    label_2 = statusImage(form, u"label_2"_qs);
    labelNForMessages = richLabel(form, u"labelNForMessages"_qs);
    labelNForMessages->setMinimumSize(0, 14);
    labelNForMessages->setIndent(-1);
    verticalLayout->addLayout(indentedRow({label_2, labelNForMessages}));
    label_3 = statusImage(form, u"label_3"_qs);
    labelNForBattery = richLabel(form, u"labelNForBattery"_qs);
    labelNForBattery->setWordWrap(false);
    labelNForBattery->setIndent(-1);
    verticalLayout->addLayout(indentedRow({label_3, labelNForBattery}));

    retranslateUi(form);
}

void SupportedNotificationsClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(
        QCoreApplication::translate("SupportedNotificationsClass", "SupportedNotifications"));
}

void SupportedNotificationsButtonsClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"SupportedNotificationsButtonsClass"_qs);
    form->resize(383, 34);

    auto* column = new QVBoxLayout(form);
    column->setSpacing(4);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    addButtonRow(row, form,
                 {.stretch = {298, 20},
                  .right = {{&buttonAccept, u"buttonAccept"_qs, u"ok"_qs}},
                  .rightGap = {20, 20}});
    buttonAccept->setMinimumSize(32, 32);
    column->addLayout(row);

    retranslateUi(form);
}

void SupportedNotificationsButtonsClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("SupportedNotificationsButtonsClass",
                                                     "SupportedNotificationsButtons"));
}

} // namespace harvane::Ui
