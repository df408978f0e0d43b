// The contact view's buttons, menus and new-item actions, and the rules that enable them.

#include "corbane/filter/filtermodel.h"
#include "rostik/common/helpers.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactssubnavigation.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/plugin/rostik.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

using rostik::menuText;

// Buttons are set up with the view, but the actions and menus are made only when getMenus is first
// called, so code that a button can reach tests the action pointers for null. Buttons and actions
// lead to the same slots. updateActionStates derives the enabled states from the phone, the
// selection and the available services, and hands the selection to updateSendActions, which has
// the last word on messages and email. The order of m_menus matters, because enableViewMenu finds
// the View menu by its position.
const QString kResources = QStringLiteral(":/{DA479C8F-72DA-407a-BF46-1FD318D8D29F}/Resources/");

QString buttonText(const char* text)
{
    return QCoreApplication::translate("Button text", text);
}

/// An icon with its own image for the disabled button.
QIcon buttonIcon(const QString& name)
{
    QIcon icon;
    // The name "but_send_32" loads but_send_32.png for the normal state and but_send_32_dim.png
    // for the disabled one.
    icon.addFile(kResources + name + QStringLiteral(".png"), {}, QIcon::Normal, QIcon::Off);
    icon.addFile(kResources + name + QStringLiteral("_dim.png"), {}, QIcon::Disabled, QIcon::Off);
    return icon;
}

} // namespace

void CRostik::setupButtons()
{
    ui.buttonHelp->setText(buttonText("Help"));
    ui.buttonHelp->setToolTip(QCoreApplication::translate("Tooltip", "Open help"));
    connect(ui.buttonHelp, &QPushButton::clicked, this, &CRostik::onButtonHelp);

    ui.buttonRefresh->setText(buttonText("Refresh"));
    connect(ui.buttonRefresh, &QPushButton::clicked, this, &CRostik::onRefresh);
    // Stays off until updateActionStates finds the phone ready.
    ui.buttonRefresh->setEnabled(false);

    ui.buttonNew->setIcon(buttonIcon(QStringLiteral("but_createcontact_32")));
    ui.buttonNew->setAccessibleName(buttonText("New contact"));
    connect(ui.buttonNew, &QPushButton::clicked, this, &CRostik::onButtonNew);

    connect(ui.buttonEdit, &QPushButton::clicked, this, &CRostik::onButtonEdit);
    ui.buttonEdit->setAccessibleName(buttonText("Edit"));
    ui.buttonEdit->setIcon(buttonIcon(QStringLiteral("but_editcontact_32")));

    ui.buttonSendMessage->setIcon(buttonIcon(QStringLiteral("but_send_32")));
    connect(ui.buttonSendMessage, &QPushButton::clicked, this, &CRostik::onSendMessage);
    ui.buttonSendMessage->setAccessibleName(buttonText("Send message"));
    ui.buttonSendMessage->setEnabled(false);

    ui.buttonDelete->setText(buttonText("Delete"));
    connect(ui.buttonDelete, &QPushButton::clicked, this, &CRostik::onButtonDelete);

    ui.buttonDetails->setToolTip(QCoreApplication::translate("Tooltip", "Show details"));
    ui.buttonDetails->setIcon(QIcon(QStringLiteral(":/CorvixThemes/CorvixTheme/icons/list.png")));
    connect(ui.buttonDetails, &QToolButton::clicked, this, &CRostik::onDetailsView);
    ui.buttonTiles->setToolTip(QCoreApplication::translate("Tooltip", "Show thumbnails"));
    ui.buttonTiles->setIcon(QIcon(QStringLiteral(":/CorvixThemes/CorvixTheme/icons/card.png")));
    connect(ui.buttonTiles, &QToolButton::clicked, this, &CRostik::onTilesView);
    // The button of the mode on show is the disabled one. Details is assumed here, and
    // createActions switches to tiles if that was the saved choice.
    ui.buttonDetails->setEnabled(false);
    ui.buttonTiles->setEnabled(true);

    updateButtonTooltips(m_phoneReady);
}

// The view is the parent of the action and so deletes it. The slot takes no arguments, so the
// checked flag of triggered is dropped.
QAction* CRostik::createAction(const QString& text, void (CRostik::*slot)(), bool enabled)
{
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    action->setEnabled(enabled);
    return action;
}

// Makes each action once, guarded by m_actionsCreated in getMenus. The enabled values given here
// last only until the updateActionStates call at the end.
void CRostik::createActions()
{
    mp_actEdit = createAction(menuText("&Edit"), &CRostik::onButtonEdit, true);
    mp_actEdit->setShortcuts(
        {QKeySequence::Open, QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // A shortcut works only while its action belongs to a widget. The edit action is put in none
    // of the menus that getMenus builds, so the button is what keeps its keys working.
    ui.buttonEdit->addAction(mp_actEdit);
    mp_actImport = createAction(menuText("&Import..."), &CRostik::onImportContact, true);
    mp_actExport = createAction(menuText("&Export..."), &CRostik::onExportContact, false);
    mp_actNewMessage =
        createAction(menuText("&New Message to Contact..."), &CRostik::onSendMessage, false);
    ui.buttonSendMessage->addAction(mp_actNewMessage);
    mp_actNewEmail =
        createAction(menuText("New &Email to Contact..."), &CRostik::onSendEmail, false);
    mp_actBusinessCard = createAction(menuText("&Business Card..."), &CRostik::onSendAsMMS, true);
    mp_actContactInEmail =
        createAction(menuText("&Contact in Email..."), &CRostik::onSendInEmail, false);
    mp_actPrint = createAction(menuText("&Print..."), &CRostik::onPrint, false);
    mp_actPrint->setShortcut(QKeySequence::Print);
    mp_actPrintPreview =
        createAction(menuText("&Print Preview..."), &CRostik::onPrintPreview, false);
    mp_actCopy = createAction(menuText("&Copy"), &CRostik::onCopy, false);
    mp_actCopy->setShortcut(QKeySequence::Copy);
    mp_actPaste = createAction(menuText("&Paste"), &CRostik::onPaste, false);
    mp_actPaste->setShortcut(QKeySequence::Paste);
    mp_actRefresh = createAction(menuText("&Refresh"), &CRostik::onRefresh, false);
    mp_actRefresh->setShortcut(QKeySequence::Refresh);
    mp_actDelete = createAction(menuText("&Delete"), &CRostik::onButtonDelete, false);
    mp_actDelete->setShortcut(QKeySequence::Delete);

    // Read before the actions are made, as the result decides which of the two is checked and
    // whether the view has to be switched.
    const bool tiles = loadSelectedView();
    mp_actDetails = createAction(QCoreApplication::translate("Tooltip", "Show details"),
                                 &CRostik::onDetailsView, true);
    mp_actTiles = createAction(QCoreApplication::translate("Tooltip", "Show thumbnails"),
                               &CRostik::onTilesView, true);
    // An action group is exclusive by default, so checking one mode unchecks the other.
    mp_viewModeGroup = new QActionGroup(this);
    for (QAction* action : {mp_actDetails, mp_actTiles}) {
        action->setCheckable(true);
        mp_viewModeGroup->addAction(action);
    }
    // setChecked does not emit triggered, so neither slot runs from these two lines. That is why
    // the tiles view needs the direct call below.
    mp_actDetails->setChecked(!tiles);
    mp_actTiles->setChecked(tiles);
    if (tiles)
        onTilesView();

    const bool firstFirst = loadNameOrder();
    mp_actFirstNameFirst =
        createAction(menuText("&First Name First"), &CRostik::onFirstNameFirst, true);
    mp_actLastNameFirst =
        createAction(menuText("&Last Name First"), &CRostik::onLastNameFirst, true);
    mp_nameOrderGroup = new QActionGroup(this);
    for (QAction* action : {mp_actFirstNameFirst, mp_actLastNameFirst}) {
        action->setCheckable(true);
        mp_nameOrderGroup->addAction(action);
    }
    // Only marks the order that was loaded. The slots run when the user picks an entry.
    mp_actFirstNameFirst->setChecked(firstFirst);
    mp_actLastNameFirst->setChecked(!firstFirst);

    mp_actHelpTopics = createAction(menuText("&Help Topics"), &CRostik::onButtonHelp, true);
    mp_actHelpTopics->setShortcut(QKeySequence::HelpContents);
    // Set before the states are refreshed, when all the pointers above are valid.
    m_actionsCreated = true;
    updateActionStates();
}

// Builds the menus on the first call and returns the same ones later, in the order File, Edit,
// View, Help.
QList<QMenu*> CRostik::getMenus()
{
    // The menus below are filled with these actions, so they have to exist first.
    if (!m_actionsCreated)
        createActions();
    if (m_menus.isEmpty()) {
        QMenu* editMenu = nullptr;
        QMenu* viewMenu = nullptr;
        // The list view supplies its own Edit and View menus, which are extended here. Either
        // pointer stays null if the list has no such menu.
        for (const auto& [id, menu] : ui.treeView->createStandardMenus()) {
            if (id == CCommonListView::MenuEdit)
                editMenu = menu;
            else if (id == CCommonListView::MenuView)
                viewMenu = menu;
        }

        auto* fileMenu = new QMenu(menuText("&File"), this);
        fileMenu->addSeparator();
        fileMenu->addAction(mp_actImport);
        fileMenu->addAction(mp_actExport);
        fileMenu->addSeparator();
        QMenu* sendMenu = fileMenu->addMenu(menuText("&Send"));
        sendMenu->addActions(
            {mp_actNewMessage, mp_actNewEmail, mp_actBusinessCard, mp_actContactInEmail});
        fileMenu->addSeparator();
        fileMenu->addAction(mp_actPrint);
        fileMenu->addAction(mp_actPrintPreview);
        m_menus.append(fileMenu);

        if (editMenu) {
            // Copy and Paste go above the entries that the list put there. In an empty menu first
            // is null, and the insert calls then append.
            QAction* first = editMenu->actions().value(0);
            editMenu->insertActions(first, {mp_actCopy, mp_actPaste});
            editMenu->insertSeparator(first);
            editMenu->addSeparator();
            editMenu->addAction(mp_actRefresh);
            editMenu->addAction(mp_actDelete);
        }
        // Appended even when null, so that the menus after it keep their positions.
        m_menus.append(editMenu);

        if (viewMenu) {
            viewMenu->addSeparator();
            viewMenu->addAction(mp_actDetails);
            viewMenu->addAction(mp_actTiles);
            viewMenu->addSeparator();
            QMenu* orderMenu = viewMenu->addMenu(menuText("&Name Order"));
            orderMenu->addActions({mp_actFirstNameFirst, mp_actLastNameFirst});
        }
        m_menus.append(viewMenu);

        auto* helpMenu = new QMenu(menuText("&Help"), this);
        helpMenu->addAction(mp_actHelpTopics);
        helpMenu->addSeparator();
        m_menus.append(helpMenu);
    }
    // Done on each call, not just the first, so that the View entries match the phone's present
    // state.
    enableViewMenu(m_phoneReady);
    return m_menus;
}

// Both actions are made on the first call and start disabled. updateActionStates enables them when
// the phone is ready, the group action only if groups are supported and the view is active.
QList<QAction*> CRostik::getCreateNewItems()
{
    if (!mp_actNewContact) {
        mp_actNewContact = new QAction(menuText("&Contact"), this);
        connect(mp_actNewContact, &QAction::triggered, this, &CRostik::onButtonNew);
        mp_actNewContact->setEnabled(false);
    }
    if (!mp_actNewGroup) {
        mp_actNewGroup = new QAction(menuText("Contact &Group"), this);
        // The group action is handled by the subnavigation and not by this view, so it is
        // connected only if there is one.
        if (mp_subnavigation)
            connect(mp_actNewGroup, &QAction::triggered, mp_subnavigation.data(),
                    &CContactsSubnavigation::onNewContactGroup);
        mp_actNewGroup->setEnabled(false);
        mp_actNewGroup->setVisible(false);
    }
    return {mp_actNewContact, mp_actNewGroup};
}

// Reached from the button as well as the menu, so it brings both into line: the button for the
// current mode goes off, the other comes on, and the action is checked.
void CRostik::onDetailsView()
{
    ui.treeView->onDetailView();
    ui.buttonDetails->setEnabled(false);
    ui.buttonTiles->setEnabled(true);
    // Null if the button is clicked before getMenus has made the actions.
    if (mp_actDetails)
        mp_actDetails->setChecked(true);
    // Details is saved as 0 and tiles as 1.
    saveSelectedView(0);
}

void CRostik::onTilesView()
{
    ui.treeView->onThumbnailView();
    // The thumbnail widget is a view of its own and needs drops switched on separately. It may not
    // exist, hence the test.
    if (QAbstractItemView* tiles = ui.treeView->thumbnailViewWidget())
        tiles->setAcceptDrops(true);
    ui.buttonDetails->setEnabled(true);
    ui.buttonTiles->setEnabled(false);
    if (mp_actTiles)
        mp_actTiles->setChecked(true);
    saveSelectedView(1);
}

// The order of the tests keeps a missing subnavigation from being asked for its group.
bool CRostik::groupShown() const
{
    return m_groupsSupported && mp_subnavigation && mp_subnavigation->IsGroupSelected();
}

// Works out every state afresh from the members and the selection, so it can be called after any
// change and keeps no record of earlier states.
void CRostik::updateActionStates()
{
    QItemSelectionModel* selection = ui.treeView ? ui.treeView->itemSelectionModel() : nullptr;
    // Without a ready phone nothing counts as selected, even if rows are still marked, so one flag
    // covers both conditions for the actions below.
    bool selected = m_phoneReady && selection && !selection->selectedRows(0).isEmpty();

    ui.buttonNew->setEnabled(m_phoneReady);
    rostik::setActionEnabled(mp_actNewContact, m_phoneReady);
    rostik::setActionEnabled(mp_actNewGroup, m_phoneReady && m_groupsSupported && m_viewActive);

    ui.buttonEdit->setEnabled(selected);
    rostik::setActionEnabled(mp_actPrint, selected && m_printerAvailable);
    rostik::setActionEnabled(mp_actPrintPreview, selected && m_printerAvailable);

    ui.buttonDelete->setEnabled(selected);
    rostik::setActionEnabled(mp_actImport, m_phoneReady);
    rostik::setActionEnabled(mp_actExport, selected);
    // Provisional: the updateSendActions call at the end switches it off again unless a selected
    // contact has a mobile number.
    rostik::setActionEnabled(mp_actNewMessage, selected);
    if (mp_actNewMessage)
        mp_actNewMessage->setVisible(m_sendMessageAvailable);
    // Availability decides whether the entry is seen at all, the selection only whether it can be
    // used.
    rostik::setActionEnabled(mp_actBusinessCard, selected);
    if (mp_actBusinessCard)
        mp_actBusinessCard->setVisible(m_sendAsMmsAvailable);
    enableViewMenu(m_phoneReady);
    rostik::setActionEnabled(mp_actContactInEmail, selected);
    rostik::setActionEnabled(mp_actCopy, selected);
    rostik::setActionEnabled(mp_actDelete, selected);
    updatePasteAction();
    EnableRefresh(m_phoneReady);
    EnableCreateNewContact(m_phoneReady);

    // An empty list stands for both no selection and a phone that is not ready, and must come
    // last, since it overrides the message states set above.
    updateSendActions(m_phoneReady && selection ? selection->selectedIndexes() : QModelIndexList());
}

// Enables messages if at least one selected contact has a mobile number, and email if at least one
// has an address. It also updates the side pane where that shows contact details.
void CRostik::updateSendActions(const QModelIndexList& selected)
{
    rostik::setActionEnabled(mp_actNewMessage, false);
    rostik::setActionEnabled(mp_actNewEmail, false);
    // The pane shows details only where the phone has no groups; otherwise it is left alone.
    const bool paneShowsDetails = mp_subnavigation && !m_groupsSupported;
    if (selected.isEmpty()) {
        if (mp_actNewMessage)
            ui.buttonSendMessage->setEnabled(false);
        if (paneShowsDetails)
            mp_subnavigation->ShowContactCount(mp_contactsModel);
        return;
    }
    int contacts = 0;
    for (const QModelIndex& index : selected) {
        // The selection lists one index per column, so three rows of four columns give twelve.
        // Keeping column 0 counts each row once.
        if (index.column() != 0)
            continue;
        // The contact is a separate object owned here and freed at the end of each round. A row
        // that has none is not counted.
        const std::unique_ptr<CContactItem> contact(GetContactFromIndex(index));
        if (!contact)
            continue;
        ++contacts;
        if (paneShowsDetails)
            mp_subnavigation->ShowContact(contact.get());
        // Once the action is on, the contacts that follow need not be asked for their number.
        if (mp_actNewMessage && !mp_actNewMessage->isEnabled()
            && !contact->GetPreferredMobile().isEmpty())
            mp_actNewMessage->setEnabled(true);
        if (mp_actNewEmail && !mp_actNewEmail->isEnabled()
            && !contact->GetPreferredEmail().isEmpty())
            mp_actNewEmail->setEnabled(true);
    }
    ui.buttonSendMessage->setEnabled(mp_actNewMessage && mp_actNewMessage->isEnabled());
    // With one contact its details stay in the pane. Otherwise they are replaced, so three give "3
    // contacts selected", and rows without any contact give a count of 0.
    if (contacts != 1 && paneShowsDetails)
        mp_subnavigation->ShowText(
            QCoreApplication::translate("Error message", "%1 contacts selected").arg(contacts));
}

int CRostik::selectedContactCount() const
{
    QItemSelectionModel* selection = ui.treeView ? ui.treeView->itemSelectionModel() : nullptr;
    if (!selection)
        return 0;
    const QModelIndexList rows = selection->selectedRows(0);
    // Without grouping each row is a contact, so the number of rows is the answer.
    if (!mp_filterModel || !mp_filterModel->isGrouped())
        return int(rows.size());
    // In a grouped list the headings are top-level rows and the contacts lie beneath them. A
    // heading selected together with two of its contacts therefore counts as 2.
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [](const QModelIndex& row) { return row.parent().isValid(); }));
}

// Paste depends on the clipboard as well as on the phone, so it is kept apart from the selection
// rules and can be refreshed alone.
void CRostik::updatePasteAction()
{
    if (!mp_actPaste)
        return;
    if (m_phoneId.isEmpty() || !m_phoneReady) {
        mp_actPaste->setEnabled(false);
        return;
    }
    // The clipboard may have no data object to offer, so it is tested before being dereferenced.
    if (mp_clipboard && mp_clipboard->mimeData())
        mp_actPaste->setEnabled(canAcceptMimeData(*mp_clipboard->mimeData()));
}

void CRostik::enableViewMenu(bool enabled)
{
    // Position 2 is the View menu in the order getMenus builds. The list is empty before that, and
    // the entry is null if the list view supplied no such menu.
    if (m_menus.size() < 3 || !m_menus.at(2))
        return;
    // This covers the list view's own entries too. Disabling the entry for the Name Order submenu
    // closes off the two actions inside it.
    for (QAction* action : m_menus.at(2)->actions())
        action->setEnabled(enabled);
}
