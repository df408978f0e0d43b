#include "flickwell/theme/stylepainting.h"
#include "flickwell/theme/themehelper.h"

#include <QMenu>
#include <QPainter>

namespace flickwell::painting {
namespace {

constexpr QSize kSeparatorSize(10, 9);
constexpr int kItemHeight = 18;
constexpr int kItemFrame = 2;
constexpr int kCheckColumn = 12;
constexpr int kTextIndent = 5;
constexpr int kTrailingMargin = 15;
constexpr int kArrowMargin = 8;
constexpr int kSidePadding = 25;
/// Before a shortcut, or for a sub-menu's arrow.
constexpr int kExtraColumn = 12;
constexpr int kIconlessNarrowing = 6;
/// What a right-to-left item's text leaves free at its end.
constexpr int kRightToLeftRoom = 23;

bool isEnabled(const QStyleOption& option)
{
    return option.state & QStyle::State_Enabled;
}

QRect placed(const QStyleOption& option, const QRect& area)
{
    return QStyle::visualRect(option.direction, option.rect, area);
}

void paintSeparator(const QRect& rect, QPainter* painter)
{
    const int y = rect.y() + rect.height() / 2;
    painter->setPen(CThemeHelper::color(CTheme::MenuItemSeparator));
    painter->drawLine(rect.x() + 2, y, rect.x() + rect.width() - 4, y);
}

void paintCheckMark(const QStyle& style, const QStyleOptionMenuItem& option, QPainter* painter,
                    const QWidget* widget)
{
    QStyleOptionMenuItem mark = option;
    mark.state = option.state & QStyle::State_Enabled;
    mark.state.setFlag(QStyle::State_On, option.state.testFlag(QStyle::State_Selected));
    QRect column = option.rect;
    column.setWidth(kCheckColumn);
    mark.rect = placed(option, column.adjusted(kItemFrame, kItemFrame, -kItemFrame, -kItemFrame));
    style.drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &mark, painter, widget);
}

/// Where the item's text goes, before mirroring.
QRect textArea(const QStyleOptionMenuItem& option)
{
    const QRect& rect = option.rect;
    const bool checkable = option.checkType != QStyleOptionMenuItem::NotCheckable;
    const int start = (checkable ? kCheckColumn : 0) + kTextIndent;
    int width = rect.width() - start - kTrailingMargin - option.reservedShortcutWidth;
    width += option.direction == Qt::RightToLeft ? -kRightToLeftRoom : 1;
    return {rect.x() + start, rect.y() + kItemFrame, width, rect.height() - 2 * kItemFrame};
}

/// A right-to-left item's text is mirrored only in a menu of its own.
QRect placedText(const QStyleOptionMenuItem& option, const QRect& area, const QWidget* widget)
{
    const bool mirrored = option.direction != Qt::RightToLeft
                          || (widget && widget->metaObject() == &QMenu::staticMetaObject);
    return mirrored ? placed(option, area) : area;
}

QRect shortcutArea(const QStyleOptionMenuItem& option, const QRect& textArea)
{
    QRect area =
        placed(option, QRect(textArea.topRight(), QPoint(option.rect.right(), textArea.bottom())));
    if (option.direction == Qt::RightToLeft)
        area.setRight(area.right() - option.reservedShortcutWidth);
    return area;
}

void paintTexts(const QStyle& style, const QStyleOptionMenuItem& option, QPainter* painter,
                const QWidget* widget)
{
    if (option.text.isEmpty())
        return;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine
                      | mnemonicFlags(style, option, widget);

    QFont font = option.font;
    if (option.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(CThemeHelper::color(CTheme::MenuItemText,
                                        isEnabled(option) ? CTheme::None : CTheme::Disabled));
    const QRect text = textArea(option);
    painter->drawText(placedText(option, text, widget), flags, option.text.section('\t', 0, 0));
    if (option.text.contains('\t'))
        painter->drawText(shortcutArea(option, text), flags, option.text.section('\t', 1));
}

void paintSubMenuArrow(const QStyleOptionMenuItem& option, QPainter* painter)
{
    const QRect& rect = option.rect;
    const int side = (rect.height() - 2 * kItemFrame) / 2;
    const bool rightToLeft = option.direction == Qt::RightToLeft;
    const int x = rightToLeft ? rect.x() + kArrowMargin + side
                              : rect.x() + rect.width() - kArrowMargin - side;
    const QRect square(x, rect.y() + rect.height() / 2 - side / 2, side, side);
    int state = isEnabled(option) ? CTheme::Enabled : CTheme::Disabled;
    if (rightToLeft)
        state |= CTheme::RtL;
    CThemeHelper::paintCentered(CTheme::MenuItemArrow, state, painter, square);
}

int extraWidth(const QStyleOptionMenuItem& option)
{
    if (option.text.contains('\t') || option.menuItemType == QStyleOptionMenuItem::SubMenu)
        return kExtraColumn;
    if (option.menuItemType != QStyleOptionMenuItem::DefaultItem)
        return 0;
    QFont bold = option.font;
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(option.text)
           - QFontMetrics(option.font).horizontalAdvance(option.text);
}

} // namespace

void paintMenuItem(const QStyle& style, const QStyleOptionMenuItem& option, QPainter* painter,
                   const QWidget* widget)
{
    const int ground = option.state & QStyle::State_Selected ? CTheme::RollOver : CTheme::None;
    painter->save();
    CThemeHelper::paintElement(CTheme::Menu, ground, painter, option.rect);
    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        paintSeparator(option.rect, painter);
    } else {
        if (option.checked && option.checkType != QStyleOptionMenuItem::NotCheckable)
            paintCheckMark(style, option, painter, widget);
        paintTexts(style, option, painter, widget);
        if (option.menuItemType == QStyleOptionMenuItem::SubMenu)
            paintSubMenuArrow(option, painter);
    }
    painter->restore();
}

QStyleOptionMenuItem paintMenuBarItemGround(const QStyleOptionMenuItem& option, QPainter* painter)
{
    QStyleOptionMenuItem title = option;
    if (option.state & QStyle::State_Sunken) {
        CThemeHelper::paintElement(CTheme::MenuBarItem, CTheme::Down, painter, option.rect);
        title.palette.setColor(QPalette::ButtonText,
                               CThemeHelper::color(CTheme::MenuBarItemText, CTheme::Highlighted));
    } else if (option.state & QStyle::State_Selected) {
        CThemeHelper::paintElement(CTheme::MenuBarItem, CTheme::RollOver, painter, option.rect);
    } else {
        title.palette.setColor(QPalette::ButtonText, CThemeHelper::color(CTheme::MenuBarItemText));
    }
    return title;
}

QSize menuItemSize(const QStyle& style, const QStyleOptionMenuItem& option, QSize contents,
                   QSize base)
{
    if (option.menuItemType == QStyleOptionMenuItem::Separator)
        return kSeparatorSize;

    int width = contents.width();
    int height = kItemHeight;
    if (option.icon.isNull()) {
        width -= kIconlessNarrowing;
    } else {
        const int extent = style.pixelMetric(QStyle::PM_SmallIconSize, &option);
        height = std::max(base.height(),
                          option.icon.actualSize({extent, extent}).height() + 2 * kItemFrame);
    }
    const int iconColumn = std::max(option.maxIconWidth, kCheckColumn);
    return {width + extraWidth(option) + iconColumn + kSidePadding, height};
}

} // namespace flickwell::painting
