#include "corbane/printing/pagination.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace corbane {

namespace {

QPicture recordPage(const QTextDocument& document, const QRect& area, int index)
{
    const QRect slice(QPoint(0, index * area.height()), area.size());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = slice; // Keeps the other pages' text out of the recording.

    QPicture page;
    QPainter painter(&page);
    painter.translate(area.topLeft() - slice.topLeft());
    painter.setClipRect(slice);
    document.documentLayout()->draw(&painter, context);
    painter.end();
    return page;
}

QPicture recordPage(const QImage& image, const QRect& area)
{
    QSize size = image.size();
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    const QPoint inset((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);

    QPicture page;
    QPainter painter(&page);
    painter.drawImage(area.topLeft() + inset, image.scaled(size));
    painter.end();
    return page;
}

} // namespace

QList<QPicture> paginate(QTextDocument& document, const QRect& area)
{
    document.setPageSize(area.size());

    QList<QPicture> pages;
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index)
        pages.append(recordPage(document, area, index));
    return pages;
}

QList<QPicture> paginate(const QList<QImage>& images, const QRect& area)
{
    QList<QPicture> pages;
    for (const QImage& image : images)
        pages.append(recordPage(image, area));
    return pages;
}

} // namespace corbane
