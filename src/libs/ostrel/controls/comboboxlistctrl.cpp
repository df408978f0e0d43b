#include "ostrel/controls/comboboxlistctrl.h"

#include "ostrel/skin/placement.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

namespace ostrel {

namespace {

/// How often the shown tooltip checks that the cursor is still over the list.
constexpr int kWatchInterval = 80;
/// The tooltip stands this far right of the row's corner.
constexpr int kTooltipOffset = 3;
/// A row's text shows in the tooltip when it is wider than the row less this.
constexpr int kRowMargin = 5;

} // namespace

CZeltComboBoxListCtrl::CZeltComboBoxListCtrl()
{
    m_timer.setInterval(kWatchInterval);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

CZeltComboBoxListCtrl::~CZeltComboBoxListCtrl()
{
    UnsubclassWindow(true);
}

QAbstractItemView* CZeltComboBoxListCtrl::GetHWND() const
{
    return qobject_cast<QAbstractItemView*>(m_list.data());
}

bool CZeltComboBoxListCtrl::SubclassWindow(QAbstractItemView* list)
{
    if (m_list || !list)
        return false;
    m_list = list;
    m_viewport = list->viewport();
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    list->setMouseTracking(true);
    auto* tooltip = new QLabel(list, Qt::ToolTip | Qt::FramelessWindowHint);
    tooltip->setTextFormat(Qt::PlainText);
    tooltip->setMargin(0);
    tooltip->setAutoFillBackground(true);
    tooltip->setFont(list->font());
    // A tooltip is a window of its own, which would take the application's direction.
    tooltip->setLayoutDirection(list->layoutDirection());
    m_tooltip = tooltip;
    return true;
}

QAbstractItemView* CZeltComboBoxListCtrl::UnsubclassWindow(bool)
{
    QAbstractItemView* list = GetHWND();
    if (!list)
        return nullptr;
    m_timer.stop();
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    list->removeEventFilter(this);
    delete m_tooltip.data();
    m_text.clear();
    m_list = nullptr;
    m_viewport = nullptr;
    return list;
}

QFont CZeltComboBoxListCtrl::GetFont() const
{
    return m_tooltip ? m_tooltip->font() : QFont();
}

void CZeltComboBoxListCtrl::SetFont(const QFont& font, bool redraw)
{
    if (!m_tooltip)
        return;
    m_tooltip->setFont(font);
    if (redraw)
        m_tooltip->update();
}

QString CZeltComboBoxListCtrl::ReplaceAmpersand(QString text)
{
    for (qsizetype at = text.indexOf(QLatin1String("&&")); at >= 0;
         at = text.indexOf(QLatin1String("&&")))
        text.remove(at, 1);
    return text;
}

bool CZeltComboBoxListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport.data() && event->type() == QEvent::MouseMove)
        OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (watched == m_list.data() && event->type() == QEvent::Hide)
        listClosed();
    return false;
}

void CZeltComboBoxListCtrl::OnMouseMove(QPoint point)
{
    QAbstractItemView* list = GetHWND();
    QWidget* viewport = m_viewport;
    if (!list || !viewport || !viewport->rect().contains(point) || !m_tooltip)
        return;
    const QModelIndex index = list->indexAt(point);
    if (!index.isValid()) {
        hideTooltip();
        return;
    }
    m_text = ReplaceAmpersand(index.data(Qt::DisplayRole).toString());
    const QRect row = list->visualRect(index);
    const QPoint corner = leadingCorner(viewport, row);
    const QPoint anchor = viewport->mapToGlobal(corner);
    const int width = QFontMetrics(m_tooltip->font()).horizontalAdvance(m_text);
    if (width <= row.width() - kRowMargin) {
        hideTooltip();
        return;
    }
    tooltip()->setText(m_text);
    m_tooltip->adjustSize();
    m_tooltip->move(anchor.x() + kTooltipOffset, anchor.y());
    m_tooltip->show();
    m_tooltip->raise();
    m_timer.start();
}

void CZeltComboBoxListCtrl::OnTimer()
{
    QWidget* viewport = m_viewport;
    if (viewport && m_list && m_list->isVisible()
        && viewport->rect().contains(viewport->mapFromGlobal(QCursor::pos())))
        return;
    hideTooltip();
}

void CZeltComboBoxListCtrl::listClosed()
{
    hideTooltip();
    if (m_closed)
        m_closed();
}

void CZeltComboBoxListCtrl::hideTooltip()
{
    m_timer.stop();
    if (m_tooltip)
        m_tooltip->hide();
}

} // namespace ostrel
