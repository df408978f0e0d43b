/*
 * Measures, paints and places the editor of a cell made of an icon and a text. All three go
 * through doLayout, so a change there shifts painting, size hint and editor together. The layout
 * depends on the icon's side, the reading direction and whether only a size is wanted. Text passes
 * through textOf both for measuring and for drawing, which keeps the two in step.
 */
#include "corbane/filedialogs/tree/itemdetaildelegate.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kRowHeight = 20;
constexpr int kGap = 10;
// Stands in for the cell's width when the text is measured, so that the cell does not make it
// wrap.
constexpr int kUnlimitedWidth = (1 << 25) - 1;

QString textOf(const QModelIndex& index)
{
    return index.data().toString().replace(QChar::LineSeparator, u'\n');
}

} // namespace

void CItemDetailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QStyleOptionViewItem opt = setOptions(index, option);
    const Cell cell = doLayout(opt, index, false);
    const QString text = textOf(index);

    painter->save();
    if (hasClipping())
        painter->setClipRect(opt.rect);
    drawBackground(painter, opt, index);
    drawDecoration(painter, opt, cell.decoration, decoration(opt, index.data(Qt::DecorationRole)));
    drawDisplay(painter, opt, cell.text, text);
    // The layout reserves a text area even for an empty text, so the empty rectangle has to be
    // passed explicitly.
    drawFocus(painter, opt, text.isEmpty() ? QRect() : cell.text);
    painter->restore();
}

QSize CItemDetailDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (const QVariant hint = index.data(Qt::SizeHintRole); hint.isValid())
        return hint.toSize();
    const Cell cell = doLayout(option, index, true);
    return {(cell.decoration | cell.text).width(), kRowHeight};
}

void CItemDetailDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // Keeps doLayout from shrinking the text rectangle to the text, so the editor gets the whole
    // width to type in.
    opt.showDecorationSelected = true;
    editor->setGeometry(doLayout(opt, index, false).text);
}

CItemDetailDelegate::Cell CItemDetailDelegate::doLayout(const QStyleOptionViewItem& option,
                                                        const QModelIndex& index, bool hint) const
{
    const QRect ownDecoration = rect(option, index, Qt::DecorationRole);
    switch (option.decorationPosition) {
    case QStyleOptionViewItem::Left:
    case QStyleOptionViewItem::Right:
        break;
    case QStyleOptionViewItem::Top:
    case QStyleOptionViewItem::Bottom:
        qWarning("CFileFolderItemDelegate: only left and right decoration position supported!");
        return {ownDecoration, {}};
    default:
        qWarning("doLayout: decoration position is invalid");
        return {ownDecoration, {}};
    }
    const bool isLeft = option.decorationPosition == QStyleOptionViewItem::Left;

    const bool decorated = ownDecoration.isValid();
    const QSize decorationSize = decorated ? ownDecoration.size() : QSize(0, 0);
    const QRect unlimited(0, 0, kUnlimitedWidth, option.rect.height());
    const QSize textSize = textRectangle(nullptr, unlimited, option.font, textOf(index)).size();

    // A cell at the very left is indented twice. With left 0, width 200 and an icon 16 wide, x is
    // 20, the text is 200 - 20 - 26 = 154 wide and is moved to 46, so it ends at the cell's edge.
    // With left 100, x is 110 and the text ends 10 before the edge.
    const int x = (option.rect.left() == 0 ? kGap : option.rect.left()) + kGap;
    const int y = option.rect.top();
    const int width = hint ? textSize.width() + decorationSize.width() : option.rect.width();
    const int height =
        hint ? std::max(decorationSize.height(), textSize.height()) : option.rect.height();
    const int textWidth = width - 2 * kGap - (decorated ? decorationSize.width() + kGap : 0);

    Cell cell{{x, y, decorationSize.width(), height}, {x + 1, y, textWidth, height}};
    // True for an icon on the right in left-to-right reading and on the left in right-to-left
    // reading. The icon then goes behind the text, otherwise the text goes behind the icon.
    if (isLeft != (option.direction == Qt::LeftToRight))
        cell.decoration.moveLeft(cell.text.right() + 1 + kGap);
    else if (decorated)
        cell.text.moveLeft(cell.decoration.right() + 1 + kGap);

    if (!hint) {
        cell.decoration = QStyle::alignedRect(option.direction, option.decorationAlignment,
                                              decorationSize, cell.decoration);
        // The text shrinks to its measured size, but never beyond the room it has.
        if (!option.showDecorationSelected) {
            cell.text = QStyle::alignedRect(option.direction, option.displayAlignment,
                                            textSize.boundedTo(cell.text.size()), cell.text);
        }
    }
    // Comes after the alignment, which has to work with the bare text size. A style margin of 2
    // widens the text by 3 on either side.
    const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    cell.text.adjust(-margin, 0, margin, 0);
    return cell;
}
