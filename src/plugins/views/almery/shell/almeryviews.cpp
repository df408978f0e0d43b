/*
 * Switches between the list, month, week and day pages and keeps what depends on the page in step.
 * Page changes here go through switchView, which records the last active view; the menus, the
 * buttons and the selection code go by that record. As long as the graphic views have not been
 * built, a request for one of them shows the list instead. onNavigation sets a view's date, shows
 * its page and moves the navigation pane along, while a search leads to the list.
 */
#include "almery/model/calendarmodel.h"
#include "almery/navigation/calendarsubnavigationpane.h"
#include "almery/shell/almery.h"
#include "almery/shell/calendarlistview.h"
#include "almery/shell/calendarsearchlineedit.h"
#include "almery/texts/fixedtexts.h"
#include "almery/widgets/almeryclient.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/services/corbane.h"
#include "styleapi/corvix.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

constexpr int kHelpTopic = 8000;

// onNavigation compares these with the number in the action's data, so the menu has to be built
// with the same values.
enum NavigationTarget { Today = 0, ThisWeek = 1, ThisMonth = 2, NextMonth = 3, PreviousMonth = 4 };

struct ToggleImages
{
    QStyle::StandardPixmap normal;
    QStyle::StandardPixmap selected;
};

} // namespace

bool CAlmery::graphicViewsAvailable() const
{
    return m_graphicViewsBuilt;
}

// Sets all four toggles on each call, so the button selected before gets its normal image back
// without being remembered. The text is cleared to leave only the icon.
void CAlmery::setToggleImages(QPushButton* selected)
{
    const std::pair<QPushButton*, ToggleImages> toggles[] = {
        {ui.buttonDayView, {corvix::SP_DayMode, corvix::SP_DayModeSelected}},
        {ui.buttonWeekView, {corvix::SP_WeekMode, corvix::SP_WeekModeSelected}},
        {ui.buttonMonthView, {corvix::SP_MonthMode, corvix::SP_MonthModeSelected}},
        {ui.buttonListView, {corvix::SP_ListMode, corvix::SP_ListModeSelected}},
    };
    for (const auto& [toggle, images] : toggles) {
        toggle->setText(QString());
        const auto image = toggle == selected ? images.selected : images.normal;
        toggle->setIcon(QIcon(style()->standardPixmap(image, nullptr, toggle)));
    }
}

void CAlmery::switchView(int page, LastView last, QPushButton* toggle)
{
    setToggleImages(toggle);
    // A search switches to the list while the user is typing. Moving the focus to the toggle then
    // would take the keyboard from the search field after the first character.
    if (last != LastList || !ui.editSearch->hasFocus())
        toggle->setFocus();
    ui.stackedWidget->setCurrentIndex(page);
    // Recorded before the two refreshes below, which find the selection through it; the other way
    // round they would judge by the view just left.
    m_lastActiveView = last;
    refreshMenus();
    updateButtons();
}

void CAlmery::onListView()
{
    switchView(Ui_Almery::ListPage, LastList, ui.buttonListView);
    handleViewText(almery::texts::calendarTitle());
}

void CAlmery::onMonthView()
{
    if (!graphicViewsAvailable()) {
        onListView();
        return;
    }
    switchView(Ui_Almery::MonthPage, LastMonth, ui.buttonMonthView);
}

void CAlmery::onWeekView()
{
    if (!graphicViewsAvailable()) {
        onListView();
        return;
    }
    switchView(Ui_Almery::WeekPage, LastWeek, ui.buttonWeekView);
}

void CAlmery::onDayView()
{
    if (!graphicViewsAvailable()) {
        onListView();
        return;
    }
    switchView(Ui_Almery::DayPage, LastDay, ui.buttonDayView);
}

// Without a phone the title that dropPhone has set must stand, even if a view still reports a
// text.
void CAlmery::handleViewText(QString txt)
{
    if (!m_phoneId.isEmpty())
        ui.labelTitle->setText(txt);
}

void CAlmery::moveDateOfPane(const QDate& date)
{
    // The frame may never have taken the pane, or it may have gone.
    if (mp_pane)
        mp_pane->setDate(date);
}

// Null when the last active view is not a graphic one, so callers have to test the result;
// getSelectedItems handles the list before it asks.
CAlmeryClient* CAlmery::clientOfLastView() const
{
    switch (m_lastActiveView) {
    case LastMonth:
        return mp_monthView;
    case LastWeek:
        return mp_weekView;
    case LastDay:
        return mp_dayView;
    default:
        return nullptr;
    }
}

// The date is set before the page is shown, so the view does not appear with its former date
// first. An unknown view returns early and leaves the pane where it was.
void CAlmery::doActivateView(QDateTime dt, GraphicViews view)
{
    const QDate date = dt.date();
    switch (view) {
    case MonthView:
        mp_monthView->doDateChanged(date);
        onMonthView();
        break;
    case WeekView:
        mp_weekView->doDateChanged(date);
        onWeekView();
        break;
    case DayView:
        mp_dayView->doDateChanged(date);
        onDayView();
        break;
    default:
        return;
    }
    moveDateOfPane(date);
}

void CAlmery::onNavigation(QAction* action)
{
    const QDate today = QDate::currentDate();
    // Data that holds no number reads as 0, which is Today.
    switch (action->data().toInt()) {
    case Today:
        mp_dayView->doDateChanged(today);
        onDayView();
        moveDateOfPane(today);
        break;
    case ThisWeek:
        mp_weekView->doDateChanged(today);
        onWeekView();
        moveDateOfPane(today);
        break;
    case ThisMonth:
        mp_monthView->doDateChanged(today);
        onMonthView();
        moveDateOfPane(today);
        break;
    case NextMonth:
    case PreviousMonth: {
        const int step = action->data().toInt() == NextMonth ? 1 : -1;
        // Counts from the date the month view shows, not from today, so repeated commands go on
        // month by month. addMonths shortens the day where needed: one month after 31 January is
        // the last day of February. The pane is moved by its own month step.
        mp_monthView->doDateChanged(mp_monthView->currentDate().addMonths(step));
        if (mp_pane)
            step > 0 ? mp_pane->doNextMonth() : mp_pane->doPrevMonth();
        onMonthView();
        break;
    }
    default:
        break;
    }
}

// The day is taken from the data of the context menu's last action, so an action added after that
// one would break this command.
void CAlmery::onViewThisDay()
{
    const QList<QAction*> actions = mp_contextMenu->actions();
    if (actions.isEmpty())
        return;
    const QDate day = actions.last()->data().toDateTime().date();
    onDayView();
    mp_dayView->doDateChanged(day);
}

void CAlmery::onSearch(QString strSearch)
{
    if (mp_filterModel) {
        onListView();
        // Collected again for each search, since the user may have shown or hidden columns since
        // the last one.
        QVector<int> columns;
        for (const QVariant& column : mp_listView->getVisibleColumns())
            columns.append(column.toInt());
        mp_filterModel->setFilteredColumns(columns);
        mp_filterModel->setFilterString(strSearch);
    }
    if (strSearch.isEmpty()) {
        onSearchClear();
        return;
    }
    ui.buttonClearSearch->setEnabled(true);
    mp_filterModel->setFilterString(strSearch);
}

void CAlmery::onSearchClear()
{
    ui.editSearch->clear();
    ui.buttonClearSearch->setEnabled(false);
    mp_filterModel->setFilterString(QString());
}

// The number travels in the action's data, as it does for onFirstWeekOfTheYear, so each action in
// these menus must carry one; without it the model would get 0.
void CAlmery::onFirstDayOfWeek(QAction* pTriggered)
{
    mp_model->setFirstDayOfTheWeek(pTriggered->data().toInt());
}

void CAlmery::onFirstWeekOfTheYear(QAction* pTriggered)
{
    mp_model->setFirstWeekOfTheYear(pTriggered->data().toInt());
}

void CAlmery::onButtonHelp()
{
    CCorbane::showHelp(window(), kHelpTopic);
}
