/*
 * Lays images out in rows on a page of fixed width and captions each one. `layOut` fixes every
 * cell's rectangle first, because the page's height follows from the last of them. `contactSheet`
 * then makes the page and paints into those rectangles.
 */
#include "assetgen/engine/contactsheet.h"

#include <QFileInfo>
#include <QPainter>

#include <vector>

namespace assetgen {
namespace {

constexpr int kPageWidth = 1500;
constexpr int kGap = 6;
constexpr int kMinimumCellWidth = 84;
constexpr int kCaptionHeight = 24;

struct Cell
{
    QString caption;
    QImage image;
    QRect rect;
};

/// Rows of cells, the lowest images first, so that little of the page stays empty.
std::vector<Cell> layOut(const QMap<QString, QImage>& images)
{
    std::vector<Cell> cells;
    for (const auto& [path, image] : images.asKeyValueRange())
        cells.push_back({QFileInfo(path).completeBaseName(), image, {}});
    // Being stable, the sort leaves images of equal height in the order of their paths.
    std::ranges::stable_sort(cells, {}, [](const Cell& cell) { return cell.image.height(); });

    QPoint next(kGap, kGap);
    int rowHeight = 0;
    for (Cell& cell : cells) {
        const QSize size(std::max(cell.image.width(), kMinimumCellWidth),
                         cell.image.height() + kCaptionHeight);
        // Cells of the minimum width start at 6, 96, 186 and so on, which puts 16 in a row; a 17th
        // would end at 1530.
        if (next.x() + size.width() > kPageWidth)
            next = {kGap, next.y() + rowHeight + kGap};
        cell.rect = {next, size};
        next.rx() += size.width() + kGap;
        // No maximum is needed: heights only grow, so the latest cell is the tallest of its row.
        // The page's height relies on the same order.
        rowHeight = size.height();
    }
    return cells;
}

} // namespace

QImage contactSheet(const QMap<QString, QImage>& images, const QColor& background)
{
    const std::vector<Cell> cells = layOut(images);
    const int bottom = cells.empty() ? 0 : cells.back().rect.bottom();
    QImage page(kPageWidth, bottom + kGap, QImage::Format_RGB32);
    page.fill(background);

    QPainter painter(&page);
    QFont font("Roboto");
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(background.lightness() < 128 ? QColor(190, 190, 190) : QColor(90, 90, 90));
    for (const Cell& cell : cells) {
        const int left = cell.rect.left() + (cell.rect.width() - cell.image.width()) / 2;
        painter.drawImage(left, cell.rect.top(), cell.image);
        // The caption starts 2 pixels below the image, which leaves it 22 of the 24 reserved.
        // Wrapping anywhere lets long names without spaces break.
        painter.drawText(cell.rect.adjusted(0, cell.image.height() + 2, 0, 0),
                         Qt::AlignHCenter | Qt::TextWrapAnywhere, cell.caption);
    }
    return page;
}

} // namespace assetgen
