#include "styles/corvix/drawing.h"

namespace corvix {
namespace {

bool isSorted(const QStyleOptionHeader& option)
{
    return option.sortIndicator != QStyleOptionHeader::None;
}

int dropDownAlpha(QStyle::State state)
{
    if (state & QStyle::State_Sunken)
        return 85;
    return state & QStyle::State_MouseOver ? 45 : 65;
}

/// A copy of the base part of `option`, which must not pass for an extended header option.
QStyleOptionHeader partOption(const Drawing& drawing, const QStyleOptionHeader& option,
                              QStyle::SubElement part)
{
    QStyleOptionHeader copy;
    copy = option;
    copy.rect = drawing.style.subElementRect(part, &option, drawing.widget);
    return copy;
}

} // namespace

void drawHeader(const Drawing& drawing, const QStyleOptionHeader& option)
{
    const SavedPainter saved(drawing.painter);
    drawing.control(QStyle::CE_HeaderSection, option);
    drawing.useTextSize();
    drawing.control(QStyle::CE_HeaderLabel, partOption(drawing, option, QStyle::SE_HeaderLabel));
    if (isSorted(option))
        drawing.primitive(QStyle::PE_IndicatorHeaderArrow,
                          partOption(drawing, option, QStyle::SE_HeaderArrow));
}

void drawHeaderSection(const Drawing& drawing, const QStyleOptionHeader& option)
{
    const QRect& rect = option.rect;
    const Look look =
        isSorted(option) ? Pressed : styles::lookOf(option.state & QStyle::State_MouseOver);
    const QPixmap& image = drawing.pixmaps.headerSection[look];
    const bool vertical = option.orientation == Qt::Vertical;
    drawing.painter.fillRect(rect, Qt::white);
    drawing.painter.drawPixmap(rect, image, image.rect().adjusted(0, 0, 0, vertical ? -1 : 0));

    const int x = option.direction == Qt::RightToLeft ? rect.left() : rect.right();
    if (vertical) {
        drawing.line({x, rect.top()}, {x, rect.bottom()}, color::kRowHeaderLine);
        drawing.line(rect.bottomLeft(), rect.bottomRight(), color::kRowHeaderLine);
    } else if (look == Normal) {
        drawing.line({x, rect.center().y() - 4}, {x, rect.center().y() + 4},
                     color::kHeaderSeparator);
    }
}

void drawHeaderLabel(const Drawing& drawing, const QStyleOptionHeader& option)
{
    QStyleOptionHeader label = partOption(drawing, option, QStyle::SE_HeaderLabel);
    label.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    label.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, label.rect.width());
    drawing.style.FlatStyle::drawControl(QStyle::CE_HeaderLabel, &label, &drawing.painter,
                                         drawing.widget);
}

void drawHeaderArrow(const Drawing& drawing, const QStyleOptionHeader& option)
{
    drawing.arrow(option.sortIndicator == QStyleOptionHeader::SortUp ? QStyle::PE_IndicatorArrowDown
                                                                     : QStyle::PE_IndicatorArrowUp,
                  option, option.rect,
                  isSorted(option) ? color::kHeaderArrowSorted : color::kHeaderArrow);
}

void drawHeaderDropDown(const Drawing& drawing, const QStyleOption& option)
{
    const bool sorted = option.state.testFlag(QStyle::State_Selected);
    const QRect box = option.rect.adjusted(0, 0, 0, -1);
    QColor shade = sorted ? color::kHeaderDropDownSorted : color::kHeaderDropDown;
    shade.setAlpha(dropDownAlpha(option.state));
    drawing.painter.fillRect(box.adjusted(1, 0, -1, 0), shade);
    shade.setAlpha(100);
    drawing.line(box.topLeft(), box.bottomLeft(), shade);
    drawing.line(box.topRight(), box.bottomRight(), shade);
    drawing.arrow(QStyle::PE_IndicatorArrowDown, option, option.rect,
                  sorted ? color::kHeaderArrowSorted : color::kHeaderArrow);
}

} // namespace corvix
