/*
 * Draws a header view in place of Qt's own painting. An event filter on the header's viewport
 * catches the paint events, hands them to paint and swallows them. The two bitmaps are loaded
 * once, in the constructor, and used again for every paint; dividerArea and titleArea work out the
 * positions.
 */
#include "ostrel/recipients/pickerheader.h"

#include "ostrel/core/reshandler.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPainter>

namespace ostrel {

namespace {

constexpr int kDividerOverlap = 2;
constexpr QPoint kTitleOffset{5, 2};
constexpr int kTitlePixelSize = 12;
constexpr int kLongestTitle = 99;

} // namespace

CPickerHeader::CPickerHeader(QHeaderView* header)
    : QObject(header)
    , m_header(header)
    , m_background(Ostrel_LoadBitmap(kBackgroundBitmap))
    , m_divider(Ostrel_LoadBitmap(kDividerBitmap))
{
    // A header view is painted through its viewport, so the filter has to sit there.
    header->viewport()->installEventFilter(this);
    header->viewport()->update();
}

QRect CPickerHeader::dividerArea(const QRect& column, QSize divider)
{
    // With a column at x 100, 80 wide and 24 high, a divider 10 high starts at x 178 and y 7.
    const int left = column.x() + column.width() - kDividerOverlap;
    const int top = column.y() + (column.height() - divider.height()) / 2;
    return {QPoint(left, top), divider};
}

QRect CPickerHeader::titleArea(const QRect& column)
{
    return column.translated(kTitleOffset);
}

bool CPickerHeader::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = m_header;
    if (header && watched == header->viewport() && event->type() == QEvent::Paint) {
        paint(header);
        // Swallowing the event keeps Qt from painting its own header over this one.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CPickerHeader::paint(QHeaderView* header)
{
    QWidget* viewport = header->viewport();
    QPainter painter(viewport);
    if (!m_background.isNull())
        painter.drawImage(viewport->rect(), m_background);
    else
        painter.fillRect(viewport->rect(), header->palette().button());

    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(kTitlePixelSize);
    painter.setFont(font);
    painter.setPen(header->palette().color(QPalette::ButtonText));
    const QAbstractItemModel* model = header->model();
    // Without a model only the background is painted.
    for (int section = 0; model && section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        // The viewport position already allows for scrolling, so titles move along with the
        // columns.
        const QRect column(header->sectionViewportPosition(section), 0,
                           header->sectionSize(section), viewport->height());
        if (!m_divider.isNull())
            painter.drawImage(dividerArea(column, m_divider.size()), m_divider);
        const QString title =
            model->headerData(section, header->orientation()).toString().left(kLongestTitle);
        painter.drawText(titleArea(column),
                         int(Qt::AlignBottom | Qt::AlignLeft) | Qt::TextSingleLine, title);
    }
}

} // namespace ostrel
