#include "corbane/recipients/recipientselectionform.h"

#include "corbane/recipients/contactslist.h"
#include "corbane/recipients/recipientedit.h"
#include "corbane/recipients/recipientsfield.h"
#include "corbane/services/texts.h"
#include "styleapi/corvix.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kGap = 5;
constexpr int kRecipientsFieldHeight = 50;
constexpr QSize kButtonSpacerSize(40, 41);

/// Appends a widget to the layout of `parent`.
template<typename Widget>
Widget* add(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    parent->layout()->addWidget(widget);
    return widget;
}

QFrame* addRow(QWidget* dialog, const char* name, const char* role)
{
    auto* frame = add<QFrame>(dialog, name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    frame->setProperty(corvix::kThemeRole, QString::fromLatin1(role));

    auto* row = new QHBoxLayout(frame);
    row->setSpacing(kGap);
    row->setContentsMargins(kGap, kGap, kGap, kGap);
    return frame;
}

QPushButton* addButton(QFrame* frame, const char* name, const char* text)
{
    auto* button = add<QPushButton>(frame, name);
    button->setText(corbane::buttonText(text));
    button->setToolTip(button->text());
    return button;
}

} // namespace

RecipientSelectionForm::RecipientSelectionForm(QWidget* dialog)
{
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    fillFindRow(addRow(dialog, "mp_frameTop", "dialog.frame.top"));
    fillListRow(addRow(dialog, "mp_frameListContact", "dialog.frame.detail"));
    fillRecipientsRow(addRow(dialog, "mp_frameRecipients", "dialog.frame.middle"));
    fillButtonRow(addRow(dialog, "mp_frameBottom", "dialog.frame.bottom"));
}

void RecipientSelectionForm::fillFindRow(QFrame* frame)
{
    add<QLabel>(frame, "m_labelFind")
        ->setText(QCoreApplication::translate("Recipient Selection Dialog",
                                              "Find name:", "The label for find contact field."));
    findField = add<CRecipientEdit>(frame, "m_lineFind");
    findField->setContextMenuPolicy(Qt::NoContextMenu);
}

void RecipientSelectionForm::fillListRow(QFrame* frame)
{
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    contactsList = add<CContactsList>(frame, "m_listContacts");
    contactsList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    contactsList->setFrameShape(QFrame::Panel);
}

void RecipientSelectionForm::fillRecipientsRow(QFrame* frame)
{
    recipientsFrame = frame;
    recipientsField = add<CRecipientsField>(frame, "m_textRecipients");
    recipientsField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    recipientsField->setMaximumHeight(kRecipientsFieldHeight);
    recipientsField->setFrameShape(QFrame::Panel);
    recipientsField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recipientsField->setTabChangesFocus(true);
    recipientsField->setAcceptRichText(false);
    recipientsField->setTextInteractionFlags(Qt::TextEditorInteraction);
}

void RecipientSelectionForm::fillButtonRow(QFrame* frame)
{
    helpButton = addButton(frame, "m_buttonHelp", "Help");
    frame->layout()->addItem(new QSpacerItem(kButtonSpacerSize.width(), kButtonSpacerSize.height(),
                                             QSizePolicy::Expanding));
    okButton = addButton(frame, "m_buttonOK", "OK");
    okButton->setDefault(true);
    add<QFrame>(frame, "m_vLine")->setFrameStyle(int(QFrame::VLine) | int(QFrame::Sunken));
    cancelButton = addButton(frame, "m_buttonCancel", "Cancel");
}
