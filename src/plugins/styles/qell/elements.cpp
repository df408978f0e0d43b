#include "styles/qell/elements.h"

#include "styles/common/savedpainter.h"

namespace qell {
namespace {

constexpr QPoint kDevicePlace(44, 38);
constexpr int kCheckColumnWidth = 30;

void drawFadingLine(QPainter& painter, int y, int width, const QColor& centre)
{
    const QColor pane(66, 66, 66);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setStops({{0.1, pane}, {0.5, centre}, {0.95, pane}});
    painter.fillRect(0, y, width + 1, 1, gradient);
}

} // namespace

void drawDevice(QPainter& painter, const QStyleOptionPhoneSelector& option,
                const DevicePixmaps& devices)
{
    if (option.hasPhoneImage)
        painter.drawPixmap(kDevicePlace, option.phoneImage);
    else
        painter.drawPixmap(kDevicePlace,
                           devices[option.phoneShown ? kDeviceNormal : kDeviceDimmed]);
}

void drawSizeGrip(QPainter& painter, int width)
{
    drawFadingLine(painter, 7, width, QColor(48, 49, 49));
    drawFadingLine(painter, 8, width, QColor(85, 86, 86));
    for (const int offset : {-5, -2, 1, 4})
        painter.fillRect(width / 2 + offset, 6, 1, 5, QColor(126, 126, 126));
}

void drawSeparatorShadow(QPainter& painter, int width)
{
    QLinearGradient gradient(0, 0, 0, 2);
    gradient.setStops({{0.1, QColor(40, 40, 40)}, {0.7, QColor(120, 120, 120)}});
    painter.fillRect(0, 0, width, 2, gradient);
}

void drawApplicationItem(QPainter& painter, const QStyleOptionApplicationListViewItem& option,
                         const StatusPixmaps& badges)
{
    QIcon::Mode mode = option.state & QStyle::State_MouseOver ? QIcon::Selected : QIcon::Normal;
    if (option.downloadable)
        mode = QIcon::Disabled;
    const QRect& rect = option.rect;
    const QPoint centre = (QPointF(rect.topLeft() + rect.bottomRight()) / 2).toPoint();
    painter.drawPixmap(centre - QPoint(24, 20), option.icon.pixmap(48, 48, mode));

    if (!option.downloadable && !option.updateAvailable)
        return;
    const QPixmap& badge = badges[option.downloadable ? kStatusDownload : kStatusUpdate];
    painter.drawPixmap(rect.right() - badge.width(), rect.bottom() - badge.height(), badge);
}

void drawCheckListRow(QPainter& painter, const QStyleOptionCheckListRow& option, const QRect& link,
                      const CheckBoxPixmaps& checkBoxes)
{
    const styles::SavedPainter saved(painter);
    const QRect& rect = option.rect;
    const bool rightToLeft = option.direction == Qt::RightToLeft;

    const QPixmap& check =
        checkBoxes.forRow(option.checked, option.state.testFlag(QStyle::State_HasFocus));
    const int spare = kCheckColumnWidth - check.width();
    painter.drawPixmap(spare / 2 + (rightToLeft ? rect.width() - kCheckColumnWidth : 0),
                       rect.top() + spare / 4, check);

    const auto column = [&](int left, int right) {
        return QRect(QPoint(left, rect.top() + 3), QPoint(right, rect.bottom() - 4));
    };
    const QRect text = rightToLeft ? column(link.right() + 10, rect.right() - kCheckColumnWidth - 1)
                                   : column(rect.left() + kCheckColumnWidth, link.left() - 11);
    const QRect detail = rightToLeft ? column(rect.left() + 3, link.left() - 11)
                                     : column(link.right() + 10, rect.right() - 4);

    painter.setPen(Qt::black);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                     option.fontMetrics.elidedText(option.text, Qt::ElideRight, text.width() - 20));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom, option.subText);
    painter.drawText(detail, Qt::AlignRight | Qt::AlignTop, option.detailText);

    QFont underlined = painter.font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.drawText(link, Qt::AlignLeft | Qt::AlignTop, option.linkText);
}

QRect checkListLinkRect(const QStyleOptionCheckListRow& option)
{
    const int width = option.rect.width();
    QRect link(option.rect.left() + 10 + (width - 22) / 2, option.rect.top() + 3, 0, 0);
    if (!option.linkText.isEmpty())
        link.setSize(option.fontMetrics.size(Qt::TextSingleLine, option.linkText) + QSize(20, 0));
    if (option.direction == Qt::RightToLeft)
        link.moveLeft(width - link.right());
    return link;
}

} // namespace qell
