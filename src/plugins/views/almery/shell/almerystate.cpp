/*
 * Works out which commands the user may use now, and handles the end of a read. Menus and buttons
 * are computed afresh from the selected phone, the selection in the last active view and the
 * entries being edited, so selection changes, refreshes and successful reads each run both
 * updateButtons and refreshMenus. The capability text that a read delivers sets the supported
 * entry types, which in turn limit the menus for creating entries.
 */
#include "almery/editor/entryeditor.h"
#include "almery/model/calendarmodel.h"
#include "almery/model/operations/aoreadevents.h"
#include "almery/shell/almery.h"
#include "almery/shell/calendarlistview.h"
#include "almery/texts/fixedtexts.h"
#include "almery/widgets/almeryclient.h"
#include "corbane/dialogs/commonmessagebox.h"

#include <QDomDocument>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr DWORD kConnectionLost = 0x80200006;

// The Edit menu's items by position.
enum EditMenuItem { Copy = 0, Paste = 1, SelectAll = 3, InvertSelection = 4, Delete = 7 };
// A position in the first menu of m_menus. Like the Edit positions above, it must match the order
// in which the menu's actions were added, separators included.
constexpr int kExportItem = 2;

// Gives null when the menu is shorter than expected, so callers test the result before using it.
QAction* actionAt(QMenu* menu, int position)
{
    const QList<QAction*> actions = menu->actions();
    return position < actions.size() ? actions.at(position) : nullptr;
}

} // namespace

// Empty unless the list was the last active view, so that a selection left behind in the hidden
// list is not acted on. The rows are sorted because selectedRows promises no order.
QModelIndexList CAlmery::getSelectedIndexes() const
{
    if (m_lastActiveView != LastList || !mp_listView || !mp_listView->itemSelectionModel())
        return {};
    QModelIndexList rows = mp_listView->itemSelectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), CCommonListView::RowByParentComparator);
    return rows;
}

// The caller owns the returned list, which may be empty but is never null. The callers here hold
// it in a unique_ptr.
QList<CCalendarItem>* CAlmery::getSelectedItems() const
{
    auto* items = new QList<CCalendarItem>;
    if (!mp_model)
        return items;
    if (m_lastActiveView == LastList) {
        for (const QModelIndex& index : getSelectedIndexes())
            items->append(mp_model->itemFromIndex(index));
    } else if (CAlmeryClient* client = clientOfLastView()) {
        *items = mp_model->itemsFromGraphicItems(client->selectedItems());
    }
    return items;
}

bool CAlmery::hasSelectedItems() const
{
    const std::unique_ptr<QList<CCalendarItem>> items(getSelectedItems());
    return !items->isEmpty();
}

void CAlmery::refreshView()
{
    if (!m_phoneId.isEmpty()) {
        // No second read is started beside a running one. The flag makes onReadEnded start it,
        // silently, once the current read has succeeded.
        if (mp_readOperation)
            m_readRequested = true;
        else
            readCalendarEntries(false, false);
    }
    for (CAlmeryClient* client : {mp_weekView, mp_monthView, mp_dayView}) {
        if (client)
            client->clearSelection();
    }
    if (mp_listView && mp_listView->itemSelectionModel())
        mp_listView->itemSelectionModel()->clearSelection();
    refreshMenus();
    updateButtons();
}

// Without a phone all eight buttons are off and the selection is not looked at. With one, Edit and
// Delete depend on the selection as well, so this has to run after each change of it.
void CAlmery::updateButtons()
{
    const QList<QPushButton*> phoneButtons = {ui.buttonNew,      ui.buttonRefresh,
                                              ui.buttonListView, ui.buttonMonthView,
                                              ui.buttonWeekView, ui.buttonDayView};
    if (m_phoneId.isEmpty()) {
        for (QPushButton* button : phoneButtons)
            button->setEnabled(false);
        ui.buttonDelete->setEnabled(false);
        ui.buttonEdit->setEnabled(false);
        return;
    }
    for (QPushButton* button : phoneButtons)
        button->setEnabled(true);
    const std::unique_ptr<QList<CCalendarItem>> selection(getSelectedItems());
    ui.buttonEdit->setEnabled(!selection->isEmpty());
    ui.buttonDelete->setEnabled(!selection->isEmpty() && !selectionIsBeingEdited(*selection));
}

// Works in two passes: first the actions follow the presence of a phone, then Export and the Edit
// items are narrowed by the selection. The order matters, since the first pass would switch the
// narrowed items on again.
void CAlmery::refreshMenus()
{
    const bool hasPhone = !m_phoneId.isEmpty();
    // The last menu is left alone: with four menus the loop handles 0, 1 and 2.
    for (int index = 0; index + 1 < m_menus.size(); ++index) {
        if (!m_menus.at(index))
            continue;
        for (QAction* action : m_menus.at(index)->actions())
            action->setEnabled(hasPhone);
    }
    if (mp_newItemMenu)
        mp_newItemMenu->setEnabled(hasPhone);
    if (!hasPhone || m_menus.size() < 2)
        return;

    const bool hasSelection = hasSelectedItems();
    if (QMenu* file = m_menus.at(0)) {
        if (QAction* exportAction = actionAt(file, kExportItem))
            exportAction->setEnabled(hasSelection);
    }
    if (QMenu* edit = m_menus.at(1))
        refreshEditMenu(edit, hasSelection);
}

void CAlmery::refreshEditMenu(QMenu* edit, bool hasSelection)
{
    if (QAction* copy = actionAt(edit, Copy))
        copy->setEnabled(hasSelection);
    // The tests stop at the first false one, so the clipboard is examined only when it is set and
    // flagged as holding entries.
    if (QAction* paste = actionAt(edit, Paste))
        paste->setEnabled(m_clipboardHoldsEntries && mp_clipboard
                          && canPasteFromClipboard(mp_clipboard, m_phoneId));
    const bool hasEntries = mp_model && mp_model->itemCount() > 0;
    for (const int position : {SelectAll, InvertSelection}) {
        if (QAction* action = actionAt(edit, position)) {
            action->setEnabled(hasEntries);
            action->setVisible(m_lastActiveView == LastList);
        }
    }
    if (QAction* remove = actionAt(edit, Delete)) {
        const std::unique_ptr<QList<CCalendarItem>> selection(getSelectedItems());
        remove->setEnabled(hasSelection && !selectionIsBeingEdited(*selection));
    }
}

void CAlmery::onListViewSelectionChanged(QItemSelection, QItemSelection)
{
    updateButtons();
    refreshMenus();
}

void CAlmery::onGraficSelectionChanged()
{
    updateButtons();
    refreshMenus();
}

// bSilent concerns the progress display only. A silent read that fails still shows the message,
// unless the connection was lost, for which handleConnectionLost has its own warning.
void CAlmery::onReadEnded(bool bSilent, DWORD dwStatus)
{
    if (m_destroying)
        return;
    // Must come before the follow-up read below, or it would wipe the id of the new read and all
    // its reports would be ignored.
    forgetRead();
    if (!bSilent)
        emit progressEnd(getPluginId(), 100, almery::texts::loadingCalendar());
    if (dwStatus == 0) {
        if (m_phoneId.isEmpty()) {
            m_readRequested = false;
        } else if (m_readRequested) {
            // Cleared before the next read, or each read would ask for another. newPhoneConnected
            // sets the flag along with its read, so that read is followed by one silent read; this
            // finds the flag clear and ends the chain, unless a refresh has set it meanwhile.
            m_readRequested = false;
            readCalendarEntries(true, false);
        }
        refreshMenus();
        updateButtons();
        return;
    }
    m_readRequested = false;
    if (dwStatus != kConnectionLost)
        showReadFailure();
}

void CAlmery::showReadFailure()
{
    CCommonMessageBox::critical(
        this, almery::texts::calendarTitle(),
        QCoreApplication::translate("Message text",
                                    "The Almery could not read the entries from your device.",
                                    "Message text"),
        CCommonMessageBox::Ok, CCommonMessageBox::NoButton, QString());
}

// After a failure, or when the text does not parse as XML, the supported types stay as they were.
void CAlmery::onPhoneContentUpdate(bool bSuccess, QString strXMLContent)
{
    if (!bSuccess)
        return;
    CEntryEditor::loadPhoneContent(m_phoneId, strXMLContent);
    mp_phoneCapability = std::make_unique<QDomDocument>();
    if (mp_phoneCapability->setContent(strXMLContent))
        doParsePhoneCapability(mp_phoneCapability.get());
}

// Collects the value attributes below calendar_item_types: two children with the values 1 and 3
// give the list 1, 3. A value that is not a number counts as 0. Without such an element the list
// ends up empty, which doUpdateCreateMenu takes as no restriction.
void CAlmery::doParsePhoneCapability(QDomDocument* doc)
{
    if (!doc)
        return;
    m_supportedTypes.clear();
    for (QDomNode child = doc->documentElement().firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (!child.isElement()
            || child.toElement().tagName().trimmed().toLower() != "calendar_item_types")
            continue;
        for (QDomNode type = child.firstChild(); !type.isNull(); type = type.nextSibling())
            m_supportedTypes.append(type.isElement() ? type.toElement().attribute("value").toInt()
                                                     : 0);
    }
    mp_model->setSupportedTypes(m_supportedTypes);
    doUpdateCreateMenu(mp_newItemMenu, m_supportedTypes);
    doUpdateCreateMenu(mp_newButtonMenu, m_supportedTypes);
}

// The first element of an action's data list is its entry type. Actions without such a list keep
// their state.
void CAlmery::doUpdateCreateMenu(QMenu* menux, QList<int> supported_items)
{
    if (!menux)
        return;
    for (QAction* action : menux->actions()) {
        const QVariantList data = action->data().toList();
        if (data.isEmpty())
            continue;
        const int type = data.first().toInt();
        action->setEnabled(supported_items.isEmpty() || supported_items.contains(type));
    }
}
