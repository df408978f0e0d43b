/*
 * Builds one calendar view together with its layout model and stands between them and the owner.
 * Signals of the view are chained straight to signals of the client, and commands travel the other
 * way as plain calls. `m_kind` records what was built, and the commands meant for one kind test it
 * before they downcast the view. Before a successful `setupView` there is no view, so commands do
 * nothing and queries return neutral values. The static functions pass through to calendar texts
 * and settings and need no view.
 */
#include "almery/widgets/almeryclient.h"

#include "almery/model/calendartexts.h"
#include "almery/model/layout/daymodel.h"
#include "almery/model/layout/monthmodel.h"
#include "almery/model/layout/weekmodel.h"
#include "almery/views/cellitem.h"
#include "almery/views/dayview.h"
#include "almery/views/minimonthview.h"
#include "almery/views/monthview.h"
#include "almery/views/weekview.h"

#include <QGridLayout>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {

constexpr int kMonthRows = 6;
constexpr int kWeekDays = 7;

} // namespace

CAlmeryClient::CAlmeryClient(QWidget* parent)
    : QWidget(parent)
{}

// The view goes first because it was given the model and the scroll bar and may still use them.
// Deleting a child widget takes it off its parent's list, so the base destructor does not delete
// it again. Before `setupView` the pointers are null, which delete accepts.
CAlmeryClient::~CAlmeryClient()
{
    delete m_view;
    delete m_layoutModel;
    delete m_scrollBar;
}

bool CAlmeryClient::setupView(int kind, CAbstractCalendarModel* itemModel)
{
    // A second call is refused because the view exists. An unknown kind fails before anything is
    // allocated, so the client stays empty.
    if (m_view || !createView(kind, itemModel))
        return false;
    // Must be set before `relaySignals`, which reads it to decide on one of the connections.
    m_kind = kind;
    relaySignals();
    layOut();
    return true;
}

bool CAlmeryClient::createView(int kind, CAbstractCalendarModel* itemModel)
{
    switch (kind) {
    case MonthView: {
        m_layoutModel = new CMonthModel(itemModel);
        auto* view = new CMonthView(this);
        m_scrollBar = new QScrollBar(this);
        // Done through the concrete type and before the `setModel` at the end, because the month
        // view expects its bar before its model.
        view->setScrollBar(m_scrollBar);
        m_view = view;
        break;
    }
    case WeekView:
        m_layoutModel = new CWeekModel(itemModel);
        m_view = new CWeekView(this);
        break;
    case DayView:
        m_layoutModel = new CDayModel(itemModel);
        m_view = new CDayView(this);
        break;
    case MiniMonthView:
        m_layoutModel = new CMonthModel(itemModel);
        m_view = new CMiniMonthView(this);
        break;
    // Uses the same view class as the mini month, with two settings switched on. Only `m_kind`
    // tells them apart later, so the commands that test for MiniMonthView ignore a selector.
    case SelectorMonthView: {
        m_layoutModel = new CMonthModel(itemModel);
        auto* view = new CMiniMonthView(this);
        view->setSelectorMode(1);
        view->setShowWeekNumbers(1);
        m_view = view;
        break;
    }
    default:
        return false;
    }
    m_view->setModel(m_layoutModel);
    return true;
}

// Each connection joins signal to signal, so a new signal of the view reaches the owner only once
// it is added here.
void CAlmeryClient::relaySignals()
{
    CGenericView* view = m_view;
    connect(view, &CGenericView::Sig_graphicItemActivated, this,
            &CAlmeryClient::Sig_graphicItemActivated);
    connect(view, &CGenericView::Sig_graphicSelectionChanged, this,
            &CAlmeryClient::Sig_graphicSelectionChanged);
    connect(view, &CGenericView::Sig_newEventTriggered, this,
            &CAlmeryClient::Sig_newEventTriggered);
    connect(view, &CGenericView::Sig_cellDoubleClicked, this,
            &CAlmeryClient::Sig_cellDoubleClicked);
    connect(view, &CGenericView::ImportEvents, this, &CAlmeryClient::ImportEvents);
    connect(view, &CGenericView::Sig_requestContextMenu, this,
            &CAlmeryClient::Sig_requestContextMenu);
    connect(view, &CGenericView::Sig_CellSelectedByKeyboard, this,
            &CAlmeryClient::Sig_CellSelectedByKeyboard);
    connect(view, &CGenericView::Sig_ScrollView, this, &CAlmeryClient::Sig_ScrollView);
    connect(view, &CGenericView::Sig_ShowView, this, &CAlmeryClient::Sig_ShowView);
    connect(view, &CGenericView::Sig_setTitleText, this, &CAlmeryClient::Sig_setTitleText);
    connect(view, &CGenericView::Sig_viewScrolled, this, &CAlmeryClient::Sig_viewScrolled);
    connect(view, &CGenericView::Sig_viewActivatedWithDate, this,
            &CAlmeryClient::Sig_viewActivatedWithDate);
    // The cast succeeds for both the mini month and the selector and gives null for the other
    // views. The silent date change is relayed for the mini month alone.
    if (auto* month = qobject_cast<CMiniMonthView*>(view)) {
        connect(month, &CMiniMonthView::Sig_dayChanged, this, &CAlmeryClient::Sig_dayChanged);
        connect(month, &CMiniMonthView::Sig_weekChanged, this, &CAlmeryClient::Sig_weekChanged);
        connect(month, &CMiniMonthView::Sig_autoPopulated, this, &CAlmeryClient::Sig_autoPopulated);
        if (m_kind == MiniMonthView)
            connect(month, &CMiniMonthView::Sig_silentDateChanged, this,
                    &CAlmeryClient::Sig_silentDateChanged);
    }
    connect(view, &CGenericView::Sig_cellDatetimeSelected, this,
            &CAlmeryClient::Sig_cellDatetimeSelected);
}

void CAlmeryClient::layOut()
{
    auto* layout = new QGridLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 0, 0);
    // Only the month view has a bar; for the others column 1 stays empty.
    if (m_scrollBar)
        layout->addWidget(m_scrollBar, 0, 1);
}

void CAlmeryClient::clearSelection()
{
    if (m_view)
        m_view->clearSelections();
}

QList<CDefaultCalendarItem> CAlmeryClient::selectedItems() const
{
    return m_view ? m_view->selectedEntries() : QList<CDefaultCalendarItem>();
}

QList<QDateTime>* CAlmeryClient::selectedCellDates() const
{
    // Allocated even without a view, so the caller gets a list to delete in every case, possibly
    // an empty one.
    auto* dates = new QList<QDateTime>;
    if (!m_view)
        return dates;
    for (const CCellItem* cell : m_view->selectedCells())
        dates->append(cell->getDateTime());
    // The order in which the view hands out its cells is not relied on.
    std::ranges::sort(*dates);
    return dates;
}

QDate CAlmeryClient::currentDate() const
{
    return m_view ? m_view->currentDate() : QDate();
}

int CAlmeryClient::viewType() const
{
    return m_view ? m_view->viewType() : ListView;
}

int CAlmeryClient::weekRowOf(QDate date) const
{
    if (!m_layoutModel)
        return -1;
    CDateGrid grid(kMonthRows, kWeekDays);
    m_layoutModel->fillMonthGrid(&grid, date);
    int column = -1;
    // The result of `findDate` is not tested: the row starts at -1 and so also stands for a date
    // that was not found.
    int row = -1;
    grid.findDate(date, &column, &row);
    return row;
}

void CAlmeryClient::doDateChanged(QDate new_date)
{
    if (m_view)
        m_view->doDateChanged(new_date);
}

void CAlmeryClient::doActivated(GraphicViews view)
{
    if (m_view)
        m_view->doActivated(view);
}

void CAlmeryClient::onOtherViewScrolled(GraphicViews view, QDateTime dt)
{
    if (m_view)
        m_view->onOtherViewScrolled(view, dt);
}

// The kind test guards the cast and the pointer at once: `m_kind` leaves ListView only after a
// view was built, so a match means that `m_view` is not null. The other commands for a single kind
// rely on the same rule.
void CAlmeryClient::doMonthChanged(int month, int year)
{
    if (m_kind == MiniMonthView)
        static_cast<CMiniMonthView*>(m_view)->doMonthChanged(month, year);
}

void CAlmeryClient::doViewChanged(GraphicViews view)
{
    if (m_kind == MiniMonthView)
        static_cast<CMiniMonthView*>(m_view)->doViewChanged(view);
}

void CAlmeryClient::doActivatedWithDate(GraphicViews view, QDateTime dt)
{
    if (m_kind == MiniMonthView)
        static_cast<CMiniMonthView*>(m_view)->doActivatedWithDate(view, dt);
}

void CAlmeryClient::doWeekChanged(int new_week)
{
    if (m_kind == WeekView)
        static_cast<CWeekView*>(m_view)->doWeekChanged(new_week);
}

void CAlmeryClient::doDateTimeSelectectedFromCell(GraphicViews view, QDateTime dt)
{
    if (m_kind == MiniMonthView)
        static_cast<CMiniMonthView*>(m_view)->doDateTimeSelectectedFromCell(view, dt);
}

void CAlmeryClient::doSilentDateChanged(QDateTime dt)
{
    if (!m_view)
        return;
    // The date must reach the view before the row does, since `doSilentWeekChanged` looks up the
    // selected date and may count the row in the month of the current date.
    m_view->doSilentDateChanged(dt);
    if (m_kind != WeekView)
        return;
    CDateGrid grid(kMonthRows, kWeekDays);
    m_layoutModel->fillMonthGrid(&grid, dt.date());
    int column = -1;
    int row = -1;
    // The row is counted in the month of the new date. If the grid does not hold the date, the
    // view keeps its week.
    if (grid.findDate(dt.date(), &column, &row))
        static_cast<CWeekView*>(m_view)->doSilentWeekChanged(row);
}

int CAlmeryClient::activeViewKind()
{
    return CGenericView::activeView();
}

QString CAlmeryClient::longDayName(int day)
{
    return almery::longDayName(day);
}

QString CAlmeryClient::shortDayName(int day)
{
    return almery::shortDayName(day);
}

QString CAlmeryClient::dayLetter(int day)
{
    return almery::dayLetter(day);
}

QString CAlmeryClient::longMonthName(int month)
{
    return almery::longMonthName(month);
}

QString CAlmeryClient::shortMonthName(int month)
{
    return almery::shortMonthName(month);
}

QString CAlmeryClient::formatDate(QDate date, bool longMonthName, bool longDayName, bool withMonth,
                                  bool numeric)
{
    return almery::formatDate(date, longMonthName, longDayName, withMonth, numeric);
}

QString CAlmeryClient::dateText(QDate date, int style)
{
    return almery::dateText(date, style);
}

QString CAlmeryClient::dayNameOf(QDate date, int kind)
{
    return almery::dayNameOf(date, kind);
}

QString CAlmeryClient::weekText(QDate date)
{
    return almery::weekText(date);
}

QString CAlmeryClient::fullDateText(QDate date, bool shortForm)
{
    return almery::fullDateText(date, shortForm);
}

QDate CAlmeryClient::displayDateForWeek(QDate from, QDate to)
{
    return CGraphicModel::displayDateForWeek(from, to);
}

int CAlmeryClient::weekNumber(QDate date)
{
    return CGraphicModel::weekNumber(date);
}

// Goes to a static setting, so it applies to every client in the process and not to one view.
// Nothing is redrawn from here.
void CAlmeryClient::setFirstDayOfTheWeek(int day)
{
    CGraphicModel::setFirstDayOfTheWeek(day);
}

void CAlmeryClient::setFirstWeekOfTheYear(int rule)
{
    CGraphicModel::setFirstWeekOfTheYear(rule);
}

int CAlmeryClient::firstDayOfTheWeek()
{
    return CGraphicModel::firstDayOfTheWeek();
}

int CAlmeryClient::firstWeekOfTheYear()
{
    return CGraphicModel::firstWeekOfTheYear();
}
