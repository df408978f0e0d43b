/*
 * Sets up and drives what the calendar views share: three panes with a scene each, a separator,
 * the current and selected dates, and the signals between entry boxes, model and other views.
 * Slots that change dates either call populateView to redraw or only store the date for later.
 * Selection changes in the main and all-day scenes end in doGlobalSelectionChanged, while a box
 * that loses the focus goes through a short timer first. The active view type is one value shared
 * by all views.
 */
#include "almery/views/genericview.h"

#include "almery/model/layout/dategrid.h"
#include "almery/model/layout/eventcollector.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/graphicview.h"
#include "almery/views/languagesetting.h"
#include "almery/views/separator.h"
#include "styleapi/corvix.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QTimer>

int CGenericView::s_activeView = 0;

namespace {

constexpr int kDeselectDelayMs = 100;

} // namespace

CGenericView::CGenericView(QWidget* parent)
    : QWidget(parent)
    , m_pendingTimer(std::make_unique<QTimer>())
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    setProperty(corvix::kThemeRole, QStringLiteral("almeryPane"));
    // The connections below use the separator and the scenes made here, so this has to run first.
    createPanes();

    m_deselectTimer = new QTimer(this);
    connect(m_deselectTimer, &QTimer::timeout, this, &CGenericView::doDeselectedTuimeout);
    connect(m_separator, &CSeparator::Sig_separatorMoved, this, &CGenericView::onSeparatorMoved);
    connect(this, &CGenericView::Sig_ScrollView, this, &CGenericView::onScrollView);
    connect(m_mainScene, &QGraphicsScene::selectionChanged, this,
            &CGenericView::doGlobalSelectionChanged);
    connect(m_allDayScene, &QGraphicsScene::selectionChanged, this,
            &CGenericView::doGlobalSelectionChanged);
}

void CGenericView::createPanes()
{
    m_mainPane = new CGraphicView(this);
    m_headerPane = new CGraphicView(this);
    m_allDayPane = new CGraphicView(this);
    m_separator = new CSeparator(this);
    m_mainPane->setFocusPolicy(Qt::StrongFocus);
    for (CGraphicView* pane : {m_headerPane, m_allDayPane, m_mainPane}) {
        pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        pane->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The handles of the entry boxes follow the pointer through hover moves.
        pane->setAttribute(Qt::WA_Hover);
        pane->viewport()->setAttribute(Qt::WA_Hover);
        pane->viewport()->installEventFilter(this);
        auto* scene = new QGraphicsScene(QRectF(0, 0, 0, 0), pane);
        pane->setScene(scene);
    }
    // Has to follow the loop, which turns the vertical bar off for all three panes.
    m_allDayPane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mainScene = m_mainPane->scene();
    m_headerScene = m_headerPane->scene();
    m_allDayScene = m_allDayPane->scene();
}

CGenericView::~CGenericView()
{
    m_pendingTimer.reset();
    m_deselectTimer->stop();
    stopCollector();
    m_dayEntries.clear();
    m_dayFlags.clear();
    m_entryList.clear();
    clearScenes();
    if (m_model)
        disconnect(m_model, &CGraphicModel::Sig_dataChanged, this, &CGenericView::doDataChanged);
}

void CGenericView::setModel(CGraphicModel* model)
{
    m_model = model;
    connect(model, &CGraphicModel::Sig_dataChanged, this, &CGenericView::doDataChanged);
    connect(model, &CGraphicModel::Sig_firstDayOfTheWeekChanged, this,
            &CGenericView::doFirstDayOftheWeekChanged);
    connect(this, &CGenericView::Sig_graphicItemActivated, model, &CGraphicModel::doItemActivated);
    connect(this, &CGenericView::Sig_newEventForDates, model, &CGraphicModel::newEvent);
    populateView();
}

void CGenericView::connectEntryItem(CEventItem* item)
{
    connect(item, &CEventItem::Sig_ItemActivated, this, &CGenericView::doItemActivated);
    connect(item, &CEventItem::Sig_ItemSelected, this, &CGenericView::doSelectionChanged);
    connect(item, &CEventItem::Sig_ItemDeselected, this, &CGenericView::doDeselected);
}

void CGenericView::updateItemFromSpecificView(CDefaultCalendarItem, QDateTime, QDateTime, int) {}

// Shared settings and dates ----------------------------------------------------------------

bool CGenericView::usesTallText()
{
    if (QApplication::isRightToLeft())
        return true;
    const QString language = languageSetting();
    return language.startsWith(u"chi") || language.startsWith(u"tha");
}

QString CGenericView::languageSetting()
{
    static std::unique_ptr<CLanguageSetting> setting;
    const QString path = CLanguageSetting::installationKey();
    // One reader serves all views and is built again only when the path differs from the one it
    // was made with.
    if (!setting || setting->path() != path)
        setting = std::make_unique<CLanguageSetting>(path);
    return setting->value();
}

int CGenericView::textHeight()
{
    constexpr int kTextHeight = 20;
    constexpr int kTallTextHeight = 30;
    return usesTallText() ? kTallTextHeight : kTextHeight;
}

QDateTime CGenericView::midnight(QDate date)
{
    return QDateTime(date, QTime(0, 0));
}

QDate CGenericView::weekStart(QDate date)
{
    const int first = CGraphicModel::firstDayOfTheWeek();
    // Qt counts Monday as 1 and Sunday as 7. With first at 7, a Wednesday gives (3 - 7 + 7) % 7 =
    // 3 days back; the added 7 keeps the left side of % from going negative.
    return date.addDays(-((date.dayOfWeek() - first + 7) % 7));
}

int CGenericView::activeView()
{
    return s_activeView;
}

// Slots --------------------------------------------------------------------------------------

void CGenericView::doDateChanged(QDate new_date)
{
    m_currentDate = m_selectedDate = new_date;
    populateView();
}

void CGenericView::doActivated(GraphicViews view)
{
    // Stored before the type is compared, so a view that is not the one activated also records the
    // change.
    s_activeView = view;
    if (view != viewType())
        return;
    populateView();
    emit Sig_viewActivatedWithDate(view, midnight(m_selectedDate));
}

void CGenericView::onOtherViewScrolled(GraphicViews view, QDateTime dt)
{
    // The date is taken over even when the signal names this view's own type; only the follow-up
    // is left out then.
    m_currentDate = m_selectedDate = dt.date();
    if (view != viewType())
        handleOtherViewScrolled(view);
}

void CGenericView::doSilentDateChanged(QDateTime dt)
{
    // Unlike doDateChanged, this leaves the scenes as they are until the next populateView.
    m_currentDate = m_selectedDate = dt.date();
}

void CGenericView::takeDateKeepingRange(QDate date, QDate rangeStart, QDate rangeEnd)
{
    // While the date lies inside the given range's grid, m_currentDate stays and only the selected
    // date moves; without a model it stays as well.
    if (m_model && !intervalGrid(rangeStart, rangeEnd).containsDate(date))
        m_currentDate = date;
    m_selectedDate = date;
}

void CGenericView::doFirstDayOftheWeekChanged()
{
    if (viewType() != MonthView && !m_selectorMode) {
        // Outside the month view and selector mode, the first selected cell gives the date to
        // keep, read before doDataChanged runs.
        const QList<CCellItem*> cells = selectedCells();
        if (!cells.isEmpty())
            m_selectedDate = cells.first()->getDateTime().date();
    }
    doDataChanged();
}

void CGenericView::doItemActivated(CDefaultCalendarItem item)
{
    emit Sig_graphicItemActivated(item);
}

void CGenericView::doSelectionChanged(CDefaultCalendarItem)
{
    emit Sig_graphicSelectionChanged();
}

void CGenericView::doDeselected(CDefaultCalendarItem)
{
    // Calling start on a running timer begins the wait again, so several deselections close
    // together lead to one timeout.
    if (m_deselectTimer)
        m_deselectTimer->start(kDeselectDelayMs);
}

void CGenericView::doDeselectedTuimeout()
{
    // The timer is not single-shot and would fire again after another 100 ms. If an entry is
    // selected by now, nothing is emitted, so passing the focus from one box to the next does not
    // count as an emptied selection.
    m_deselectTimer->stop();
    if (selectedEntries().isEmpty())
        emit Sig_graphicSelectionChanged();
}

void CGenericView::doGlobalSelectionChanged()
{
    const QList<CCellItem*> cells = selectedCells();
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    // Keys on the number pad, arrows included, carry KeypadModifier, so they count as plain. With
    // Ctrl or Shift held, no single cell is announced.
    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier;
    if (!cells.isEmpty() && plain) {
        const bool announce = viewType() == s_activeView || m_selectorMode;
        if (CCellItem* last = cells.last(); last && announce)
            emit Sig_cellDatetimeSelected(GraphicViews(viewType()), last->getDateTime());
    }
    emit Sig_graphicSelectionChanged();
}

void CGenericView::onScrollView(bool up)
{
    doScrollView(up);
}

void CGenericView::onMoreActivated(QDateTime dt)
{
    // The day view is only asked for; this view changes nothing of its own.
    emit Sig_ShowView(dt, DayView);
}
