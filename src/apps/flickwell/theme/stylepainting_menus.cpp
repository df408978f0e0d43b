#include "flickwell/theme/stylepainting.h"
#include "flickwell/theme/themehelper.h"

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

void paintTexts(const QStyle& style, const QStyleOptionMenuItem& option, QPainter* painter,
                const QWidget* widget)
{
    const bool checkable = option.checkType != QStyleOptionMenuItem::NotCheckable;
    const QRect textArea =
        option.rect.adjusted((checkable ? kCheckColumn : 0) + kTextIndent, kItemFrame,
                             -kTrailingMargin - option.reservedShortcutWidth, -kItemFrame);
    const QRect shortcutArea(textArea.topRight(), QPoint(option.rect.right(), textArea.bottom()));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine
                      | mnemonicFlags(style, option, widget);

    QFont font = option.font;
    if (option.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(CThemeHelper::color(CTheme::MenuItemText,
                                        isEnabled(option) ? CTheme::None : CTheme::Disabled));
    painter->drawText(placed(option, textArea), flags, option.text.section('\t', 0, 0));
    painter->drawText(placed(option, shortcutArea), flags, option.text.section('\t', 1));
}

void paintSubMenuArrow(const QStyleOptionMenuItem& option, QPainter* painter)
{
    const QRect& rect = option.rect;
    const int side = (rect.height() - 2 * kItemFrame) / 2;
    const QRect square(rect.x() + rect.width() - kArrowMargin - side,
                       rect.y() + rect.height() / 2 - side / 2, side, side);
    int state = isEnabled(option) ? CTheme::Enabled : CTheme::Disabled;
    if (option.direction == Qt::RightToLeft)
        state |= CTheme::RtL;
    CThemeHelper::paintCentered(CTheme::MenuItemArrow, state, painter, placed(option, square));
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

void paintMenuBarItem(const QStyle& style, const QStyleOptionMenuItem& option, QPainter* painter,
                      const QWidget* widget)
{
    QPalette colors = option.palette;
    if (option.state & QStyle::State_Sunken) {
        CThemeHelper::paintElement(CTheme::MenuBarItem, CTheme::Down, painter, option.rect);
        colors.setColor(QPalette::ButtonText,
                        CThemeHelper::color(CTheme::MenuBarItemText, CTheme::Highlighted));
    } else if (option.state & QStyle::State_Selected) {
        CThemeHelper::paintElement(CTheme::MenuBarItem, CTheme::RollOver, painter, option.rect);
    } else {
        colors.setColor(QPalette::ButtonText, CThemeHelper::color(CTheme::MenuBarItemText));
    }
    style.drawItemText(painter, option.rect, Qt::AlignCenter | mnemonicFlags(style, option, widget),
                       colors, isEnabled(option), option.text, QPalette::ButtonText);
}

QSize menuItemSize(const QStyle& style, const QStyleOptionMenuItem& option, QSize contents)
{
    if (option.menuItemType == QStyleOptionMenuItem::Separator)
        return kSeparatorSize;

    int height = std::max(kItemHeight, contents.height() + 2 * kItemFrame);
    if (!option.icon.isNull())
        height = std::max(height, style.pixelMetric(QStyle::PM_SmallIconSize) + 2 * kItemFrame);
    const int iconColumn = std::max(option.maxIconWidth, kCheckColumn);
    return {contents.width() + extraWidth(option) + iconColumn + kSidePadding, height};
}

} // namespace flickwell::painting
