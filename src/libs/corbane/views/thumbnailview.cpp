#include "corbane/views/thumbnailview.h"

#include "corbane/views/thumbnailgroupheader.h"

#include <QScrollBar>

#include <algorithm>

using namespace corbane;

CThumbnailView::CThumbnailView(QWidget* parent)
    : QAbstractItemView(parent)
{
    m_iShadowWidth = style()->pixelMetric(sm_iPM_ThumbnailShadowWidth);
    m_sizeThumb = m_sizeAsked;
    setIconSize(m_sizeThumb);
    setMouseTracking(true);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
}

CThumbnailView::~CThumbnailView()
{
    // An editor that loses the focus now must not report to a view that is half gone.
    deleteEditor();
}

void CThumbnailView::setTilesMode(bool tiles)
{
    m_bTilesMode = tiles;
    m_bIndexText = false;
}

void CThumbnailView::setMinThumbSize(const QSize& size)
{
    if (size.isEmpty())
        return;
    if (size.width() < m_sizeMinThumb.width() || size.height() < m_sizeMinThumb.height()) {
        m_sizeAsked = size;
        applyThumbSize();
    }
    m_sizeMinThumb = size;
}

void CThumbnailView::setMaxThumbSize(const QSize& size)
{
    if (!size.isEmpty())
        m_sizeMaxThumb = size;
}

void CThumbnailView::setRefThumbSize(const QSize& size)
{
    if (!size.isEmpty())
        m_sizeRefThumb = size;
}

void CThumbnailView::SetThumbnailSize(const QSize& size)
{
    if (size.isEmpty())
        return;
    m_sizeRefThumb = size;
    SetThumbSize(100);
}

void CThumbnailView::setModel(QAbstractItemModel* newModel)
{
    using Model = QAbstractItemModel;
    if (model()) {
        disconnect(model(), &Model::rowsRemoved, this, &CThumbnailView::onRowsChanged);
        disconnect(model(), &Model::layoutChanged, this, &CThumbnailView::onLayoutChanged);
    }
    QAbstractItemView::setModel(newModel);
    if (newModel) {
        connect(newModel, &Model::rowsRemoved, this, &CThumbnailView::onRowsChanged);
        connect(newModel, &Model::layoutChanged, this, &CThumbnailView::onLayoutChanged);
    }
}

void CThumbnailView::setRootIndex(const QModelIndex& index)
{
    // The layout follows only once the item view gets round to it.
    resetEarlierIndex();
    QAbstractItemView::setRootIndex(index);
}

QRect CThumbnailView::visualRect(const QModelIndex& index) const
{
    if (isHidden() || !index.isValid() || !model())
        return {};
    const ThumbnailLayout layout = contentLayout();
    const int section = isGrouping(model()) ? index.parent().row() : 0;
    const QRect rect = isGroupIndex(index) ? layout.headerRect(index.row())
                                           : layout.itemRect(section, index.row());
    return rect.translated(0, -verticalOffset());
}

void CThumbnailView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QRect target = visualRect(index);
    if (target.isEmpty())
        return;
    const int margin = isGroupIndex(index) ? sm_iHeaderMargin : sm_iThumbnailItemMargin;
    if (!isGroupIndex(index) || index.row() > 0)
        target.adjust(0, -margin, 0, margin);
    target.setHeight(std::min(target.height(), height()));
    if (target.top() >= 0 && target.bottom() < height())
        return;

    QScrollBar& bar = *verticalScrollBar();
    switch (hint) {
    case EnsureVisible:
        bar.setValue(bar.value()
                     + (target.top() < 0 ? target.top() : target.bottom() + 1 - height()));
        break;
    case PositionAtTop:
        scrollToTop();
        break;
    case PositionAtBottom:
        scrollToBottom();
        break;
    case PositionAtCenter:
        bar.setValue((bar.maximum() - bar.minimum()) / 2);
        break;
    }
}

QModelIndex CThumbnailView::indexAt(const QPoint& point) const
{
    if (!model())
        return {};
    if (const QModelIndex remembered = isEarlierIndex(point); remembered.isValid())
        return remembered;
    if (isEarlierMarginArea(point))
        return {};
    const ThumbnailLayout layout = contentLayout();
    const QRect pixel = toContent({point, QSize(1, 1)});
    if (const QList<int> headers = layout.headersIn(pixel); !headers.isEmpty())
        return rowIndex(headers.first(), rootIndex());
    if (const auto items = layout.itemsIn(pixel); !items.isEmpty())
        return rowIndex(items.first().first, sectionParent(items.first().section));
    return {};
}

void CThumbnailView::onThumbSize(int percent)
{
    if (!m_bTilesMode)
        SetThumbSize(percent);
}

void CThumbnailView::onHeaderGroupContextMenuItemClicked(QAction* action)
{
    const auto request = GroupRequest::fromAction(action);
    if (ThumbnailGroupHeader* const header = request ? groupHeader(request->row) : nullptr)
        header->setExpanded(request->expand);
}

void CThumbnailView::onLayoutChanged()
{
    rebuildHeaders();
}

void CThumbnailView::reset()
{
    QAbstractItemView::reset();
    rebuildHeaders();
}

void CThumbnailView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    onRowsChanged(topLeft.parent());
}

void CThumbnailView::rowsInserted(const QModelIndex& parent, int first, int last)
{
    QAbstractItemView::rowsInserted(parent, first, last);
    onRowsChanged(parent);
}

void CThumbnailView::updateGeometries()
{
    resetEarlierIndex();
    QAbstractItemView::updateGeometries();
    updateScrollBar();
    placeHeaders();
}

void CThumbnailView::resizeEvent(QResizeEvent*)
{
    applyThumbSize();
}

void CThumbnailView::showEvent(QShowEvent* event)
{
    applyThumbSize();
    rebuildHeaders();
    QAbstractItemView::showEvent(event);
}

bool CThumbnailView::viewportEvent(QEvent* event)
{
    return !isHidden() && QAbstractItemView::viewportEvent(event);
}

void CThumbnailView::scrollContentsBy(int dx, int dy)
{
    resetEarlierIndex();
    // This moves the headers and the editor too.
    viewport()->scroll(dx, dy);
    // The rubber band stays anchored to the content.
    if (m_ptPress)
        *m_ptPress += QPoint(dx, dy);
}

int CThumbnailView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int CThumbnailView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool CThumbnailView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

QSize CThumbnailView::fitThumbSize(const QSize& asked) const
{
    const int room = viewport()->width() - 2 * sm_iThumbnailItemMargin;
    const QSize fitted =
        asked.width() <= room ? asked : asked.scaled(room, asked.height(), Qt::KeepAspectRatio);
    return fitted.expandedTo({1, 1});
}

void CThumbnailView::updateScrollBar()
{
    if (isHidden())
        return;
    QScrollBar& bar = *verticalScrollBar();
    bar.setPageStep(viewport()->height());
    bar.setSingleStep((getIndexSize().height() + sm_iThumbnailItemMargin) / 2);
    bar.setRange(0, std::max(0, contentLayout().height() - viewport()->height()));
}

int CThumbnailView::getFontHeight() const
{
    return fontMetrics().height();
}

QSize CThumbnailView::getIndexSize() const
{
    return m_bIndexText ? m_sizeThumb + QSize(0, m_iShadowWidth + getFontHeight()) : m_sizeThumb;
}

QSize CThumbnailView::getTextIndexSize() const
{
    return {m_sizeThumb.width() - 2 * m_iShadowWidth, getFontHeight()};
}

void CThumbnailView::SetThumbSize(int percent)
{
    const double factor = percent / 100.0;
    m_sizeAsked = QSize(static_cast<int>(m_sizeRefThumb.width() * factor),
                        static_cast<int>(m_sizeRefThumb.height() * factor));
    m_iThumbZoom = percent;
    applyThumbSize();
    rebuildHeaders();
}

void CThumbnailView::applyThumbSize()
{
    m_sizeThumb = fitThumbSize(m_sizeAsked);
    setIconSize(m_sizeThumb);
    refreshLayout();
}

ThumbnailLayout CThumbnailView::contentLayout() const
{
    ThumbnailLayout layout(getIndexSize(), viewport()->width());
    if (!model() || m_iThumbnailColumn < 0)
        return layout;

    const int rowCount = model()->rowCount(rootIndex());
    if (isGrouping(model())) {
        for (int group = 0; group < rowCount; ++group)
            layout.addGroup(model()->rowCount(model()->index(group, 0, rootIndex())),
                            isExpanded(group));
    } else {
        layout.setFlat(rowCount);
    }
    return layout;
}

QRect CThumbnailView::toContent(const QRect& viewportRect) const
{
    return viewportRect.translated(0, verticalOffset());
}

QModelIndex CThumbnailView::rowIndex(int row, const QModelIndex& parent) const
{
    if (!model()->hasIndex(row, m_iThumbnailColumn, parent))
        return {};
    return model()->index(row, m_iThumbnailColumn, parent);
}

QModelIndex CThumbnailView::sectionParent(int section) const
{
    return isGrouping(model()) ? model()->index(section, 0, rootIndex()) : rootIndex();
}

QItemSelection CThumbnailView::itemsIn(const QRect& viewportRect) const
{
    QItemSelection items;
    for (const ThumbnailLayout::Run& run : contentLayout().itemsIn(toContent(viewportRect))) {
        const QModelIndex parent = sectionParent(run.section);
        items.select(rowIndex(run.first, parent), rowIndex(run.last, parent));
    }
    return items;
}

bool CThumbnailView::isGroupIndex(const QModelIndex& index) const
{
    return index.isValid() && isGrouping(model()) && index.parent() == rootIndex();
}

ThumbnailGroupHeader* CThumbnailView::groupHeader(int group) const
{
    return m_headers.value(group, nullptr);
}

bool CThumbnailView::isExpanded(int group) const
{
    const ThumbnailGroupHeader* const header = groupHeader(group);
    return !header || header->isExpanded();
}

/// Leaves every group expanded.
void CThumbnailView::rebuildHeaders()
{
    qDeleteAll(std::exchange(m_headers, {}));
    if (!isHidden() && isGrouping(model()) && m_iThumbnailColumn >= 0) {
        for (int group = 0; group < model()->rowCount(rootIndex()); ++group)
            m_headers.append(createGroupHeader(rowIndex(group, rootIndex())));
    }
    refreshLayout();
}

ThumbnailGroupHeader* CThumbnailView::createGroupHeader(const QModelIndex& group)
{
    auto* const header = new ThumbnailGroupHeader(QString(), viewport());
    updateHeaderText(header, group);
    connect(header, &ThumbnailGroupHeader::expansionChanged, this,
            &CThumbnailView::onExpansionClicked);
    header->show();
    return header;
}

void CThumbnailView::updateHeaderText(ThumbnailGroupHeader* header, const QModelIndex& group)
{
    header->setTitle(group.data().toString());
}

void CThumbnailView::onExpansionClicked()
{
    refreshLayout();
}

void CThumbnailView::placeHeaders()
{
    if (m_headers.isEmpty())
        return;
    const ThumbnailLayout layout = contentLayout();
    for (int group = 0; group < m_headers.size(); ++group)
        m_headers[group]->setGeometry(layout.headerRect(group).translated(0, -verticalOffset()));
}

/// Rows below `parent` have come, gone or changed.
void CThumbnailView::onRowsChanged(const QModelIndex& parent)
{
    if (parent == rootIndex()) {
        rebuildHeaders();
        return;
    }
    if (ThumbnailGroupHeader* const header =
            isGroupIndex(parent) ? groupHeader(parent.row()) : nullptr)
        updateHeaderText(header, parent);
    refreshLayout();
}

void CThumbnailView::refreshLayout()
{
    updateGeometries();
    viewport()->update();
}
