/*
 * Sets the colours, sizes and rectangles of the style and leaves the rest to its base classes.
 * Several sizes are read from the loaded pictures, such as those of the scroll bar arrows and the
 * title bar icon. subControlRect first gets FlatStyle's rectangle, then adjusts it for combo
 * boxes, scroll bars and title bars. The helpers for the last two work in left-to-right
 * coordinates: they mirror the rectangle on entry and again on return.
 */
#include "styles/tresk/treskstyle.h"

#include "styles/common/pixmaps.h"

#include <QTreeView>

using styles::Normal;

void CTresk4Style::polish(QPalette& palette)
{
    FlatStyle::polish(palette);
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(182, 227, 237));
    palette.setColor(QPalette::HighlightedText, Qt::black);
}

// Does nothing, and so keeps the base class's polishing of the application from running.
void CTresk4Style::polish(QApplication*) {}

void CTresk4Style::polish(QWidget* widget)
{
    if (qobject_cast<QTreeView*>(widget)) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, QColor(252, 252, 252));
        widget->setPalette(palette);
    }
    FlatStyle::polish(widget);
}

int CTresk4Style::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const
{
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    case PM_ScrollBarExtent:
        return m_pictures.scrollBackgroundV.width();
    case PM_ScrollBarSliderMin:
        return 22;
    case PM_ProgressBarChunkWidth:
        return 1;
    case PM_TitleBarHeight:
        return 30;
    case PM_ToolTipLabelFrameWidth:
        return 3;
    default:
        return FlatStyle::pixelMetric(metric, option, widget);
    }
}

QSize CTresk4Style::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& contents, const QWidget* widget) const
{
    QSize size = FlatStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_HeaderSection)
        size.setHeight(16);
    return size;
}

int CTresk4Style::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_ComboBox_ListMouseTracking)
        return 1;
    // Other hints go straight to QCommonStyle, past any answer of FlatStyle; only the window mask
    // falls back on FlatStyle.
    if (hint != SH_WindowFrame_Mask)
        return QCommonStyle::styleHint(hint, option, widget, returnData);

    // The cast gives null when the caller passed no return data or data of another kind; the mask
    // also needs a widget for its size.
    auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData);
    if (!mask || !widget)
        return FlatStyle::styleHint(hint, option, widget, returnData);
    mask->region = styles::roundedWindowMask(widget->size());
    return 1;
}

QPixmap CTresk4Style::standardPixmap(StandardPixmap which, const QStyleOption* option,
                                     const QWidget* widget) const
{
    switch (which) {
    case SP_TitleBarMinButton:
        return m_pictures.minimise[Normal];
    case SP_TitleBarCloseButton:
        return m_pictures.close[Normal];
    case SP_MessageBoxWarning:
        return m_pictures.warning;
    default:
        return FlatStyle::standardPixmap(which, option, widget);
    }
}

QRect CTresk4Style::subElementRect(SubElement element, const QStyleOption* option,
                                   const QWidget* widget) const
{
    if (element == SE_LineEditContents)
        return option->rect.adjusted(4, 0, -4, 0);
    return FlatStyle::subElementRect(element, option, widget);
}

QRect CTresk4Style::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl part, const QWidget* widget) const
{
    const QRect base = FlatStyle::subControlRect(control, option, part, widget);
    if (control == CC_ComboBox && part == SC_ComboBoxArrow)
        return option->rect;
    if (control == CC_ComboBox && part == SC_ComboBoxEditField)
        return base.adjusted(10, 0, -10, 0);
    if (control == CC_ComboBox && part == SC_ComboBoxListBoxPopup) {
        // For a popup rectangle 30 high and a picture 24 high, spare is 6 and the popup moves up
        // by 3; a picture 34 high moves it down by 2.
        const int spare = base.height() - m_pictures.comboMiddle[Normal].height();
        return base.adjusted(1, 0, -1, 0).translated(0, -spare / 2);
    }
    if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        slider && control == CC_ScrollBar)
        return scrollBarRect(*slider, part, base);
    return control == CC_TitleBar ? titleBarRect(*option, part, base) : base;
}

QRect CTresk4Style::scrollBarRect(const QStyleOptionSlider& option, SubControl part,
                                  QRect base) const
{
    const QRect& bar = option.rect;
    const bool horizontal = option.orientation == Qt::Horizontal;
    // visualRect is its own inverse: in right-to-left, a part at x 0 to 19 of a bar from 0 to 99
    // becomes 80 to 99 here, and the call on return turns it back. In left-to-right it changes
    // nothing.
    QRect rect = visualRect(option.direction, bar, base)
                     .translated(horizontal ? QPoint(0, 1) : QPoint(1, 0));

    if (part == SC_ScrollBarAddLine) {
        rect.setSize((horizontal ? m_pictures.scrollRight : m_pictures.scrollDown)[Normal].size());
        // QRect's right edge is inclusive: for a bar 100 wide at x 0, right() is 99 and the button
        // ends at 101, two pixels past the bar.
        horizontal ? rect.moveRight(bar.right() + 2) : rect.moveBottom(bar.bottom() + 2);
    } else if (part == SC_ScrollBarSubLine) {
        rect.setSize((horizontal ? m_pictures.scrollLeft : m_pictures.scrollUp)[Normal].size());
        horizontal ? rect.moveLeft(bar.left() - 1) : rect.moveTop(bar.top() - 1);
    } else if (part == SC_ScrollBarSlider) {
        // Adding margins grows the slider by one pixel at each end along the bar, so a length of
        // 40 becomes 42.
        rect += horizontal ? QMargins(1, 0, 1, 0) : QMargins(0, 1, 0, 1);
    } else if (horizontal) {
        rect.setHeight(m_pictures.scrollBackgroundH.height());
    } else {
        rect.setWidth(m_pictures.scrollBackgroundV.width() + 1);
    }
    return visualRect(option.direction, bar, rect);
}

QRect CTresk4Style::titleBarRect(const QStyleOptionComplex& option, SubControl part,
                                 QRect base) const
{
    constexpr int kIndent = 12;
    const QSize icon = m_pictures.applicationIcon.size();
    QRect rect = visualRect(option.direction, option.rect, base);
    // The icon is centred in the caption height of 30: with an icon 16 high, 15 - 8 puts its top
    // at 7. The label starts at 12 without an icon, otherwise 10 pixels after it: 12 + 16 + 10 =
    // 38 for a width of 16. setLeft keeps the label's right edge.
    if (part == SC_TitleBarSysMenu)
        rect = {{kIndent, pixelMetric(PM_TitleBarHeight) / 2 - icon.height() / 2}, icon};
    else if (part == SC_TitleBarLabel)
        rect.setLeft(option.subControls & SC_TitleBarSysMenu ? icon.width() + 22 : kIndent);
    return visualRect(option.direction, option.rect, rect);
}
