/*
 * Paints a tab control from bitmap pieces that Load fetches for the slots of the skin definition
 * and Validate checks. Draw asks the control for its tabs, sorts them into rows and paints in
 * layers: the body, then the tabs from the top row down, then the texts. Later layers cover
 * earlier ones, so this order is part of the look. The tab rectangles come from the control and
 * are taken as they are; the offsets here only move the pieces drawn around them.
 */
#include "ostrel/controls/tabskin.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/controls/tabctrl.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QTabWidget>

#include <algorithm>

namespace ostrel {

namespace {

using Def = CZeltTabSkinDef;

/// Tabs outside the selected row reach further down, behind the row in front of them.
constexpr int kBehindRowExtra = 6;
/// A tab that is not selected starts this far below its row's top.
constexpr int kTabDrop = 4;
/// Tabs of a multi-row control are drawn this far above their rectangles.
constexpr int kMultiRowRise = 3;
constexpr int kSelectedTextRise = 2;
constexpr int kFocusInset = 3;

/// Draws the whole piece stretched into (left, top)–(right, bottom), the right and bottom
/// edges excluded; nothing for a missing piece or an empty area. Every piece is part of the
/// tabs' or the body's outline, so a right-to-left control is its left-to-right self mirrored.
void drawInto(CZeltGraphics& graphics, const CZeltBitmap* piece, int left, int top, int right,
              int bottom)
{
    if (!piece || right <= left || bottom <= top)
        return;
    graphics.DrawOutlineImage(piece, QRect(left, top, right - left, bottom - top));
}

// QRect::bottom() and right() name the last pixel inside, while the drawing here works with
// excluded edges. A rectangle at (2, 2), 50 by 24, gives 26 here and 52 from rightOf.
int bottomOf(const QRect& rectangle)
{
    return rectangle.top() + rectangle.height();
}

int rightOf(const QRect& rectangle)
{
    return rectangle.left() + rectangle.width();
}

} // namespace

const CZeltTabSkinDef CZeltTabSkin::m_DefaultSkinDef{};

CTabItem::CTabItem(int index, const QRect& rectangle, const QString& text, bool selected,
                   bool firstInRow, bool lastInRow, bool inSelectedRow)
    : m_selected(selected)
    , m_firstInRow(firstInRow)
    , m_lastInRow(lastInRow)
    , m_inSelectedRow(inSelectedRow)
    , m_index(index)
    , m_rectangle(rectangle)
    , m_text(text)
{}

CZeltTabSkin::~CZeltTabSkin()
{
    Unload();
}

void CZeltTabSkin::Load()
{
    // Releases the pieces of an earlier load first, so loading again does not pile them up.
    Unload();
    for (std::size_t slot = 0; slot < m_pieces.size(); ++slot)
        loadPiece(m_pieces[slot], m_SkinDef.m_nBitmapIds[slot], false);
}

void CZeltTabSkin::Unload()
{
    for (CZeltBitmap*& piece : m_pieces)
        releasePiece(piece);
}

void CZeltTabSkin::Validate()
{
    // Every slot but these two must hold a piece. One missing piece makes the whole skin invalid,
    // and the control then shows the tab widget's own look.
    for (int slot = 0; slot < Def::kSlotCount; ++slot) {
        if (slot != Def::kUnused && slot != Def::kBodyTop && !piece(slot)) {
            m_validity = kInvalid;
            return;
        }
    }
    m_validity = kValid;
}

std::uint32_t CZeltTabSkin::GetBackgroundColor()
{
    // The bottom right pixel of the selected tab's middle piece colours the body, so that the tab
    // and the body run into each other. Without the piece the value read last stands.
    if (const CZeltBitmap* middle = piece(Def::kSelectedMiddle))
        m_background = middle->GetPixel(middle->GetWidth() - 1, middle->GetHeight() - 1);
    return m_background;
}

std::vector<CTabItem> CZeltTabSkin::tabItems(const CZeltTabCtrl& control)
{
    const int selected = control.GetCurSel();
    const int count = control.GetItemCount();
    QRect selectedRectangle;
    control.GetItemRect(selected, selectedRectangle);
    auto rectangleOf = [&control](int index) {
        QRect rectangle;
        control.GetItemRect(index, rectangle);
        return rectangle;
    };
    std::vector<CTabItem> items;
    for (int i = 0; i < count; ++i) {
        const QRect rectangle = rectangleOf(i);
        // Tabs share a row when their bottoms agree, so comparing with the neighbour before and
        // after finds both ends of a row.
        const bool first = i == 0 || bottomOf(rectangleOf(i - 1)) != bottomOf(rectangle);
        const bool last = i == count - 1 || bottomOf(rectangleOf(i + 1)) != bottomOf(rectangle);
        QString text;
        control.GetItem(i, text);
        CTabItem item(i, rectangle, text, i == selected, first, last,
                      bottomOf(rectangle) == bottomOf(selectedRectangle));
        // Row by row from the top; within a row in index order.
        const auto before = std::find_if(items.begin(), items.end(), [&](const CTabItem& other) {
            return bottomOf(other.GetRect()) > bottomOf(rectangle);
        });
        // Tabs 0 and 1 with bottom 50 and tabs 2 and 3 with bottom 26 come out as 2, 3, 0, 1.
        // Equal bottoms do not count as greater, which keeps index order within a row.
        items.insert(before, std::move(item));
    }
    return items;
}

void CZeltTabSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int, int)
{
    const auto* control = dynamic_cast<const CZeltTabCtrl*>(window);
    if (!control || !control->GetHWND() || !graphics)
        return;
    const std::vector<CTabItem> items = tabItems(*control);
    int top = 0;
    int bottomMax = 0;
    for (const CTabItem& item : items) {
        // Zero stands for no top found yet, so a tab at top 0 is left out of the minimum.
        if (item.GetRect().top() != 0)
            top = top == 0 ? item.GetRect().top() : std::min(top, item.GetRect().top());
        bottomMax = std::max(bottomMax, bottomOf(item.GetRect()));
    }
    QRect last;
    if (!items.empty())
        control->GetItemRect(control->GetItemCount() - 1, last);
    // One row from 2 to 26 spans 24, no more than a tab's height; two rows from 2 to 50 span 48
    // and count as several.
    const bool multiRow = !items.empty() && bottomMax - top > last.height();

    drawBody(*graphics, control->GetHWND()->rect(), bottomMax, multiRow);
    // Upper rows come first, so the extra length of their tabs disappears behind the row below.
    for (const CTabItem& item : items) {
        if (item.IsSelected())
            drawSelectedTab(*graphics, item, multiRow);
        else
            drawTab(*graphics, item, multiRow, control->GetCurSel());
    }
    drawTexts(*graphics, *control);
}

void CZeltTabSkin::drawBody(CZeltGraphics& graphics, const QRect& client, int bottomMax,
                            bool multiRow)
{
    auto w = [this](int slot) { return pieceWidth(piece(slot)); };
    auto h = [this](int slot) { return pieceHeight(piece(slot)); };
    const int right = rightOf(client);
    const int bottom = bottomOf(client);
    const int cornerTop = bottomMax - (multiRow ? 3 : 1);
    drawInto(graphics, piece(Def::kBodyTop), 0, bottomMax - 1, right - w(Def::kBodyTopRight),
             bottomMax - 1 + h(Def::kBodyTop));
    drawInto(graphics, piece(Def::kBodyLeft), 0, bottomMax - 1, w(Def::kBodyLeft),
             bottom - h(Def::kBodyBottomLeft));
    drawInto(graphics, piece(Def::kBodyTopRight), right - w(Def::kBodyTopRight), cornerTop, right,
             cornerTop + h(Def::kBodyTopRight));
    drawInto(graphics, piece(Def::kBodyBottomLeft), 0, bottom - h(Def::kBodyBottomLeft),
             w(Def::kBodyBottomLeft), bottom);
    drawInto(graphics, piece(Def::kBodyBottom), w(Def::kBodyBottomLeft),
             bottom - h(Def::kBodyBottom), right - w(Def::kBodyBottomRight), bottom);
    drawInto(graphics, piece(Def::kBodyBottomRight), right - w(Def::kBodyBottomRight),
             bottom - h(Def::kBodyBottomRight), right, bottom);
    // With several rows this edge starts exactly where the corner piece ends. With one row the
    // corner sits two pixels lower, and the edge is drawn over its last two lines.
    drawInto(graphics, piece(Def::kBodyRight), right - w(Def::kBodyRight),
             bottomMax - 3 + h(Def::kBodyTopRight), right, bottom - h(Def::kBodyBottomRight));

    // Built from two corner points, both inside the area, hence the −1 on the right and bottom. In
    // a control too small for its edges the rectangle is invalid and nothing is filled.
    const QRect fill(QPoint(w(Def::kBodyLeft), bottomMax + 1),
                     QPoint(right - w(Def::kBodyRight) - 1, bottom - h(Def::kBodyBottom) - 1));
    if (fill.isValid())
        graphics.painter().fillRect(fill, QColor::fromRgb(GetBackgroundColor()));
}

void CZeltTabSkin::drawTab(CZeltGraphics& graphics, const CTabItem& item, bool multiRow,
                           int selected)
{
    auto w = [this](int slot) { return pieceWidth(piece(slot)); };
    const QRect& r = item.GetRect();
    const int y = r.top() - (multiRow ? kMultiRowRise : 0);
    const int extra = item.IsInSelectedRow() ? 0 : kBehindRowExtra;
    const bool nextSelected = item.GetIndex() + 1 == selected;
    int x = r.left() - 2;
    if (!item.IsFirstInRow())
        x += w(Def::kSeparator) / 2;
    // The separator straddles the border between two tabs: 6 wide at a right edge of 52, it covers
    // 49 to 55. The next tab starts half a separator further in to leave room for it.
    int endX = rightOf(r) - w(Def::kSeparator) / 2;
    if (item.IsLastInRow())
        endX = rightOf(r) - w(Def::kTabRight);
    else if (nextSelected)
        endX = rightOf(r) - w(Def::kSeparatorBeforeSelected) / 2;

    // The left end when first, the middle, and the right end or the separator after it; the
    // separator before a selected tab spans that tab's raised height.
    const CZeltBitmap* end = item.IsLastInRow() ? piece(Def::kTabRight)
                             : nextSelected     ? nullptr
                                                : piece(Def::kSeparator);
    const SkinStrip strip{.start = item.IsFirstInRow() ? piece(Def::kTabLeft) : nullptr,
                          .middle = piece(Def::kTabMiddle),
                          .end = end,
                          .outline = true};
    const int stripRight = endX + pieceWidth(end);
    strip.draw(graphics, QRect(x, y + kTabDrop, std::max(0, stripRight - x), 1), Qt::Horizontal,
               MiddleFill::Stretched, extra);
    // The tab before the selected one can end the row above it; it then has its own right end and
    // no separator.
    if (nextSelected && !item.IsLastInRow()) {
        const CZeltBitmap* separator = piece(Def::kSeparatorBeforeSelected);
        drawInto(graphics, separator, endX, y, endX + pieceWidth(separator),
                 y + pieceHeight(separator) + extra);
    }
}

void CZeltTabSkin::drawSelectedTab(CZeltGraphics& graphics, const CTabItem& item, bool multiRow)
{
    auto w = [this](int slot) { return pieceWidth(piece(slot)); };
    auto h = [this](int slot) { return pieceHeight(piece(slot)); };
    const QRect& r = item.GetRect();
    const int y = r.top() - (multiRow ? kMultiRowRise : 0);
    int x = r.left() - 2;
    if (item.IsFirstInRow()) {
        // Stretched two pixels beyond its own width, while x moves on by the width alone; the
        // middle piece drawn next covers the overlap.
        drawInto(graphics, piece(Def::kSelectedLeft), x, y, x + w(Def::kSelectedLeft) + 2,
                 y + h(Def::kSelectedLeft));
        x += w(Def::kSelectedLeft);
    } else {
        x += w(Def::kSeparatorBeforeSelected) / 2;
    }
    const int endX = item.IsLastInRow() ? rightOf(r) - w(Def::kSelectedRight)
                                        : rightOf(r) - w(Def::kSeparatorAfterSelected) / 2;
    drawInto(graphics, piece(Def::kSelectedMiddle), x, y, endX, y + h(Def::kSelectedMiddle));
    // In a row stretched to the whole width the last tab ends two pixels before the control's
    // edge: at 298 in a control of 300. The corner piece is therefore moved two to the right,
    // which lines it up with the one in drawBody.
    if (!item.IsLastInRow()) {
        drawInto(graphics, piece(Def::kSeparatorAfterSelected), endX, y,
                 endX + w(Def::kSeparatorAfterSelected), y + h(Def::kSeparatorAfterSelected));
    } else if (multiRow) {
        // The tab runs into the body's top-right corner.
        drawInto(graphics, piece(Def::kBodyTopRight), rightOf(r) - w(Def::kBodyTopRight) + 2, y,
                 rightOf(r) + 2, y + h(Def::kBodyTopRight));
    } else {
        drawInto(graphics, piece(Def::kSelectedRight), endX, y, endX + w(Def::kSelectedRight),
                 y + h(Def::kSelectedRight));
    }
}

// Runs over all tabs after the last piece is drawn, so no neighbouring tab covers a caption.
void CZeltTabSkin::drawTexts(CZeltGraphics& graphics, const CZeltTabCtrl& control)
{
    QPainter& painter = graphics.painter();
    const int selected = control.GetCurSel();
    QWidget* widget = control.GetHWND();
    for (int i = 0; i < control.GetItemCount(); ++i) {
        QRect text;
        control.GetItemRect(i, text);
        const bool isSelected = i == selected;
        if (isSelected)
            text.translate(0, -kSelectedTextRise);
        // Tab 0 starts its row behind the left margin, but its picture begins at the control's
        // edge; the caption is centred over that wider area.
        if (i == 0)
            text.setLeft(0);
        const QFont font = fontOrDefault(isSelected ? m_SkinDef.m_SelectedFont : m_SkinDef.m_Font);
        painter.save();
        painter.setFont(font);
        painter.setPen(
            colorFromColorRef(isSelected ? m_SkinDef.m_clrSelectedText : m_SkinDef.m_clrText));
        QString caption;
        control.GetItem(i, caption);
        // The strip was measured with the control's font, so a wider skin font can need shortening
        // even where the tab fitted its text. The mnemonic flag keeps the marker of an access key
        // out of the measured width, as the drawing below does not show it.
        const QString shown = QFontMetrics(font).elidedText(caption, Qt::ElideRight, text.width(),
                                                            Qt::TextShowMnemonic);
        CZeltGraphics::DrawUprightText(
            painter, text, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, shown);
        painter.restore();
        // Drawn after restore, so the caption's font and pen do not carry over into the focus
        // frame. It follows the raised text rectangle of the selected tab.
        if (isSelected && widget->hasFocus())
            drawFocusRect(painter,
                          text.adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
                          widget);
    }
}

} // namespace ostrel
