/*
 * Measures and paints popup menu items in the skin's colours and font, and passes other elements
 * on to QProxyStyle. Qt first asks sizeFromContents for an item's size and later has drawControl
 * hand the item to drawItem, which splits the same width into check mark, text and arrow, so the
 * two layouts have to change together. The skin is held by reference and read at each call, so it
 * has to outlive the style.
 */
#include "ostrel/frame/popupstyle.h"

#include "ostrel/imaging/bitmaputil.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace ostrel {

namespace {

constexpr int kSeparatorHeight = 8;
constexpr int kItemHeight = 18;
// Both the side of the check mark's square and the width of the column kept free for it: text
// starts 13 + 4 = 17 pixels from the item's leading edge, checked or not.
constexpr int kCheckSize = 13;
constexpr int kTextGap = 4;

} // namespace

MenuPopupStyle::MenuPopupStyle(const CZeltMenuBarSkin& skin)
    : m_skin(skin)
{}

int MenuPopupStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const
{
    // One pixel of panel matches the border that drawPrimitive draws, and the margins add one
    // more, so item backgrounds don't paint over the border line.
    if (metric == PM_MenuPanelWidth)
        return 1;
    if (metric == PM_MenuHMargin || metric == PM_MenuVMargin)
        return 1;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void MenuPopupStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const
{
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        painter->fillRect(option->rect, colorFromArgb(m_skin.skinDef().itemBackground));
        painter->setPen(colorFromArgb(m_skin.skinDef().separator));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so a 100 by
        // 50 popup is outlined as 99 by 49 to keep the right and bottom lines inside.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize MenuPopupStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // A menu leaves out an item of no width, so a separator is one pixel wide at least.
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return QSize(1, kSeparatorHeight);
    // Mnemonic markers are taken out because they are not drawn as characters. The shortcut after
    // the tab stays in, so its width is counted as well.
    const int textWidth = QFontMetrics(m_skin.popupFont())
                              .horizontalAdvance(QString(item->text).remove(QLatin1Char('&')));
    // Text 100 pixels wide gives 13 + 120 + 8 + 8 + 16 = 165. drawItem then has 165 - 33 = 132
    // pixels for label and shortcut, which leaves slack between the two.
    return QSize(kCheckSize + int(textWidth * 1.2) + 8 + 2 * kTextGap + 16, kItemHeight);
}

void MenuPopupStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Without a widget, or with the property unset, the level is 0 and the item gets the top-level
    // highlight.
    const int level = widget ? widget->property(kLevelProperty).toInt() : 0;
    drawItem(*item, *painter, level);
}

void MenuPopupStyle::drawItem(const QStyleOptionMenuItem& item, QPainter& painter, int level) const
{
    const CZeltMenuBarSkinDef& def = m_skin.skinDef();
    const QRect rc = item.rect;
    const bool separator = item.menuItemType == QStyleOptionMenuItem::Separator;
    const bool enabled = item.state & State_Enabled;
    // A disabled item or a separator keeps the plain background even while the menu reports it as
    // selected.
    const bool selected = (item.state & State_Selected) && !separator && enabled;
    const std::uint32_t background =
        selected ? (level == 0 ? def.selectedBackground : def.selectedSubmenuBackground)
                 : def.itemBackground;
    // Pen, brush, font and render hints change below, so both ways out of this method have to
    // restore the painter.
    painter.save();
    painter.fillRect(rc, colorFromArgb(background));
    const int middle = rc.top() + rc.height() / 2;
    if (separator) {
        painter.setPen(colorFromArgb(def.separator));
        painter.drawLine(rc.left(), middle, rc.right(), middle);
        painter.restore();
        return;
    }
    // A right-to-left popup has its check mark and text at the right, its shortcut and arrow at
    // the left.
    const Qt::LayoutDirection direction = item.direction;
    // Mirrors within the item's own rectangle: in an item 100 wide, the check square at 2 to 14
    // moves to 85 to 97.
    auto visual = [&](const QRect& area) { return QStyle::visualRect(direction, rc, area); };
    if (item.checked) {
        const QRect check =
            visual(QRect(rc.left() + 2, middle - kCheckSize / 2, kCheckSize, kCheckSize));
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setRenderHint(QPainter::Antialiasing);
        if (item.checkType == QStyleOptionMenuItem::Exclusive) {
            painter.setBrush(Qt::black);
            painter.drawEllipse(check.center(), 3, 3);
        } else {
            // The points are taken from the square after mirroring, so the tick changes sides in a
            // right-to-left popup but keeps its shape.
            painter.drawPolyline(
                QPolygonF({QPointF(check.left() + 3, middle), QPointF(check.left() + 6, middle + 3),
                           QPointF(check.right() - 2, middle - 4)}));
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // The menu's default item, which Enter chooses, is the bold one.
    QFont font = m_skin.popupFont();
    font.setBold(item.menuItemType == QStyleOptionMenuItem::DefaultItem);
    painter.setFont(font);
    painter.setPen(colorFromColorRef(enabled ? def.itemText : def.disabledText));
    const QRect textArea = visual(QRect(rc.left() + kCheckSize + kTextGap, rc.top(),
                                        rc.width() - kCheckSize - 2 * kTextGap - 12, rc.height()));
    const QString text = item.text;
    // "&Open\tCtrl+O" is drawn as "&Open" on the leading side and "Ctrl+O" on the trailing side of
    // the same area. Without a tab the whole text is the label.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    painter.drawText(textArea, flags | QStyle::visualAlignment(direction, Qt::AlignLeft),
                     tab < 0 ? text : text.left(tab));
    if (tab >= 0)
        painter.drawText(textArea, flags | QStyle::visualAlignment(direction, Qt::AlignRight),
                         text.mid(tab + 1));
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
        const bool rtl = direction == Qt::RightToLeft;
        // The tip is nearer the item's edge than the base, so the arrow points outwards: right in
        // a left-to-right popup, left in a mirrored one.
        const int tip = rtl ? rc.left() + 8 : rc.right() - 8;
        const int base = rtl ? rc.left() + 11 : rc.right() - 11;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromArgb(enabled ? def.arrow : def.disabledArrow));
        painter.drawPolygon(
            QPolygon({QPoint(tip, middle), QPoint(base, middle + 3), QPoint(base, middle - 3)}));
    }
    painter.restore();
}

} // namespace ostrel
