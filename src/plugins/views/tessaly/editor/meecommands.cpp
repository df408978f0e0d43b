// The editor's commands: their triggers and texts, the rules that show and enable them, and the
// order in which Tab moves through the window.

#include "corbane/contacts/contactmanager.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/editor/attachments/attachmentfield.h"
#include "tessaly/editor/content/contentview.h"
#include "tessaly/editor/mee.h"
#include "tessaly/editor/meeform.h"
#include "tessaly/editor/recipients/recipientfield.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

using tessaly::labelText;
using tessaly::menuText;
using tessaly::tooltipText;

// The file names are appended as they are, so the prefix has to end in a slash.
constexpr char kResourceFolder[] = ":/{DCFE9F94-57A7-47a3-BF32-055264C02DBE}/Resource/";
// These names tie a tool tip, button or action to a variant of its command: the Create methods
// register under them, and the UpdateAction methods pick a tip by the same string. Both sides must
// spell a name alike.
constexpr char kPrimary[] = "Primary";
constexpr char kPhoneDisconnected[] = "PhoneDisconnected";

// Qt finds a translation by context, text and comment together. Without a comment of its own,
// "Help" is looked up with the comment "Button text: Help". When no translation matches, the
// English text itself comes back. `fallback` is a named variable so that its characters live until
// translate has returned.
QString buttonText(const char* text, const char* comment = nullptr)
{
    const QByteArray fallback = QByteArray("Button text: ") + text;
    return QCoreApplication::translate("Button text", text,
                                       comment ? comment : fallback.constData());
}

void setPixmap(QPushButton* button, const char* normal)
{
    button->setIcon(QIcon(QString(kResourceFolder) + normal));
}

// Gives the disabled state a picture of its own; with the normal one alone, Qt would derive a
// greyed version from it.
void setPixmaps(QPushButton* button, const char* normal, const char* disabled)
{
    QIcon icon;
    icon.addFile(QString(kResourceFolder) + normal, {}, QIcon::Normal, QIcon::Off);
    icon.addFile(QString(kResourceFolder) + disabled, {}, QIcon::Disabled, QIcon::Off);
    button->setIcon(icon);
}

/// A content command's tool tip and accessible name.
struct ContentCommand
{
    // Null for a command that has no button; CreateContentCommands then sets neither of the two
    // texts.
    const char* toolTip;
    const char* accessibleName;
};

// Changes state and tool tip together, so that a disabled command can tell why it is disabled.
// `variant` has to be a name under which the command was given a tip when it was created.
void applyState(CActionContainer* command, bool enabled, const char* variant)
{
    command->SetEnabled(enabled);
    command->SetToolTip(variant, CActionContainer::kAll);
}

} // namespace

// Needs the widgets that CMEE_Form::setupUi creates. The mode button gets nothing here but its
// command's tool tip and accessible name, which follow the mode and the phone.
void CMEE::setFixedTexts()
{
    CMEE_Form& ui = *mp_form;
    setPixmap(ui.mp_buttonAddSlide, "MEEIcon_AddSlide.png");
    setPixmap(ui.mp_buttonRemoveSlide, "MEEIcon_RemoveSlide.png");
    setPixmap(ui.mp_buttonRemoveMedia, "MEEIcon_RemoveMedia.png");
    setPixmap(ui.mp_buttonRemoveMusic, "MEEIcon_RemoveMusic.png");
    setPixmap(ui.mp_buttonAddBusinessCard, "MEEIcon_AddBusinessCard.png");
    setPixmaps(ui.mp_buttonAddMedia, "MEEIcon_AddMedia.png", "MEEIcon_AddMedia_dimmed.png");
    setPixmaps(ui.mp_buttonAddMusic, "MEEIcon_AddMusic.png", "MEEIcon_AddMusic_dimmed.png");
    setPixmaps(ui.mp_buttonAttachments, "ButtonIcon_ViewAttContact.png",
               "ButtonIcon_ViewAttContact_dimmed.png");
    setPixmaps(ui.mp_buttonSend, "ButtonIcon_Send.png", "ButtonIcon_Send_dimmed.png");
    setPixmaps(ui.mp_buttonPreview, "ButtonIcon_Preview.png", "ButtonIcon_Preview_dimmed.png");
    setPixmaps(ui.mp_buttonChangeDuration, "MEEIcon_ChangeDuration.png",
               "MEEIcon_ChangeDuration_dimmed.png");
    setPixmaps(ui.mp_buttonChangeLayout, "MEEIcon_Layout1.png", "MEEIcon_Layout1_dimmed.png");

    ui.mp_buttonHelp->setText(buttonText("Help"));
    ui.mp_buttonRemoveBusinessCard->setText(buttonText("Delete"));
    ui.mp_buttonCancel->setText(buttonText("Cancel"));
    ui.mp_buttonCancel->setToolTip(buttonText("Cancel"));
    ui.mp_buttonSave->setText(buttonText("Save", "Text for a push button or tooltip."));
    ui.mp_labelTo->setText(labelText("To:"));
    ui.mp_labelCc->setText(labelText("Cc:"));
    ui.mp_buttonTo->setText(buttonText("To:"));
    // The comment is part of the lookup key: "Cc:" is asked for under "Button text: To:", where
    // the default would ask under "Button text: Cc:" and miss an entry filed under the former.
    ui.mp_buttonCc->setText(buttonText("Cc:", "Button text: To:"));
    ui.mp_labelSubject->setText(labelText("Subject:"));
    ui.mp_labelAttachments->setText(labelText("Attached business cards:"));
}

// `button` is null for a command that is reached through menu actions alone, and `slot` is null
// where the content view makes the connection. `command` is used directly as the index into
// m_commands, so it must be from 0 to kCommandCount - 1. The container gets the editor as its
// parent; the array keeps a plain pointer.
CActionContainer* CMEE::addCommand(int command, QWidget* button, void (CMEE::*slot)())
{
    auto* container = new CActionContainer(this);
    if (button)
        container->SetButton(button, kPrimary);
    if (slot)
        connect(container, &CActionContainer::Activated, this, slot);
    m_commands[command] = container;
    return container;
}

// Runs after the form is set up, since the commands take their buttons from it. The content
// commands must exist before the last connection here, which looks one of them up.
void CMEE::CreateActions()
{
    CreateMessageCommands();
    CreateContentCommands();
    CreateModeCommand();

    mp_helpShortcut = new QShortcut(Qt::Key_F1, this);
    connect(mp_helpShortcut, &QShortcut::activated, this, &CMEE::ActivateAction_Help);
    // Joins a signal to a signal: Enter in the attachment field raises the command's own
    // Activated, so whatever is connected to that command runs without a second connection for the
    // key.
    connect(mp_form->mp_texteditAttachments, &CMEE_AttachmentField::EnterKeyPressed,
            GetContentCommand(AMEE_ContentView::ActionAttachments), &CActionContainer::Activated);
}

// Registers the tool tips under their variant names and leaves the choice between them to the
// UpdateAction methods, which have to run before the states match the phone, the mode and the
// fields.
void CMEE::CreateMessageCommands()
{
    CMEE_Form& ui = *mp_form;
    const auto withTips = [](CActionContainer* command, const char* primary,
                             const char* disconnected) {
        command->AddToolTip(tooltipText(primary), kPrimary);
        if (disconnected)
            command->AddToolTip(tooltipText(disconnected), kPhoneDisconnected);
    };

    // To and Cc differ in number, button and slot alone. The braced list compiles because both
    // tuples have the same type, so an entry with another kind of button would not fit in.
    for (const auto& [command, button, slot] :
         {std::tuple{CommandTo, ui.mp_buttonTo, &CMEE::ActivateAction_To},
          std::tuple{CommandCc, ui.mp_buttonCc, &CMEE::ActivateAction_Cc}}) {
        CActionContainer* recipients = addCommand(command, button, slot);
        withTips(recipients, "Select recipients",
                 "Select recipients (your device needs to be connected)");
        // This tip stays until UpdateAction_Recipients picks another; that method leaves the tip
        // alone when it disables the buttons for lack of contacts.
        recipients->SetToolTip(kPrimary, CActionContainer::kAll);
    }

    CActionContainer* help = addCommand(CommandHelp, ui.mp_buttonHelp, &CMEE::ActivateAction_Help);
    help->SetPrimaryToolTip(buttonText("Help"));

    CActionContainer* preview =
        addCommand(CommandPreview, ui.mp_buttonPreview, &CMEE::ActivateAction_Preview);
    // The separator next to the preview button is handed to the same command, because
    // UpdateAction_Preview shows or hides that command with the mode.
    preview->SetWidget(ui.line, kPrimary);
    withTips(preview, "Preview message", "Preview message (your device needs to be connected)");
    preview->SetToolTip(kPrimary, CActionContainer::kAll);
    ui.mp_buttonPreview->setAccessibleName(buttonText("Preview message"));

    CActionContainer* save = addCommand(CommandSave, ui.mp_buttonSave, &CMEE::ActivateAction_Save);
    // QKeySequence::Save stands for the platform's own key, Ctrl+S on Windows. The window context
    // lets it work whichever field of the editor has the focus.
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WindowShortcut);
    save->SetShortcut(saveKey, kPrimary);
    withTips(save, "Save message", "Save message (your device needs to be connected)");
    save->SetToolTip(kPrimary, CActionContainer::kAll);

    CActionContainer* send = addCommand(CommandSend, ui.mp_buttonSend, &CMEE::ActivateAction_Send);
    withTips(send, "Send message", "Send message (your device needs to be connected)");
    // A third variant, which UpdateAction_Send picks while a phone is there but the To field is
    // blank.
    send->AddToolTip(tooltipText("Send message (select recipients to enable this command)"),
                     "NoRecipients");
    // The button carries a picture and no text, so assistive tools have nothing else to read out.
    ui.mp_buttonSend->setAccessibleName(buttonText("Send"));
}

// Both tables are indexed by AMEE_ContentView::Action, and the command number is
// CommandFirstContent plus that index. CommandFirstContent is 6, so "Add music" at index 4 becomes
// command 10, and the 14 rows fill 6 to 19, right before CommandSwitchMode at 20. A new action
// needs a row at the same place in both tables and a larger offset in the Command enumeration.
void CMEE::CreateContentCommands()
{
    CMEE_Form& ui = *mp_form;
    static constexpr ContentCommand kContent[AMEE_ContentView::kActionCount] = {
        {"Add slide", "Add slide"},
        {"Add image or video", "Add media"},
        {nullptr, nullptr},
        {nullptr, nullptr},
        {"Add music", "Add music"},
        {nullptr, nullptr},
        {"Add business card", "Add business card"},
        {"Remove slide", "Remove slide"},
        {"Remove image or video", "Remove image or video"},
        {"Remove music", "Remove Music"},
        {"Remove business card", "Remove business card"},
        {"Set slide duration", "Set slide duration"},
        {"Change message layout", "Change message layout"},
        {"Add business card", "Add business card"},
    };
    // The null entries at 2, 3 and 5 have to match the null texts above, because a row with a tool
    // tip has its button dereferenced in the loop below.
    QPushButton* const kButtons[AMEE_ContentView::kActionCount] = {
        ui.mp_buttonAddSlide,
        ui.mp_buttonAddMedia,
        nullptr,
        nullptr,
        ui.mp_buttonAddMusic,
        nullptr,
        ui.mp_buttonAddBusinessCard,
        ui.mp_buttonRemoveSlide,
        ui.mp_buttonRemoveMedia,
        ui.mp_buttonRemoveMusic,
        ui.mp_buttonRemoveBusinessCard,
        ui.mp_buttonChangeDuration,
        ui.mp_buttonChangeLayout,
        ui.mp_buttonAttachments,
    };
    for (int index = 0; index < AMEE_ContentView::kActionCount; ++index) {
        // No slot is passed: these commands are connected by the content view, which can be
        // replaced while the commands stay.
        CActionContainer* command =
            addCommand(int(CommandFirstContent) + index, kButtons[index], nullptr);
        if (const char* tip = kContent[index].toolTip) {
            command->SetPrimaryToolTip(tooltipText(tip));
            kButtons[index]->setAccessibleName(buttonText(kContent[index].accessibleName));
        }
    }

    // Gives a command two menu entries: the primary one and "Browse...", told apart by their
    // variant names. Image and video have these entries and no button; music has a button as well.
    // The actions are children of the editor.
    const auto addMenuActions = [this](int index, const char* primary) {
        CActionContainer* command = GetContentCommand(index);
        command->SetAction(new QAction(menuText(primary), this), kPrimary);
        command->SetAction(new QAction(menuText("Browse..."), this), "Browse");
    };
    addMenuActions(AMEE_ContentView::ActionAddImage, "Image");
    addMenuActions(AMEE_ContentView::ActionAddVideo, "Video");
    addMenuActions(AMEE_ContentView::ActionAddMusic, "Music");
    // The two removal commands get a single menu entry each, under the same variant name as their
    // button.
    GetContentCommand(AMEE_ContentView::ActionRemoveSlide)
        ->SetAction(new QAction(buttonText("Delete"), this), kPrimary);
    GetContentCommand(AMEE_ContentView::ActionRemoveMusic)
        ->SetAction(new QAction(menuText("Music"), this), kPrimary);
}

// The variants are named after the mode that the button leads to, not the current one: "MMS" is
// the tip shown while a text message is edited. As m_mode starts as EMEEModeSMS, "MMS" is also the
// first choice below.
void CMEE::CreateModeCommand()
{
    CMEE_Form& ui = *mp_form;
    CActionContainer* switchMode =
        addCommand(CommandSwitchMode, ui.mp_buttonSwitchMode, &CMEE::ActivateAction_SwitchMode);
    switchMode->AddToolTip(tooltipText("Switch to MMS creation mode"), "MMS");
    switchMode->AddToolTip(
        tooltipText("Switch to MMS creation mode (your device needs to be connected)"),
        "MMS_PhoneDisconnected");
    switchMode->AddToolTip(tooltipText("Switch to SMS creation mode"), "SMS");
    switchMode->AddToolTip(
        tooltipText("Switch to SMS creation mode (your device needs to be connected)"),
        "SMS_PhoneDisconnected");
    switchMode->SetToolTip("MMS", CActionContainer::kAll);
    ui.mp_buttonSwitchMode->setAccessibleName(tooltipText("Switch to MMS creation mode"));
}

// Must run again when the phone, the message or its contacts change. Without a message the phone
// alone decides.
void CMEE::UpdateAction_Recipients()
{
    CContactManager* contacts =
        GetMessage() ? CMessageUtils::GetContactManager(GetMessage()) : nullptr;
    for (CActionContainer* command : {m_commands[CommandTo], m_commands[CommandCc]}) {
        // With a message but no contact to choose from, the buttons are disabled and keep their
        // last tip, since neither variant would give the reason.
        if (GetMessage() && (!contacts || contacts->GetContactCount() == 0))
            command->SetEnabled(false);
        else
            applyState(command, phone() != nullptr, phone() ? kPrimary : kPhoneDisconnected);
    }
}

// Outside MMS mode the command is hidden and its state is left as it was, so this has to be called
// again after each change of mode.
void CMEE::UpdateAction_Preview()
{
    CActionContainer* preview = m_commands[CommandPreview];
    preview->SetVisible(m_mode == EMEEModeMMS);
    if (m_mode == EMEEModeMMS)
        applyState(preview, phone() != nullptr, phone() ? kPrimary : kPhoneDisconnected);
}

// The phone is tested first because CanSaveMessages is asked of it. With a phone, saving also
// needs something worth saving, as m_modified tells.
void CMEE::UpdateAction_Save()
{
    CActionContainer* save = m_commands[CommandSave];
    if (!phone())
        applyState(save, false, kPhoneDisconnected);
    else
        applyState(save, phone()->CanSaveMessages() && m_modified, kPrimary);
}

// The order of the tests decides which reason is shown: a missing phone comes before missing
// recipients. The To field alone is read, and blanks or line breaks in it count as empty.
void CMEE::UpdateAction_Send()
{
    CActionContainer* send = m_commands[CommandSend];
    if (!phone())
        applyState(send, false, kPhoneDisconnected);
    else if (mp_form->mp_texteditTo->toPlainText().trimmed().isEmpty())
        applyState(send, false, "NoRecipients");
    else
        applyState(send, true, kPrimary);
}

// Picks one of four variants from mode and phone. In MMS mode without a phone, the variant is
// "SMS_PhoneDisconnected" and the command is disabled. The accessible names repeat the tips of
// CreateModeCommand word for word, so a changed text has to be changed in both places to keep its
// translation.
void CMEE::UpdateAction_SwitchMode()
{
    const bool multimedia = m_mode == EMEEModeMMS;
    const char* variant = phone()
                              ? (multimedia ? "SMS" : "MMS")
                              : (multimedia ? "SMS_PhoneDisconnected" : "MMS_PhoneDisconnected");
    const char* name =
        phone() ? (multimedia ? "Switch to SMS creation mode" : "Switch to MMS creation mode")
                : (multimedia ? "Switch to SMS creation mode (your device needs to be connected)"
                              : "Switch to MMS creation mode (your device needs to be connected)");
    applyState(m_commands[CommandSwitchMode], phone() != nullptr, variant);
    mp_form->mp_buttonSwitchMode->setAccessibleName(tooltipText(name));
}

// Uses two mechanisms. The three CMEE_RecipientField widgets report Tab and Backtab as signals,
// which are connected to the next widget's setFocus; the others follow Qt's own chain, built with
// setTabOrder. The targets depend on the mode, on which buttons are enabled and on the content
// view, so the order has to be built again when one of these changes.
void CMEE::Refresh_TabOrder()
{
    CMEE_Form& ui = *mp_form;
    CMEE_RecipientField* to = ui.mp_texteditTo;
    CMEE_RecipientField* cc = ui.mp_texteditCc;
    CMEE_RecipientField* subject = ui.mp_texteditSubject;
    for (CMEE_RecipientField* field : {to, cc, subject}) {
        // Without this, a second run would leave the old targets connected and one key press would
        // move the focus several times. The null receiver drops all connections of the signal,
        // including ones made elsewhere.
        disconnect(field, &CMEE_RecipientField::BacktabPressed, nullptr, nullptr);
        disconnect(field, &CMEE_RecipientField::ForwardtabPressed, nullptr, nullptr);
    }
    const auto onTab = [this](CMEE_RecipientField* field, QWidget* target) {
        // setFocus also has an overload that takes a focus reason; the empty qOverload picks the
        // one without arguments.
        connect(field, &CMEE_RecipientField::ForwardtabPressed, target,
                qOverload<>(&QWidget::setFocus));
    };
    const auto onBacktab = [this](CMEE_RecipientField* field, QWidget* target) {
        connect(field, &CMEE_RecipientField::BacktabPressed, target,
                qOverload<>(&QWidget::setFocus));
    };

    setTabOrder(ui.mp_buttonTo, to);
    // A disabled button cannot take the focus, so Backtab then goes one step further back to
    // Cancel, which comes before the To button in the ring closed below.
    onBacktab(to, ui.mp_buttonTo->isEnabled() ? static_cast<QWidget*>(ui.mp_buttonTo)
                                              : ui.mp_buttonCancel);

    QList<QWidget*> listed;
    if (mp_contentView)
        mp_contentView->GetTabOrderWidgets(listed);
    // Links neighbours and then leads on to `last`: widgets a, b and c give a-b, b-c and c-last.
    // An empty list changes nothing.
    const auto chain = [&](QWidget* last) {
        for (int index = 1; index < listed.size(); ++index)
            setTabOrder(listed.at(index - 1), listed.at(index));
        if (!listed.isEmpty())
            setTabOrder(listed.last(), last);
    };

    if (m_mode == EMEEModeMMS) {
        // With the button enabled, Tab goes from To to the Cc button and then to the Cc field;
        // otherwise the two fields are joined directly, in both directions.
        if (ui.mp_buttonCc->isEnabled()) {
            onTab(to, ui.mp_buttonCc);
            setTabOrder(to, ui.mp_buttonCc);
            onBacktab(cc, ui.mp_buttonCc);
        } else {
            onTab(to, cc);
            onBacktab(cc, to);
        }
        setTabOrder(ui.mp_buttonCc, cc);
        onTab(cc, subject);
        onBacktab(subject, cc);
        // isVisibleTo also answers before the window is shown, when isVisible would still be
        // false.
        const bool attachments = ui.mp_texteditAttachments->isVisibleTo(this);
        if (attachments) {
            onTab(subject, ui.mp_texteditAttachments);
            setTabOrder(subject, ui.mp_texteditAttachments);
        }
        // The last field before the content view leads into it. The attachment field does so
        // through Qt's chain, the subject field through its Tab signal.
        if (!listed.isEmpty()) {
            if (attachments)
                setTabOrder(ui.mp_texteditAttachments, listed.first());
            else
                onTab(subject, listed.first());
        }
        chain(ui.mp_buttonAddSlide);
        // Starts where the content view's chain ended and ends at Help, where the bottom row
        // begins. setTabOrder moves its second widget behind the first, so the pairs have to be
        // linked from front to back.
        QWidget* const row[] = {ui.mp_buttonAddSlide,       ui.mp_buttonAddMedia,
                                ui.mp_buttonAddMusic,       ui.mp_buttonRemoveSlide,
                                ui.mp_buttonRemoveMedia,    ui.mp_buttonRemoveMusic,
                                ui.mp_buttonChangeDuration, ui.mp_buttonChangeLayout,
                                ui.mp_buttonAttachments,    ui.mp_buttonHelp};
        for (std::size_t index = 1; index < std::size(row); ++index)
            setTabOrder(row[index - 1], row[index]);
    } else if (!listed.isEmpty()) {
        // In the other modes Cc and subject are left out, and To leads straight to the content
        // view.
        onTab(to, listed.first());
        setTabOrder(to, listed.first());
        chain(ui.mp_buttonHelp);
    }

    // Ends with the To button, which closes the ring: Tab on Cancel returns to the top of the
    // window.
    QWidget* const bottom[] = {ui.mp_buttonHelp, ui.mp_buttonSwitchMode, ui.mp_buttonPreview,
                               ui.mp_buttonSend, ui.mp_buttonSave,       ui.mp_buttonCancel,
                               ui.mp_buttonTo};
    for (std::size_t index = 1; index < std::size(bottom); ++index)
        setTabOrder(bottom[index - 1], bottom[index]);
}
