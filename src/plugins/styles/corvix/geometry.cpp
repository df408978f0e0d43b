#include "styles/corvix/drawing.h"

#include <QGuiApplication>
#include <QToolButton>

using namespace corvix;

namespace {

constexpr int kTabBarIndent = 9;
constexpr int kToolBoxArrowWidth = 17;

/// The width of the drop-down area that a detail view's header shows on a hovered section, or 0.
int shownDropDownWidth(const QStyle& style, const QStyleOption& option, const QWidget* widget)
{
    const bool shown =
        isOfClass(widget, "CDetailViewHeader") && option.state & QStyle::State_MouseOver;
    return shown ? style.pixelMetric(PM_HeaderDropDownWidth) : 0;
}

QRect headerArrowRect(const QRect& section, int dropDownWidth)
{
    const bool covered = (section.width() + 5) / 2 + 2 >= section.width() - dropDownWidth;
    return {QPoint(section.left() - (covered ? dropDownWidth : 0), section.top()),
            QPoint(section.right(), 5)};
}

QRect scrollBarRect(const ThemePixmaps& pixmaps, const QStyleOptionSlider& option,
                    QStyle::SubControl part, QRect base)
{
    const QRect& bar = option.rect;
    const bool horizontal = option.orientation == Qt::Horizontal;
    if (part == QStyle::SC_ScrollBarSlider)
        return base;
    if (part != QStyle::SC_ScrollBarAddLine && part != QStyle::SC_ScrollBarSubLine) {
        if (horizontal)
            base.setHeight(pixmaps.scrollGrooveH.height());
        else
            base.setWidth(pixmaps.scrollGrooveV.width());
        return base;
    }

    const bool atEnd = part == QStyle::SC_ScrollBarAddLine;
    if (horizontal) {
        const QSize size =
            (atEnd ? pixmaps.scrollRightArrow : pixmaps.scrollLeftArrow)[Normal].size();
        const int left = atEnd ? bar.right() - size.width() + 1 : bar.left();
        return directed(option, QRect({left, base.top()}, size));
    }
    const QSize size = (atEnd ? pixmaps.scrollDownArrow : pixmaps.scrollUpArrow)[Normal].size();
    return {{base.left(), atEnd ? bar.bottom() - size.height() + 1 : bar.top()}, size};
}

/// The room that a horizontal slider's icons take on either side of its groove.
QMargins sliderIconRoom(const ThemePixmaps& pixmaps, const QString& role)
{
    if (role == "slider.zoom")
        return {pixmaps.zoomMinus.width() + 8, 0, pixmaps.zoomPlus.width() + 8, 0};
    if (role == "slider.volume")
        return {pixmaps.volumeIcon.width() + 6, 0, 0, 0};
    return {};
}

QRect sliderRect(const ThemePixmaps& pixmaps, const QStyleOptionSlider& option,
                 QStyle::SubControl part, const QString& role, const QRect& base)
{
    const QSize size = pixmaps.sliderHandle.size();
    if (option.orientation == Qt::Vertical) {
        if (part != QStyle::SC_SliderHandle)
            return base;
        return {{(option.rect.width() - size.height()) / 2, base.top()}, size.transposed()};
    }

    const QMargins room = sliderIconRoom(pixmaps, role);
    const QRect span = option.rect - room;
    if (part == QStyle::SC_SliderGroove)
        return {span.left(), base.top(), span.width(), base.height()};
    if (part != QStyle::SC_SliderHandle)
        return base;

    QRect handle({base.left(), (option.rect.height() - size.height()) / 2}, size);
    if (room.isNull())
        return handle;
    const int travel = option.rect.width() - size.width();
    const int offset = travel == 0 ? 0 : (span.width() - size.width()) * base.left() / travel;
    handle.moveLeft(room.left() + offset);
    return QStyle::visualRect(QGuiApplication::layoutDirection(), span, handle);
}

int titleButtonsWidth(const ThemePixmaps& pixmaps, const QWidget* titleBar)
{
    if (!titleBar)
        return 2 * pixmaps.titleClose[Normal].width();
    int width = 0;
    for (const QToolButton* button : titleBar->findChildren<QToolButton*>())
        width += button->isVisible() ? button->width() : 0;
    return width;
}

QRect titleBarRect(const CCorvixStyle& style, const QStyleOptionComplex& option,
                   QStyle::SubControl part, const QWidget* widget, const QRect& base)
{
    const QSize icon = style.pixmaps().appIconSmall.size();
    if (part == QStyle::SC_TitleBarSysMenu) {
        const int top = style.pixelMetric(QStyle::PM_TitleBarHeight) / 2 - icon.height() / 2 + 1;
        return directed(option, QRect({11, top}, icon));
    }
    if (part != QStyle::SC_TitleBarLabel)
        return base;

    // The base rectangle is mirrored already, and is turned back to be measured from the left.
    QRect label = directed(option, base);
    label.setLeft(option.subControls & QStyle::SC_TitleBarSysMenu ? icon.width() + 19 : 9);
    label.setRight(label.right() - titleButtonsWidth(style.pixmaps(), widget));
    return directed(option, label);
}

} // namespace

QRect CCorvixStyle::subElementRect(SubElement element, const QStyleOption* option,
                                   const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);

    if (element == SE_PushButtonContents && themeRoleOf(widget) == "search.clearButton")
        return option->rect;
    if (element == SE_ToolBoxTabContents)
        return option->rect.adjusted(kToolBoxArrowWidth, 0, 0, 0);
    if (element == SE_HeaderLabel && header) {
        const int trailing = shownDropDownWidth(*this, *header, widget) * 2 / 3 + 2;
        return directed(*header, header->rect.adjusted(7, 0, -trailing, 0));
    }
    if (element == SE_HeaderArrow && header && header->state & State_Horizontal)
        return headerArrowRect(header->rect, shownDropDownWidth(*this, *header, widget));
    if (element == SE_TabWidgetTabBar && frame) {
        QStyleOptionTabWidgetFrame wider = *frame;
        wider.tabBarSize.rwidth() += kTabBarIndent;
        const QRect rect = FlatStyle::subElementRect(element, &wider, widget);
        return frame->direction == Qt::RightToLeft ? rect.adjusted(0, 0, -kTabBarIndent, 0)
                                                   : rect.adjusted(kTabBarIndent, 0, 0, 0);
    }
    return FlatStyle::subElementRect(element, option, widget);
}

QRect CCorvixStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl part, const QWidget* widget) const
{
    const QRect base = FlatStyle::subControlRect(control, option, part, widget);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);

    if (control == CC_ComboBox && part == SC_ComboBoxListBoxPopup)
        return base.adjusted(4, 0, -4, -1);
    if (control == CC_ScrollBar && slider)
        return scrollBarRect(m_pixmaps, *slider, part, base);
    if (control == CC_Slider && slider)
        return sliderRect(m_pixmaps, *slider, part, styleRoleOf(widget), base);
    if (control == CC_TitleBar && option)
        return titleBarRect(*this, *option, part, widget, base);
    return base;
}
