/*
 * Builds the calendar's menus: File, Edit, View and Help for the host, plus the menus for creating
 * entries. getMenus builds the main ones on the first call and returns the kept list afterwards;
 * Edit and View start as the list view's standard menus and are extended here. Choices come from
 * constant tables whose numbers travel as action data, so the connected slots can tell actions
 * apart without looking at translated texts. getCreateNewItems keeps its own list and refreshes
 * the menus on each call.
 */
#include "almery/shell/almery.h"
#include "almery/shell/calendarlistview.h"
#include "almery/texts/fixedtexts.h"
#include "platform/regional.h"
#include "platform/settings.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

namespace {

// One menu entry: text and comment form the translation key, and data becomes the action's data.
// The trailing spaces in some comments belong to the key, so trimming them can lose the
// translation.
struct ActionText
{
    const char* text;
    const char* comment;
    int data;
};

QString menuText(const char* text, const char* comment)
{
    return QCoreApplication::translate("Menu text", text, comment);
}

constexpr ActionText kNavigation[] = {
    {"&Today",
     "Menu text: menu item that switches the current view to the Day view showing the current "
     "day ",
     0},
    {"This &Week",
     "Menu text: menu item that switches the current view to the Week view showing the current "
     "week ",
     1},
    {"This &Month",
     "Menu text: menu item that switches the current view to the Month view showing the current "
     "month ",
     2},
    {"&Next Month", "Menu text: Next Month ", 3},
    {"&Previous Month", "Menu text: Previous Month ", 4},
};

// Ordered so that day n stands at index n - 1, which createFirstDayMenu relies on when it ticks
// the stored day.
constexpr ActionText kWeekdays[] = {
    {"&Monday", "Menu text: Monday ", 1},       {"&Tuesday", "Menu text: Tuesday ", 2},
    {"&Wednesday", "Menu text: Wednesday ", 3}, {"T&hursday", "Menu text: Thursday ", 4},
    {"&Friday", "Menu text: Friday ", 5},       {"&Saturday", "Menu text: Saturday ", 6},
    {"S&unday", "Menu text: Sunday ", 7},
};

// Here the number equals the index, and createFirstWeekMenu uses the stored rule directly as a
// position.
constexpr ActionText kFirstWeekRules[] = {
    {"&Starts on Jan 1", "Menu text: Starts on Jan 1 ", 0},
    {"F&irst Full Week", "Menu text: First Full Week ", 1},
    {"&First 4-Day Week", "Menu text: First 4-Day Week ", 2},
};

/// Adds checkable actions, children of `owner`, to the menu and to the group.
template<std::size_t N>
QList<QAction*> addChoices(QMenu* menu, QActionGroup* group, QObject* owner,
                           const ActionText (&choices)[N])
{
    // A QActionGroup is exclusive by default, so ticking one choice unticks the others. The list
    // keeps the table's order, which lets callers pick an action by position.
    QList<QAction*> actions;
    for (const ActionText& choice : choices) {
        auto* action = new QAction(menuText(choice.text, choice.comment), owner);
        action->setCheckable(true);
        action->setData(choice.data);
        menu->addAction(action);
        group->addAction(action);
        actions.append(action);
    }
    return actions;
}

/// The stored week settings, or the system's where none is stored.
std::pair<int, int> storedWeekSettings()
{
    platform::Settings settings;
    settings.beginGroup(almery::kPluginId);
    // -1 marks a missing value. Other numbers are returned as stored, even outside the valid
    // range; the two menus that use them check the range themselves.
    int firstDay = settings.value("First Day of Week", -1).toInt();
    int firstWeek = settings.value("FirstWeekOfTheYear", -1).toInt();
    if (firstDay == -1)
        firstDay = platform::regional::firstDayOfWeek();
    if (firstWeek == -1)
        firstWeek = platform::regional::firstWeekOfYear();
    return {firstDay, firstWeek};
}

} // namespace

QList<QMenu*> CAlmery::getMenus()
{
    return createMenus();
}

QList<QMenu*> CAlmery::createMenus()
{
    // Before the list view exists this returns an empty list and builds nothing, so a later call
    // can still create the menus. Once they are built, the same ones are returned.
    if (!m_menus.isEmpty() || !mp_listView)
        return m_menus;

    auto* file = new QMenu(QCoreApplication::translate("Menu text", "&File", "Text for a menu."));
    auto* help = new QMenu(QCoreApplication::translate("Menu text", "&Help", "Text for a menu."));
    QMenu* edit = nullptr;
    QMenu* view = nullptr;
    // The list view hands out its menus with an id. Null menus and other ids are passed over, so
    // edit and view may both stay null.
    for (const auto& [id, menu] : mp_listView->createStandardMenus()) {
        if (!menu)
            continue;
        if (id == CCommonListView::MenuEdit)
            edit = menu;
        else if (id == CCommonListView::MenuView)
            view = menu;
    }
    if (edit)
        extendEditMenu(edit);
    if (view)
        extendViewMenu(view);

    mp_helpTopicsAction = new QAction(menuText("&Help Topics", "Menu text: &Help Topics"), this);
    mp_helpTopicsAction->setShortcut(QKeySequence::HelpContents);
    connect(mp_helpTopicsAction, &QAction::triggered, this, &CAlmery::onButtonHelp);
    help->addAction(mp_helpTopicsAction);
    // By default a QMenu hides separators at its edges, so this one shows only once something
    // follows it. The one at the top of the File menu behaves alike.
    help->addSeparator();

    file->addSeparator();
    file->addAction(menuText("&Import...", "Menu text: &Import..."), this, &CAlmery::onImport);
    file->addAction(menuText("&Export...", "Menu text: &Export..."), this,
                    &CAlmery::onExportSelected);

    // Has four places in a fixed order; the place for Edit or View holds null when the list view
    // supplied no such menu.
    m_menus = {file, edit, view, help};
    return m_menus;
}

// The result reads Copy, Paste, separator, the standard entries, separator, Refresh, Delete.
void CAlmery::extendEditMenu(QMenu* edit)
{
    const QList<QAction*> standard = edit->actions();
    // Remembered before anything is inserted, so the new entries land ahead of the standard ones
    // in call order. For an empty menu it is null, and inserting before null appends.
    QAction* first = standard.isEmpty() ? nullptr : standard.first();

    auto* copy = new QAction(menuText("&Copy", "Text for a menu item Edit menu."), edit);
    copy->setShortcut(QKeySequence("Ctrl+C"));
    connect(copy, &QAction::triggered, this, &CAlmery::onCopy);
    auto* paste = new QAction(menuText("&Paste", "Text for a menu item Edit menu."), edit);
    paste->setShortcut(QKeySequence("Ctrl+V"));
    connect(paste, &QAction::triggered, this, &CAlmery::onPaste);
    edit->insertAction(first, copy);
    edit->insertAction(first, paste);
    edit->insertSeparator(first);
    edit->addSeparator();
    edit->addAction(menuText("&Refresh", "Text for a menu item View menu."), QKeySequence("F5"),
                    this, &CAlmery::onButtonRefresh);
    edit->addAction(menuText("&Delete", "Menu text: Delete "), QKeySequence(Qt::Key_Delete), this,
                    &CAlmery::onButtonDelete);
}

// Puts Navigation above the standard entries and the two week settings below them. The ticks
// follow the stored settings at the time the menu is built.
void CAlmery::extendViewMenu(QMenu* view)
{
    const QList<QAction*> standard = view->actions();
    QAction* first = standard.isEmpty() ? nullptr : standard.first();

    QMenu* navigation = createNavigationMenu(view);
    view->insertMenu(first, navigation);
    view->insertSeparator(first);
    view->addSeparator();

    const auto [firstDay, firstWeek] = storedWeekSettings();
    view->addMenu(createFirstDayMenu(view, firstDay));
    view->addMenu(createFirstWeekMenu(view, firstWeek));
}

QMenu* CAlmery::createNavigationMenu(QMenu* parent)
{
    auto* navigation = new QMenu(menuText("&Navigation", "Menu text: Navigation "), parent);
    for (const ActionText& item : kNavigation) {
        auto* action = new QAction(menuText(item.text, item.comment), navigation);
        action->setData(item.data);
        navigation->addAction(action);
    }
    // One connection serves all entries, with the triggered action as argument. It sits on the
    // submenu, because the View menu would also report its other actions.
    connect(navigation, &QMenu::triggered, this, &CAlmery::onNavigation);
    return navigation;
}

QMenu* CAlmery::createFirstDayMenu(QMenu* parent, int firstDay)
{
    mp_firstDayGroup = new QActionGroup(this);
    auto* menu = new QMenu(menuText("&First Day of Week", "Menu text: First Day of Week "), parent);
    const QList<QAction*> days = addChoices(menu, mp_firstDayGroup, mp_firstDayGroup, kWeekdays);
    // A stored 7 ticks index 6, Sunday; 0 or 9 is out of range and ticks Monday. setChecked does
    // not emit triggered, so this does not call onFirstDayOfWeek.
    const bool inRange = firstDay >= 1 && firstDay <= days.size();
    days.at(inRange ? firstDay - 1 : 0)->setChecked(true);
    connect(menu, &QMenu::triggered, this, &CAlmery::onFirstDayOfWeek);
    return menu;
}

QMenu* CAlmery::createFirstWeekMenu(QMenu* parent, int firstWeek)
{
    mp_firstWeekGroup = new QActionGroup(this);
    auto* menu =
        new QMenu(menuText("First &Week of the Year", "Menu text: First Week of Year "), parent);
    const QList<QAction*> rules = addChoices(menu, mp_firstWeekGroup, menu, kFirstWeekRules);
    // The range starts at 0 here: 2 ticks the 4-day rule, while 3 or -1 falls back to the rule
    // that starts on Jan 1.
    const bool inRange = firstWeek >= 0 && firstWeek < rules.size();
    rules.at(inRange ? firstWeek : 0)->setChecked(true);
    connect(menu, &QMenu::triggered, this, &CAlmery::onFirstWeekOfTheYear);
    return menu;
}

// An empty title selects the default one. The caller's parent owns the menu; with a null parent
// the menu stays without an owner.
QMenu* CAlmery::createNewItemMenu(QWidget* parent, const QString& title, const QVariant& baseData,
                                  bool withMeeting)
{
    auto* menu = new QMenu(title.isEmpty() ? almery::texts::newEntryMenuTitle() : title, parent);
    connect(menu, &QMenu::triggered, this, &CAlmery::onActionNew, Qt::DirectConnection);

    // baseData should hold a list. From a value that cannot be converted, toList gives an empty
    // list, and the actions then carry only their type.
    const QVariantList base = baseData.isNull() ? QVariantList() : baseData.toList();
    const auto add = [&](const QString& text, int type) {
        auto* action = new QAction(text, menu);
        menu->addAction(action);
        // The type comes first and the base values follow: with two base values a memo carries
        // Memo and then those two. The braces make a list of one element; parentheses would take
        // the number as a size.
        action->setData(QVariantList{type} + base);
        return action;
    };
    if (withMeeting)
        add(almery::texts::meetingAction(), CCalendarItem::Meeting);
    add(almery::texts::memoAction(), CCalendarItem::Memo);
    add(almery::texts::birthdayAction(), CCalendarItem::Birthday);
    // Shown in the menu but disabled, so it cannot be chosen.
    add(almery::texts::reminderAction(), CCalendarItem::Reminder)->setEnabled(false);
    return menu;
}

// Returns the action that opens the new-entry menu, so the host can place it as a submenu. This
// menu is separate from the one on the New button and is created on the first call.
QList<QAction*> CAlmery::getCreateNewItems()
{
    if (m_newItemActions.isEmpty()) {
        createMenus();
        mp_newItemMenu = createNewItemMenu(nullptr, QString(), QVariant(), true);
        m_newItemActions.append(mp_newItemMenu->menuAction());
    }
    // Runs for the kept actions too, not only after they have been created.
    refreshMenus();
    return m_newItemActions;
}
