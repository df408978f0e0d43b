// The commands of the message view: their containers, their states and the menus they appear in.

#include "tessaly/plugin/tessaly.h"

#include "styleapi/corvix.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/list/messageslist.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/media/servicehandler.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/plugin/tessalyform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>

namespace {

using tessaly::buttonText;
using tessaly::menuText;
using tessaly::tooltipText;

// These ids go to the service handler in the update methods and are compared with the id that
// ServiceStatusChanged receives, so one constant has to serve both places.
constexpr qint32 kServiceSaveSender = 1201;
constexpr qint32 kServiceSaveBusinessCard = 1202;

// Keys used in a container beside kPrimary. The first three name alternative tooltips, which the
// update methods pick by state; kNewItemMenu names a second action that only the New container
// holds.
const QString kPhoneDisconnected = QStringLiteral("PhoneDisconnected");
const QString kMultiselection = QStringLiteral("Multiselection");
const QString kOpenMessages = QStringLiteral("OpenMessages");
const QString kNewItemMenu = QStringLiteral("NewItemMenu");

/// The theme's emphasised font, else the default one made bold.
QFont boldFont()
{
    return corvix::themeFontOr(*QApplication::style(), corvix::SH_BoldFont);
}

} // namespace

// Gives null for a command that has no container yet, so code that may run before CreateActions
// has to test the result, as the context menu does.
QAction* CTessaly::primaryAction(Command command) const
{
    return container(command) ? container(command)->GetAction(CActionContainer::kPrimary) : nullptr;
}

// Registers the container under its command in mp_actions, the table that the connect loop in
// CreateActions walks. The action is stored as kPrimary, the key primaryAction reads; callers use
// the returned pointer to add buttons, shortcuts, tooltips and further actions.
CActionContainer* CTessaly::makeContainer(Command command, QAction* action)
{
    auto* made = new CActionContainer(this);
    made->SetAction(action, CActionContainer::kPrimary);
    mp_actions[command] = made;
    return made;
}

// The create methods must come first: together they fill mp_actions for the commands, and the loop
// further down connects each entry without testing it for null. A new command therefore needs a
// makeContainer call, an entry in kSlots and, where its state varies, an update method.
void CTessaly::CreateActions()
{
    createHelpActions();
    createFileActions();
    createEditActions();
    createMessageActions();
    createContactActions();
    createModeActions();

    using Slot = void (CTessaly::*)();
    // Indexed by the Command value, so the entries have to stand in the order of that enum.
    // Swapping two of them still compiles, but each of the two commands would then run the other's
    // handler.
    constexpr Slot kSlots[CommandCount] = {
        &CTessaly::ActivateAction_Help,
        &CTessaly::ActivateAction_HelpTopics,
        &CTessaly::ActivateAction_New,
        &CTessaly::ActivateAction_Import,
        &CTessaly::ActivateAction_Export,
        &CTessaly::ActivateAction_Email,
        &CTessaly::ActivateAction_Print,
        &CTessaly::ActivateAction_PrintPreview,
        &CTessaly::ActivateAction_Open,
        &CTessaly::ActivateAction_Copy,
        &CTessaly::ActivateAction_Paste,
        &CTessaly::ActivateAction_Reply,
        &CTessaly::ActivateAction_Forward,
        &CTessaly::ActivateAction_Refresh,
        &CTessaly::ActivateAction_Delete,
        &CTessaly::ActivateAction_AddSenderToContacts,
        &CTessaly::ActivateAction_AddBusinessCardToContacts,
        &CTessaly::ActivateAction_SaveAttachments,
        &CTessaly::ActivateAction_MMSModeGuided,
        &CTessaly::ActivateAction_MMSModeFree,
        &CTessaly::ActivateAction_MMSModeRestricted,
    };
    // Connecting happens after createModeActions has checked the guided mode, so that initial
    // check does not run ActivateAction_MMSModeGuided.
    for (int command = 0; command < CommandCount; ++command)
        connect(mp_actions[command], &CActionContainer::Activated, this, kSlots[command]);

    connect(this, &CTessaly::SetSMSToRead, &m_smsListener,
            &CHarvaneAPI_Notifications::SetSMSToRead);
    connect(this, &CTessaly::SetMMSToRead, &m_mmsListener,
            &CHarvaneAPI_Notifications::SetMMSToRead);
}

void CTessaly::createHelpActions()
{
    CTessalyForm& form = *mp_form;
    auto* help = makeContainer(CommandHelp, new QAction(buttonText("Help"), this));
    help->SetButton(form.mp_buttonHelp, CActionContainer::kPrimary);
    form.mp_buttonHelp->setShortcut(QKeySequence::HelpContents);
    help->SetPrimaryToolTip(tooltipText("Open help"));

    auto* topics = makeContainer(CommandHelpTopics, new QAction(menuText("Help &Topics"), this));
    topics->GetAction(CActionContainer::kPrimary)->setShortcut(QKeySequence::HelpContents);
    topics->SetPrimaryToolTip(tooltipText("Help topics"));

    // New carries two separate actions: the primary one for the button and the context menu, and a
    // "Message" one that getCreateNewItems hands out. Both belong to one container, whose enabled
    // state updateNew sets.
    auto* create = makeContainer(CommandNew, new QAction(menuText("New"), this));
    create->SetAction(new QAction(menuText("&Message"), this), kNewItemMenu);
    create->SetButton(form.mp_buttonNew, CActionContainer::kPrimary);
    form.mp_buttonNew->setAccessibleName(buttonText("New message"));
    create->SetPrimaryToolTip(tooltipText("Create a new message"));
    // Shown instead of the primary tooltip while no phone is current; updateNew switches between
    // the two by key.
    create->AddToolTip(tooltipText("Create a new message (your device needs to be connected)"),
                       kPhoneDisconnected);
}

void CTessaly::createFileActions()
{
    // One row for each command of the File menu. A null comment means the plain menuText or
    // tooltipText lookup, a null tipText means the button text "Print" serves as tooltip, and
    // UnknownKey means no shortcut is set.
    struct FileCommand
    {
        Command command;
        const char* text;
        const char* comment;
        const char* tipText;
        const char* tipComment;
        QKeySequence::StandardKey key;
    };
    static constexpr FileCommand kCommands[] = {
        {CommandImport, "&Import...", nullptr, "Import messages", nullptr,
         QKeySequence::UnknownKey},
        {CommandExport, "&Export...", nullptr, "Export messages", nullptr,
         QKeySequence::UnknownKey},
        {CommandEmail, "&Send as Email...", nullptr, "Send as email", "Tooltip: Send as Email",
         QKeySequence::UnknownKey},
        {CommandPrint, "&Print...", "Text for a menu item File menu.", nullptr, nullptr,
         QKeySequence::Print},
        {CommandPrintPreview, "Print Pre&view", "Text for a menu item File menu.", "Print preview",
         "Tooltip: Print Preview", QKeySequence::UnknownKey},
    };
    for (const FileCommand& entry : kCommands) {
        // Qt looks a translation up by context, source text and this comment together, so
        // rewording a comment in the table loses the existing translation just as rewording the
        // text would.
        const QString text =
            entry.comment ? QCoreApplication::translate("Menu text", entry.text, entry.comment)
                          : menuText(entry.text);
        auto* made = makeContainer(entry.command, new QAction(text, this));
        if (entry.key != QKeySequence::UnknownKey)
            made->GetAction(CActionContainer::kPrimary)->setShortcut(entry.key);
        // tipText is tested before tipComment. Print has neither and ends at the first branch;
        // Print Preview has both and gets the translation with a comment; Import has only the text
        // and goes through tooltipText.
        const QString tipText =
            !entry.tipText ? buttonText("Print")
            : entry.tipComment
                ? QCoreApplication::translate("Tooltip", entry.tipText, entry.tipComment)
                : tooltipText(entry.tipText);
        made->SetPrimaryToolTip(tipText);
    }
}

void CTessaly::createEditActions()
{
    CTessalyForm& form = *mp_form;
    auto* open = makeContainer(CommandOpen, new QAction(buttonText("Open"), this));
    QAction* openAction = open->GetAction(CActionContainer::kPrimary);
    // The emphasised font marks Open as the default entry wherever this action is shown in a menu,
    // the message context menu included.
    openAction->setFont(boldFont());
    openAction->setShortcut(QKeySequence(QCoreApplication::translate("Menu text", "Ctrl+O")));
    open->SetButton(form.mp_buttonOpen, CActionContainer::kPrimary);
    form.mp_buttonOpen->setAccessibleName(buttonText("Open message"));
    auto* openShortcut = new QShortcut(QKeySequence::Open, form.mp_list->detailViewWidget());
    // With WidgetShortcut the key works only while the detail view widget itself has the focus,
    // not for its parent or its children.
    openShortcut->setContext(Qt::WidgetShortcut);
    open->SetShortcut(openShortcut, CActionContainer::kPrimary);
    open->SetPrimaryToolTip(tooltipText("Open message"));

    auto* copy = makeContainer(CommandCopy, new QAction(menuText("&Copy"), this));
    copy->GetAction(CActionContainer::kPrimary)->setShortcut(QKeySequence::Copy);
    copy->SetPrimaryToolTip(tooltipText("Copy message"));

    auto* paste = makeContainer(CommandPaste, new QAction(menuText("&Paste"), this));
    paste->GetAction(CActionContainer::kPrimary)->setShortcut(QKeySequence::Paste);
    paste->SetPrimaryToolTip(tooltipText("Paste message"));
}

void CTessaly::createMessageActions()
{
    CTessalyForm& form = *mp_form;
    QWidget* detail = form.mp_list->detailViewWidget();

    // Reply and Forward have the detail view widget as parent, unlike the other commands, whose
    // actions belong to this object. They are destroyed together with that widget.
    auto* reply = makeContainer(CommandReply, new QAction(buttonText("&Reply..."), detail));
    reply->GetAction(CActionContainer::kPrimary)
        ->setShortcut(QKeySequence(QCoreApplication::translate(
            "Menu text", "Ctrl+R", "Menu text: Key shortcut for reply to message")));
    reply->SetButton(form.mp_buttonReply, CActionContainer::kPrimary);
    form.mp_buttonReply->setAccessibleName(buttonText("Reply to message"));
    reply->AddToolTip(tooltipText("Reply to message"), CActionContainer::kPrimary);
    // updateReplyForward selects this text from two selected messages on; with none selected the
    // primary tooltip stays.
    reply->AddToolTip(
        tooltipText("Reply to message (select only one message to enable this command)"),
        kMultiselection);

    auto* forward =
        makeContainer(CommandForward,
                      new QAction(QCoreApplication::translate("Button text", "&Forward...",
                                                              "Button text: &Forward... (message)"),
                                  detail));
    forward->GetAction(CActionContainer::kPrimary)
        ->setShortcut(QKeySequence(QCoreApplication::translate(
            "Menu text", "Ctrl+F", "Menu text: Key shortcut for forward message")));
    forward->SetButton(form.mp_buttonForward, CActionContainer::kPrimary);
    form.mp_buttonForward->setAccessibleName(buttonText("Forward message"));
    forward->SetPrimaryToolTip(tooltipText("Forward message"));
    forward->AddToolTip(
        tooltipText("Forward message (select only one message to enable this command)"),
        kMultiselection);

    auto* refresh = makeContainer(CommandRefresh, new QAction(menuText("&Refresh"), this));
    refresh->GetAction(CActionContainer::kPrimary)->setShortcut(QKeySequence::Refresh);
    refresh->SetButton(form.mp_buttonRefresh, CActionContainer::kPrimary);
    // The button takes its label from the button texts, without the mnemonic that the menu entry
    // "&Refresh" has.
    form.mp_buttonRefresh->setText(buttonText("Refresh"));
    refresh->SetPrimaryToolTip(tooltipText("Refresh messages"));
    refresh->AddToolTip(tooltipText("Refresh messages (your device needs to be connected)"),
                        kPhoneDisconnected);

    auto* remove = makeContainer(CommandDelete, new QAction(menuText("&Delete"), this));
    remove->GetAction(CActionContainer::kPrimary)->setShortcut(QKeySequence::Delete);
    remove->SetButton(form.mp_buttonDelete, CActionContainer::kPrimary);
    remove->SetPrimaryToolTip(tooltipText("Delete message"));
    remove->AddToolTip(tooltipText("Delete messages (all the selected messages need to be closed)"),
                       kOpenMessages);
}

void CTessaly::createContactActions()
{
    // These three have neither button, shortcut nor tooltip here and are reached through the
    // context and Tools menus. The first two are also hidden as long as their service is not
    // connected, see updateAddSender.
    makeContainer(CommandAddSender, new QAction(menuText("Add &Sender to Contacts..."), this));
    makeContainer(CommandAddBusinessCard,
                  new QAction(menuText("Add &Business Card to Contacts..."), this));
    makeContainer(CommandSaveAttachments, new QAction(menuText("S&ave Attachments..."), this));
}

void CTessaly::createModeActions()
{
    mp_modeGroup = new QActionGroup(this);
    // Exclusive means that checking one mode unchecks the other two, so at most one is checked;
    // the line after the loop provides the first checked one.
    mp_modeGroup->setExclusive(true);
    const std::pair<Command, const char*> modes[] = {
        {CommandModeGuided, "&Guided"},
        {CommandModeFree, "&Free"},
        {CommandModeRestricted, "&Restricted"},
    };
    for (const auto& [command, text] : modes) {
        auto* action = new QAction(menuText(text), this);
        action->setCheckable(true);
        mp_modeGroup->addAction(action);
        makeContainer(command, action);
    }
    primaryAction(CommandModeGuided)->setChecked(true);
}

// States
// ---------------------------------------------------------------------------------------------

void CTessaly::UpdateActions()
{
    updateNew();
    updateOpen();
    updateEmail();
    updatePrint();
    updateImport();
    updateExport();
    updateCopy();
    updatePaste();
    updateReplyForward();
    updateDelete();
    updateRefresh();
    updateAddSender();
    updateAddBusinessCard();
    updateModes();
    UpdateViewMenuState();
}

// The subset to run after a selection change. New, Refresh and the creation modes are left out
// because their state does not depend on the selected messages.
void CTessaly::UpdateSelectionActions()
{
    updateOpen();
    updateEmail();
    updatePrint();
    updateImport();
    updateExport();
    updateCopy();
    updatePaste();
    updateReplyForward();
    updateDelete();
    updateAddSender();
    updateAddBusinessCard();
    updateSaveAttachments();
}

void CTessaly::updateNew()
{
    if (CActionContainer* made = container(CommandNew)) {
        // The tooltip follows the phone alone. A phone without messaging support leaves New
        // disabled but with its ordinary tooltip, since asking the user to connect the device
        // would not help there.
        made->SetEnabled(mp_currentPhone && m_messagingSupported);
        made->SetToolTip(mp_currentPhone ? CActionContainer::kPrimary : kPhoneDisconnected,
                         CActionContainer::kAll);
    }
}

void CTessaly::updateRefresh()
{
    if (CActionContainer* made = container(CommandRefresh)) {
        // Not between the quick first read and the full one either.
        made->SetEnabled(mp_currentPhone && m_messagingSupported && !m_loading);
        made->SetToolTip(mp_currentPhone ? CActionContainer::kPrimary : kPhoneDisconnected,
                         CActionContainer::kAll);
    }
}

void CTessaly::updateOpen()
{
    if (CActionContainer* made = container(CommandOpen))
        made->SetEnabled(!m_selectedMessages.isEmpty());
}

void CTessaly::updateEmail()
{
    if (CActionContainer* made = container(CommandEmail))
        made->SetEnabled(m_selectedMessages.size() == 1);
}

void CTessaly::updatePrint()
{
    // Printing needs a default printer and at least one message; the preview shares the condition,
    // so it is disabled without a printer too.
    const bool enabled = m_defaultPrinter && !m_selectedMessages.isEmpty();
    for (Command command : {CommandPrint, CommandPrintPreview})
        if (CActionContainer* made = container(command))
            made->SetEnabled(enabled);
}

void CTessaly::updateImport()
{
    CActionContainer* made = container(CommandImport);
    if (!made)
        return;
    // The folder is looked at only once phone and folder are both known. Inbox, Outbox and Sent
    // refuse imports, a user folder allows them if CanReceiveMessages says so, and the remaining
    // kinds are accepted without that question.
    bool enabled = mp_currentPhone && mp_currentFolder;
    if (enabled) {
        const int kind = mp_currentFolder->GetMessageFolderType();
        enabled = kind != CMessageFolder::KindInbox && kind != CMessageFolder::KindOutbox
                  && kind != CMessageFolder::KindSent
                  && (kind != CMessageFolder::KindUser || mp_currentFolder->CanReceiveMessages());
    }
    made->SetEnabled(enabled);
}

void CTessaly::updateExport()
{
    if (CActionContainer* made = container(CommandExport))
        made->SetEnabled(mp_currentPhone && !m_selectedMessages.isEmpty());
}

void CTessaly::updateCopy()
{
    if (CActionContainer* made = container(CommandCopy))
        made->SetEnabled(!m_selectedMessages.isEmpty() && !IsAnySelectedMessageOpen());
}

void CTessaly::updatePaste()
{
    CActionContainer* made = container(CommandPaste);
    if (!made)
        return;
    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Paste needs an empty selection, URLs on the clipboard and a folder that takes messages.
    // Because the clipboard counts as well, ClipboardDataChanged calls this method in addition to
    // the selection and general updates.
    made->SetEnabled(m_selectedMessages.isEmpty() && data && !data->urls().isEmpty()
                     && mp_currentFolder && mp_currentFolder->CanReceiveMessages());
}

void CTessaly::updateReplyForward()
{
    const qsizetype selected = m_selectedMessages.size();
    for (Command command : {CommandReply, CommandForward}) {
        if (CActionContainer* made = container(command)) {
            // Traced by count: 0 selected gives disabled with the primary tooltip, 1 gives enabled
            // with the same tooltip, and 3 gives disabled with the tooltip that asks for a single
            // message.
            made->SetEnabled(selected == 1);
            made->SetToolTip(selected >= 2 ? kMultiselection : CActionContainer::kPrimary,
                             CActionContainer::kAll);
        }
    }
}

void CTessaly::updateDelete()
{
    if (CActionContainer* made = container(CommandDelete)) {
        // A running load blocks deletion just as an open message does. With two closed messages
        // selected and no load running, blocked is false and Delete is enabled; with an empty
        // selection it is disabled but keeps the primary tooltip.
        const bool blocked = IsAnySelectedMessageOpen() || m_loading;
        made->SetEnabled(!blocked && !m_selectedMessages.isEmpty());
        made->SetToolTip(blocked ? kOpenMessages : CActionContainer::kPrimary,
                         CActionContainer::kAll);
    }
}

void CTessaly::updateAddSender()
{
    CActionContainer* made = container(CommandAddSender);
    if (!made)
        return;
    const CServiceHandler* services = mp_context ? mp_context->GetServiceHandler() : nullptr;
    // Visibility depends on the service being connected, the enabled state also on it being
    // enabled and on the selection. Without a context or handler, visible is false and the action
    // disappears.
    const bool visible = services && services->IsServiceConnected(kServiceSaveSender);
    made->SetVisible(visible);
    // The order of the conditions matters: visible guards the use of services, which may be null,
    // and the size test guards first(), which must not be called on an empty list.
    made->SetEnabled(visible && services->IsServiceEnabled(kServiceSaveSender) && mp_currentPhone
                     && m_selectedMessages.size() == 1
                     && !m_selectedMessages.first()->GetSender().IsEmpty());
}

void CTessaly::updateAddBusinessCard()
{
    CActionContainer* made = container(CommandAddBusinessCard);
    if (!made)
        return;
    const CServiceHandler* services = mp_context ? mp_context->GetServiceHandler() : nullptr;
    const bool visible = services && services->IsServiceConnected(kServiceSaveBusinessCard);
    made->SetVisible(visible);
    // Same guards as for the sender, with another service and a message that has to carry a
    // business card.
    made->SetEnabled(visible && services->IsServiceEnabled(kServiceSaveBusinessCard)
                     && mp_currentPhone && m_selectedMessages.size() == 1
                     && m_selectedMessages.first()->HasBusinessCard());
}

void CTessaly::updateSaveAttachments()
{
    if (CActionContainer* made = container(CommandSaveAttachments))
        made->SetEnabled(m_selectedMessages.size() == 1
                         && m_selectedMessages.first()->HasAttachments());
}

void CTessaly::updateModes()
{
    for (Command command : {CommandModeGuided, CommandModeFree, CommandModeRestricted})
        if (CActionContainer* made = container(command))
            made->SetEnabled(true);
}

// Ids other than these two are ignored. Only the one affected action is recomputed, and its update
// method asks the handler again instead of relying on the notification.
void CTessaly::ServiceStatusChanged(qint32 a_iService)
{
    if (a_iService == kServiceSaveSender)
        updateAddSender();
    else if (a_iService == kServiceSaveBusinessCard)
        updateAddBusinessCard();
}

void CTessaly::UpdateViewMenuState()
{
    if (!mp_menuView)
        return;
    const bool enabled = mp_currentPhone != nullptr;
    mp_menuView->setEnabled(enabled);
    // The last entry also gets the state on its own, in addition to the menu as a whole. The test
    // for an empty menu is required because last() needs an element.
    if (!mp_menuView->actions().isEmpty())
        mp_menuView->actions().last()->setEnabled(enabled);
}

void CTessaly::UpdateMmsMenuVisibility()
{
    // A submenu appears in its parent through its menuAction, so that is what must be hidden;
    // hiding the QMenu widget would leave the entry in the Tools menu. The pointer stays null
    // until getMenus has built the menus.
    if (mp_menuMmsMode)
        mp_menuMmsMode->menuAction()->setVisible(m_mmsSupported);
}

// Menus
// ----------------------------------------------------------------------------------------------

void CTessaly::MessageContextMenuRequested(QPoint a_point, AMessage* ap_msg)
{
    // The menu lives on the stack for the duration of exec. addAction does not pass ownership, so
    // the shared actions outlive it, and they bring along the enabled and visible state that the
    // update methods gave them.
    QMenu menu(this);
    auto add = [&](Command command) {
        if (QAction* action = primaryAction(command))
            menu.addAction(action);
    };
    // A null message means the click was not on a message, which leaves just New and Paste.
    if (ap_msg) {
        add(CommandOpen);
        add(CommandNew);
        menu.addSeparator();
        if (m_selectedMessages.size() == 1) {
            for (Command command : {CommandReply, CommandForward, CommandAddSender,
                                    CommandAddBusinessCard, CommandSaveAttachments})
                add(command);
            // Separators may end up next to each other or at the end, here as in the main menus.
            // QMenu collapses them by default, so hidden actions leave no double lines either.
            menu.addSeparator();
        }
        menu.addSeparator();
        add(CommandCopy);
        add(CommandPaste);
        menu.addSeparator();
        add(CommandDelete);
        menu.addSeparator();
    } else {
        add(CommandNew);
        add(CommandPaste);
        menu.addSeparator();
    }
    menu.exec(a_point);
}

QList<QMenu*> CTessaly::getMenus()
{
    // The menus are built on the first call only; later calls refresh the two states below and
    // return the same pointers. CreateActions has to run before that first call, because the
    // entries are added once and without a null test.
    if (!m_menusBuilt) {
        m_menusBuilt = true;
        if (mp_form && mp_form->mp_list) {
            // The menus made by the list become this method's responsibility: Edit and View are
            // adopted if none is held yet, and whatever is not adopted, a second Edit menu for
            // example, is deleted.
            for (const auto& [id, menu] : mp_form->mp_list->createStandardMenus()) {
                if (id == CCommonListView::MenuEdit && !mp_menuEdit)
                    mp_menuEdit = menu;
                else if (id == CCommonListView::MenuView && !mp_menuView)
                    mp_menuView = menu;
                else
                    delete menu;
            }
        }
        if (!mp_menuFile) {
            mp_menuFile = new QMenu(menuText("&File"), this);
            mp_menuFile->addSeparator();
            mp_menuFile->addAction(primaryAction(CommandImport));
            mp_menuFile->addAction(primaryAction(CommandExport));
            mp_menuFile->addSeparator();
            mp_menuFile->addAction(primaryAction(CommandEmail));
            mp_menuFile->addSeparator();
            mp_menuFile->addAction(primaryAction(CommandPrintPreview));
            mp_menuFile->addAction(primaryAction(CommandPrint));
            mp_menuFile->addSeparator();
        }
        buildEditMenu();
        if (!mp_menuView)
            mp_menuView = new QMenu(menuText("&View"), this);
        if (!mp_menuTools) {
            mp_menuTools = new QMenu(menuText("&Tools"), this);
            for (Command command : {CommandReply, CommandForward, CommandAddSender,
                                    CommandAddBusinessCard, CommandSaveAttachments})
                mp_menuTools->addAction(primaryAction(command));
            mp_menuMmsMode = mp_menuTools->addMenu(menuText("&MMS Creation Mode"));
            for (Command command : {CommandModeGuided, CommandModeFree, CommandModeRestricted})
                mp_menuMmsMode->addAction(primaryAction(command));
            mp_menuTools->addSeparator();
        }
        if (!mp_menuHelp) {
            mp_menuHelp = new QMenu(menuText("&Help"), this);
            mp_menuHelp->addAction(primaryAction(CommandHelpTopics));
            mp_menuHelp->addSeparator();
        }
    }
    UpdateMmsMenuVisibility();
    UpdateViewMenuState();

    QList<QMenu*> menus;
    // The order of this list is the order in which the caller receives the menus.
    for (QMenu* menu : {mp_menuFile, mp_menuEdit, mp_menuView, mp_menuTools, mp_menuHelp})
        if (menu)
            menus.append(menu);
    return menus;
}

void CTessaly::buildEditMenu()
{
    if (!mp_menuEdit)
        mp_menuEdit = new QMenu(menuText("&Edit"), this);
    // A snapshot taken before anything is inserted, so that the first two entries remembered below
    // are the list's own and not Copy and Paste.
    const QList<QAction*> existing = mp_menuEdit->actions();
    if (existing.isEmpty()) {
        mp_menuEdit->addAction(primaryAction(CommandCopy));
        mp_menuEdit->addAction(primaryAction(CommandPaste));
        mp_menuEdit->addSeparator();
    } else {
        mp_editEntryFirst = existing.at(0);
        if (existing.size() >= 2)
            mp_editEntrySecond = existing.at(1);
        QAction* first = existing.first();
        // Inserting repeatedly before the same action keeps the order of the calls. A menu holding
        // A and B becomes Copy, Paste, separator, A, B, separator, Refresh, Delete.
        mp_menuEdit->insertAction(first, primaryAction(CommandCopy));
        mp_menuEdit->insertAction(first, primaryAction(CommandPaste));
        mp_menuEdit->insertSeparator(first);
        mp_menuEdit->addSeparator();
    }
    mp_menuEdit->addAction(primaryAction(CommandRefresh));
    mp_menuEdit->addAction(primaryAction(CommandDelete));
}

// Returns the second action of the New container rather than the primary one, or an empty list
// before the actions exist.
QList<QAction*> CTessaly::getCreateNewItems()
{
    if (CActionContainer* made = container(CommandNew))
        if (QAction* action = made->GetAction(kNewItemMenu))
            return {action};
    return {};
}
