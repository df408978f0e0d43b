#include "harvane/dialogs/sms/smsdialogforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "harvane/widgets/customqtextedit.h"
#include "harvane/widgets/interactivelineedit.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

constexpr int kRoundButton = 40;

QSpacerItem* fixedGap(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QSpacerItem* rowGap(int width, QSizePolicy::Policy policy)
{
    return new QSpacerItem(width, 20, policy, QSizePolicy::Minimum);
}

QPushButton* roundButton(QWidget* form, const QString& name, const QString& role)
{
    QPushButton* button = roleButton(form, name, role);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumSize(kRoundButton, kRoundButton);
    button->setMaximumSize(kRoundButton, kRoundButton);
    button->setAutoDefault(false);
    return button;
}

} // namespace

void QellSMSDialogUI::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellSMSDialogUI"_qs);
    form->resize(290, 207);
    form->setStyleSheet(QString());

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(0);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->addItem(fixedGap(20, 16));

    auto* recipientRow = new QHBoxLayout;
    recipientRow->setSpacing(2);
    toButton = new QPushButton(form);
    toButton->setObjectName(u"toButton"_qs);
    toButton->setProperty(qell::kThemeRole, u"SMSDialog.toButton"_qs);
    recipients = new InteractiveLineEdit(form);
    recipients->setObjectName(u"recipients"_qs);
    recipients->setProperty(qell::kThemeRole, u"SMSDialog.recipients"_qs);
    recipientRow->addWidget(toButton);
    recipientRow->addWidget(recipients);
    layout->addLayout(recipientRow);
    layout->addItem(fixedGap(20, 20));

    label_message = new QLabel(form);
    label_message->setObjectName(u"label_message"_qs);
    label_message->setProperty(qell::kThemeRole, u"SMSDialog.label"_qs);
    layout->addWidget(label_message);
    layout->addItem(fixedGap(280, 16));

    messageContent = new CustomQTextEdit(form);
    messageContent->setObjectName(u"messageContent"_qs);
    messageContent->setMinimumSize(0, 100);
    messageContent->setFocusPolicy(Qt::StrongFocus);
    messageContent->setTabChangesFocus(true);
    messageContent->setProperty(qell::kThemeRole, u"SMSDialog.msgContent"_qs);
    layout->addWidget(messageContent);
    layout->addItem(fixedGap(20, 16));

    retranslateUi(form);
}

void QellSMSDialogUI::retranslateUi(QWidget* form)
{
    Q_UNUSED(form);
    label_message->setText(QCoreApplication::translate("QellSMSDialogUI", "Message:"));
}

void QellSMSButtonsUI::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellSMSButtonsUI"_qs);
    form->resize(400, 40);
    form->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(form);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(rowGap(10, QSizePolicy::Fixed));
    charCount = new QLabel(form);
    charCount->setObjectName(u"charCount"_qs);
    charCount->setMinimumSize(170, 0);
    charCount->setProperty(qell::kThemeRole, u"SMSDialog.textStatus"_qs);
    layout->addWidget(charCount);
    layout->addItem(rowGap(40, QSizePolicy::Expanding));

    buttonSend = roundButton(form, u"buttonSend"_qs, u"SMSDialog.send"_qs);
    buttonSend->setMouseTracking(false);
    buttonSend->setFocusPolicy(Qt::TabFocus);
    buttonSend->setDefault(false);
    layout->addWidget(buttonSend);
    layout->addItem(rowGap(10, QSizePolicy::Fixed));
    buttonCancel = roundButton(form, u"buttonCancel"_qs, u"SMSDialog.close"_qs);
    layout->addWidget(buttonCancel);
    layout->addItem(rowGap(20, QSizePolicy::Fixed));

    retranslateUi(form);
}

void QellSMSButtonsUI::retranslateUi(QWidget* form)
{
    Q_UNUSED(form);
    charCount->setText(QString());
}

} // namespace harvane::Ui
