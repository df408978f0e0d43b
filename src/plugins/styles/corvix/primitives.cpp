/*
 * Draws the simple elements: frames, arrows, check marks, row and slide backgrounds and shadows.
 * CCorvixStyle::drawPrimitive wraps style, painter and widget in one Drawing, and its switch hands
 * that to a helper for the element. Where a role or widget class does not match, the case breaks
 * out and FlatStyle draws instead. Helpers that change the pen, brush, clip or origin hold a
 * SavedPainter while they do so.
 */
#include "styles/corvix/drawing.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPushButton>

using namespace corvix;

namespace {

void drawInfoBox(const Drawing& drawing, const QRect& rect)
{
    const SavedPainter saved(drawing.painter);
    QPainterPath path;
    // With Qt::RelativeSize the radii are percentages of half the sides: a path 200 wide and 40
    // high gets corners of 5 by 1 pixels. The inset of 2 leaves room for the outline, which
    // straddles the path.
    path.addRoundedRect(rect.adjusted(2, 2, -2, -2), 5, 5, Qt::RelativeSize);
    drawing.painter.fillPath(path, QColor(102, 102, 102));
    drawing.painter.strokePath(path, QPen(Qt::white));
}

/// False if the widget's role has no frame of its own.
bool drawRoleFrame(const Drawing& drawing, const QStyleOption& option)
{
    // The whole widget is framed where there is one, whatever part the option names. The group
    // header below is the exception, as it passes the option on with its own rect.
    QRect rect = drawing.widget ? drawing.widget->rect() : option.rect;
    if (drawing.role.startsWith("navigation.frame.button")) {
        drawNavigationFrame(drawing, rect, Normal);
    } else if (drawing.role.startsWith("thumbnailview.frame.groupheader")) {
        drawing.primitive(PE_GroupRow, option);
    } else if (drawing.role.startsWith("images.scrollbar.background")) {
        const QPixmap& groove = drawing.pixmaps.scrollGrooveH;
        rect.setHeight(groove.height());
        // A top margin as high as the picture keeps it from being scaled vertically, so it is
        // stretched sideways only.
        drawing.ninePart(groove, rect, {0, groove.height(), 0, 0});
    } else if (drawing.role.startsWith("pluginview.label.infobox")) {
        drawInfoBox(drawing, rect);
    } else {
        // Tells drawPrimitive to leave the frame to the base style.
        return false;
    }
    return true;
}

void drawFocusRect(const Drawing& drawing, const QStyleOptionFocusRect& option)
{
    // Push buttons are skipped because their bevel shows focus with a picture of its own.
    if (qobject_cast<const QPushButton*>(drawing.widget) || QGuiApplication::isRightToLeft())
        return;
    const SavedPainter saved(drawing.painter);
    drawing.painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    drawing.painter.setBackgroundMode(Qt::TransparentMode);
    drawing.painter.setBrush(Qt::NoBrush);
    // A one pixel pen draws a rectangle one pixel wider and higher than its size, so the last
    // column and row are taken off to stay inside the option's rect.
    drawing.painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
}

void drawTabWidgetFrame(const Drawing& drawing, const QStyleOptionTabWidgetFrame& option)
{
    drawing.painter.fillRect(option.rect, Qt::white);
    if (!option.tabBarSize.isNull())
        drawing.line(option.rect.topLeft(), option.rect.topRight(), color::kTabLine);
}

// The points are offsets from the middle of the rect, which the translation makes the origin.
void drawArrow(const Drawing& drawing, const QStyleOption& option, const QPolygon& points)
{
    const SavedPainter saved(drawing.painter);
    // QRectF keeps the true middle, where QRect rounds down: for a width of 10 starting at 0 it
    // gives 5 and not 4.
    drawing.painter.translate(QRectF(option.rect).center());
    drawing.painter.setPen(option.palette.buttonText().color());
    // The brush is taken from the pen, so the pen must be set first for fill and outline to match.
    drawing.painter.setBrush(drawing.painter.pen().brush());
    drawing.painter.drawPolygon(points);
}

void drawDetailViewBranch(const Drawing& drawing, const QStyleOption& option)
{
    if (!(option.state & QStyle::State_Children))
        return;
    // The arrow sits in a fixed column, 12 wide from x = 5, so the item's depth does not move it.
    drawing.arrow(option.state & QStyle::State_Open ? QStyle::PE_IndicatorArrowDown
                                                    : QStyle::PE_IndicatorArrowRight,
                  option, QRect(5, option.rect.top(), 12, option.rect.height()),
                  option.state & QStyle::State_Enabled ? color::kArrow : color::kArrowDisabled);
}

void drawCheckBox(const Drawing& drawing, const QStyleOption& option)
{
    // The cast gives null for an option that is not a menu item, which then gets the ordinary
    // check box. Only an exclusive menu item is drawn as a radio button.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
    const bool exclusive = item && item->checkType == QStyleOptionMenuItem::Exclusive;
    const IndicatorPixmaps& images =
        exclusive ? drawing.pixmaps.radioButton : drawing.pixmaps.checkBox;

    // The unchecked box sets the size for all states and for radio buttons too, so the indicator
    // does not shift as its state changes. In a row 20 high, a picture 14 high starts 3 pixels
    // down.
    QRect rect(option.rect.topLeft(), drawing.pixmaps.checkBox.unchecked.size());
    rect.translate(0, (option.rect.height() - rect.height()) / 2);
    drawing.painter.drawPixmap(directed(option, rect), images.forState(option.state));
}

void drawHeaderCheckMark(const Drawing& drawing, const QRect& rect)
{
    const QPixmap& mark = drawing.pixmaps.checkMark;
    drawing.painter.drawPixmap(rect.left() + (rect.width() - mark.width()) / 2 - 2,
                               rect.top() + (rect.height() - mark.height()) / 2 - 2, mark);
}

void drawGroupRow(const Drawing& drawing, const QRect& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setStops({{0, Qt::white}, {1, QColor(244, 244, 244)}});
    // The fill stops one row short, which leaves the bottom row to the line.
    drawing.painter.fillRect(rect.adjusted(0, 0, -1, -1), gradient);
    drawing.line(rect.bottomLeft(), rect.bottomRight(), color::kTabLine);
}

void drawSlideBackground(const Drawing& drawing, const QStyleOption& option)
{
    // A copy is tinted, so the theme's own picture stays as it is. Focus is tested first and wins
    // over selection.
    QPixmap image = drawing.pixmaps.slideBackground;
    if (option.state & QStyle::State_HasFocus)
        image = styles::tintPixmap(image, color::kSlideFocused);
    else if (option.state & QStyle::State_Selected)
        image = styles::tintPixmap(image, color::kSlideSelected);
    drawing.ninePart(image, option.rect, {7, 20, 7, 7});
}

void drawThumbnailShadow(const Drawing& drawing, const QRect& thumbnail)
{
    const int extent = drawing.style.pixelMetric(PM_ThumbnailShadow);
    const QRect area = thumbnail.adjusted(-3, -3, extent, extent);
    const SavedPainter saved(drawing.painter);
    // The thumbnail is cut out of the clip, so the shadow cannot paint over it. With an extent of
    // 6, a thumbnail of 100 by 80 gets an area of 109 by 89, of which only the rim is drawn.
    drawing.painter.setClipRegion(QRegion(area) - thumbnail);
    drawing.ninePart(drawing.pixmaps.thumbShadow, area, 5);
}

} // namespace

void CCorvixStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    const Drawing drawing(*this, painter, widget);
    // The cast lets the cases mix Qt's own elements with those that PrimitiveElement lacks, such
    // as PE_GroupRow.
    switch (quint32(element)) {
    case PE_Frame:
        if (drawRoleFrame(drawing, *option))
            return;
        break;
    case PE_FrameFocusRect:
        return drawAs(drawFocusRect, drawing, option);
    case PE_FrameMenu:
        return styles::drawOutline(painter, option->rect, color::kMenuFrame);
    case PE_FrameTabWidget:
        return drawAs(drawTabWidgetFrame, drawing, option);
    case PE_FrameWindow:
        return drawWindowFrame(drawing, *option);
    case PE_PanelButtonTool:
        return drawToolButtonPanel(drawing, *option);
    case PE_IndicatorArrowDown:
        // The triangles are 4 pixels across and 2 deep around the origin; this one has its tip at
        // (0, 1), as y grows downwards.
        return drawArrow(drawing, *option, QPolygon({{-2, -1}, {2, -1}, {0, 1}}));
    case PE_IndicatorArrowUp:
        return drawArrow(drawing, *option, QPolygon({{2, 1}, {-2, 1}, {0, -1}}));
    case PE_IndicatorArrowLeft:
        return drawArrow(drawing, *option, QPolygon({{1, -2}, {1, 2}, {-1, 0}}));
    case PE_IndicatorArrowRight:
        return drawArrow(drawing, *option, QPolygon({{-1, -2}, {1, 0}, {-1, 2}}));
    case PE_IndicatorBranch:
        if (isOfClass(widget, "CDetailView"))
            return drawDetailViewBranch(drawing, *option);
        break;
    case PE_IndicatorCheckBox:
        return drawCheckBox(drawing, *option);
    case PE_IndicatorItemViewItemCheck:
        // The base would draw a bevelled box; the picture's clear rim may overlap the cell's
        // margin.
        return styles::drawCentred(painter, m_pixmaps.checkBox.forState(option->state),
                                   option->rect);
    case PE_IndicatorHeaderArrow:
        return drawAs(drawHeaderArrow, drawing, option);
    case PE_IndicatorMenuCheckMark:
        if (isOfClass(widget, "CDetailViewHeader"))
            return drawHeaderCheckMark(drawing, option->rect);
        break;
    case PE_DropShadow:
        return drawDropShadow(drawing, *option);
    case PE_GroupRow:
        return drawGroupRow(drawing, option->rect);
    case PE_WindowBackground:
        return drawWindowBackground(drawing, *option);
    case PE_HeaderDropDown:
        return drawHeaderDropDown(drawing, *option);
    case PE_SlideBackground:
        return drawSlideBackground(drawing, *option);
    case PE_ThumbnailShadow:
        return drawThumbnailShadow(drawing, option->rect);
    }
    // Reached by elements without a case and by the cases that break.
    FlatStyle::drawPrimitive(element, option, painter, widget);
}
