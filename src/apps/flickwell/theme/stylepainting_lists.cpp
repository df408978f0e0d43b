/*
 * Paints the headers of lists and the parts of scroll bars from the theme, and measures header
 * sections. A header is built up in layers, face, divider, arrow and label, and being sorted
 * changes the first and the last two. A scroll bar's slider is put together along its length from
 * separate pieces over the groove. Both orientations share the same code, told apart by a state
 * flag.
 */
#include "flickwell/theme/stylepainting.h"
#include "flickwell/theme/themehelper.h"

#include <QHeaderView>
#include <QPainter>
#include <QWidget>

namespace flickwell::painting {
namespace {

constexpr int kLabelInset = 6;
constexpr int kArrowMargin = 10;

bool isSorted(const QStyleOptionHeader& option)
{
    return option.sortIndicator != QStyleOptionHeader::None;
}

/// "Where" is ordered by a menu of its own, and transfers by hand.
bool hidesArrow(const QStyleOptionHeader& option, const QWidget* header)
{
    const QWidget* view = header ? header->parentWidget() : nullptr;
    return option.text == QObject::tr("Where")
           || (view && view->inherits("flickwell::TransferView"));
}

// The divider stands at the trailing edge, which is the left one when the layout runs right to
// left.
void paintDivider(const QStyleOptionHeader& option, QPainter* painter)
{
    const QPixmap divider = CThemeHelper::pixmap(CTheme::HeaderDivider);
    const QRect area = QStyle::alignedRect(option.direction, Qt::AlignTrailing | Qt::AlignVCenter,
                                           divider.size(), option.rect);
    painter->drawPixmap(area, divider);
}

/// That of the pictures of a sorted section.
int headerHeight()
{
    return CThemeHelper::pixmap(CTheme::HeaderSection, CTheme::Left | CTheme::Selected).height();
}

int orientationState(const QStyleOption& option)
{
    return option.state & QStyle::State_Horizontal ? CTheme::Horizontal : CTheme::Vertical;
}

// Pressed wins over hovered; at rest only the orientation is asked for.
int scrollBarState(const QStyleOption& option)
{
    if (option.state & QStyle::State_Sunken)
        return orientationState(option) | CTheme::Down;
    if (option.state & QStyle::State_MouseOver)
        return orientationState(option) | CTheme::RollOver;
    return orientationState(option);
}

} // namespace

void paintHeader(const QStyle& style, const QStyleOptionHeader& option, QPainter* painter,
                 const QWidget* widget)
{
    painter->save();
    // Intersecting keeps the clip already set for the repaint; replacing it could let the section
    // paint outside that area.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    paintHeaderSection(option, painter, widget);
    paintHeaderArrow(option, painter, widget);

    QStyleOptionHeader label = option;
    // A section 100 wide leaves 88 for the label. At 12 or less nothing is left, the rectangle is
    // invalid and the label is skipped.
    label.rect.adjust(kLabelInset, 0, -kLabelInset, 0);
    if (isSorted(option)) {
        // drawHeaderLabel() passes this palette on, so the text of the sorted section takes the
        // highlight colour.
        label.palette.setColor(QPalette::ButtonText,
                               CThemeHelper::color(CTheme::HeaderSectionText, CTheme::Highlighted));
    }
    if (label.rect.isValid())
        style.drawControl(QStyle::CE_HeaderLabel, &label, painter, widget);
    painter->restore();
}

// The face is painted only for a QHeaderView; other widgets, or none, get just the divider.
void paintHeaderSection(const QStyleOptionHeader& option, QPainter* painter, const QWidget* widget)
{
    if (qobject_cast<const QHeaderView*>(widget)) {
        QRect face = option.rect;
        // A sorted face is as high as its own pictures, whatever the height of the section.
        if (isSorted(option))
            face.setHeight(headerHeight());
        const int state = isSorted(option) ? CTheme::Selected : CTheme::None;
        CThemeHelper::paintElement(CTheme::HeaderSection, state, painter, face);
    }
    // The last section has no neighbour to be divided from.
    if (option.position != QStyleOptionHeader::End)
        paintDivider(option, painter);
}

void paintHeaderArrow(const QStyleOptionHeader& option, QPainter* painter, const QWidget* widget)
{
    if (hidesArrow(option, widget))
        return;
    // Anything but SortUp, an unsorted section included, asks for the downward arrow.
    const int way =
        option.sortIndicator == QStyleOptionHeader::SortUp ? CTheme::ToUp : CTheme::ToDown;
    // An unsorted section asks for the arrow without Selected, which a skin may leave out.
    const int state = isSorted(option) ? CTheme::Selected | way : way;
    const QPixmap arrow = CThemeHelper::pixmap(CTheme::HeaderSectionArrow, state);
    const QRect& rect = option.rect;
    // In a section at x 100, 80 wide, an arrow 8 wide starts at 162 and ends 10 short of the edge.
    // Right to left, it starts its own width in from the left, at 108.
    const int x = option.direction == Qt::RightToLeft
                      ? rect.x() + arrow.width()
                      : rect.x() - kArrowMargin + rect.width() - arrow.width();
    painter->drawPixmap(x, rect.y() + (rect.height() - arrow.height()) / 2, arrow);
}

// One margin comes first and one more with each part present: with a margin of 4, an icon of 16
// and text of 50, the width is 4 + 20 + 54 = 78. The height comes from the theme, not from the
// font.
QSize headerSectionSize(const QStyle& style, const QStyleOptionHeader& option)
{
    const int margin = style.pixelMetric(QStyle::PM_HeaderMargin, &option);
    int width = margin;
    if (!option.icon.isNull())
        width += margin + style.pixelMetric(QStyle::PM_SmallIconSize, &option);
    if (!option.text.isEmpty())
        width += margin + option.fontMetrics.horizontalAdvance(option.text);
    return {width, headerHeight()};
}

void paintScrollBarButton(int element, const QStyleOption& option, QPainter* painter)
{
    QPixmap picture = CThemeHelper::pixmap(element, scrollBarState(option));
    // Horizontal buttons swap direction in a right-to-left layout, so their pictures are mirrored;
    // vertical ones stay as they are.
    if (option.direction == Qt::RightToLeft && option.state & QStyle::State_Horizontal)
        picture = picture.transformed(QTransform::fromScale(-1, 1));
    painter->drawPixmap(option.rect, picture);
}

void paintScrollBarGroove(const QStyleOption& option, QPainter* painter)
{
    CThemeHelper::paintScaled(CTheme::ScrollBarBackground, orientationState(option), painter,
                              option.rect);
}

// Lays five pieces end to end: first end, fill, grip, fill, last end. Top and Bottom name the two
// ends in a horizontal bar too, where they lie left and right.
void paintScrollBarSlider(const QStyleOption& option, QPainter* painter)
{
    const bool horizontal = option.state & QStyle::State_Horizontal;
    const QRect& rect = option.rect;
    const auto lengthOf = [horizontal](QSize size) {
        return horizontal ? size.width() : size.height();
    };
    const auto piece = [&](int place) {
        return CThemeHelper::pixmap(CTheme::ScrollBarSlider, scrollBarState(option) | place);
    };

    // Each call of lay() moves this on by the length of its piece, so the order of the calls is
    // the order on screen.
    int start = 0;
    const auto lay = [&](int place, int length) {
        const QRect area = horizontal ? QRect(start, 0, length, rect.height())
                                      : QRect(0, start, rect.width(), length);
        if (length > 0)
            painter->drawPixmap(area.translated(rect.topLeft()), piece(place));
        start += length;
    };
    const int first = lengthOf(piece(CTheme::Top).size());
    const int grip = lengthOf(piece(CTheme::Middle).size());
    const int last = lengthOf(piece(CTheme::Bottom).size());
    // A slider 101 long with ends of 5 and a grip of 10 has 81 to fill. It is never negative, so a
    // slider with no room to spare has no fill at all.
    const int fill = std::max(0, lengthOf(rect.size()) - first - grip - last);

    // The groove goes first, as it would otherwise cover the slider.
    paintScrollBarGroove(option, painter);
    lay(CTheme::Top, first);
    lay(CTheme::None, fill / 2);
    lay(CTheme::Middle, grip);
    // Takes the odd pixel that halving drops: 81 splits into 40 before the grip and 41 after it.
    lay(CTheme::None, fill - fill / 2);
    lay(CTheme::Bottom, last);
}

} // namespace flickwell::painting
