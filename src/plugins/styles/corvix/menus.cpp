#include "styles/corvix/drawing.h"

namespace corvix {
namespace {

constexpr int kCheckColumnWidth = 20;
constexpr int kTextGap = 6;

bool isEnabled(const QStyleOption& option)
{
    return option.state.testFlag(QStyle::State_Enabled);
}

bool isHighlighted(const QStyleOption& option)
{
    return option.state.testFlags(QStyle::State_Enabled | QStyle::State_Selected);
}

bool isChecked(const QStyleOptionMenuItem& option)
{
    return option.menuHasCheckableItems && option.checked;
}

int checkColumnWidth(const QStyleOptionMenuItem& option)
{
    return std::max(option.maxIconWidth, option.menuHasCheckableItems ? kCheckColumnWidth : 0);
}

void drawSeparator(const Drawing& drawing, const QStyleOptionMenuItem& option)
{
    const int y = option.rect.center().y();
    const QPoint end(option.rect.width() - 2, y);
    if (option.text.isEmpty())
        return drawing.line({4, y}, end, color::kMenuSeparator);

    const int column = checkColumnWidth(option);
    const QRect text(column + 8, option.rect.top(),
                     drawing.painter.fontMetrics().horizontalAdvance(option.text),
                     option.rect.height());
    if (text.left() > 10)
        drawing.line({5, y}, {column + 1, y}, color::kMenuSeparator);
    if (text.right() + 5 < end.x())
        drawing.line({text.right() + 5, y}, end, color::kMenuSeparator);
    drawing.painter.setPen(option.palette.buttonText().color());
    drawing.painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, option.text);
}

void drawIcon(const Drawing& drawing, const QStyleOptionMenuItem& option)
{
    QIcon::Mode mode = QIcon::Disabled;
    if (isEnabled(option))
        mode = isHighlighted(option) ? QIcon::Active : QIcon::Normal;
    const QPixmap icon = option.icon.pixmap(drawing.style.pixelMetric(QStyle::PM_SmallIconSize),
                                            mode, isChecked(option) ? QIcon::On : QIcon::Off);

    QRect rect(QPoint(), icon.deviceIndependentSize().toSize());
    rect.moveCenter(
        QRect(option.rect.topLeft(), QSize(option.maxIconWidth, option.rect.height())).center());
    rect = directed(option, rect);
    if (isChecked(option))
        styles::drawOutline(&drawing.painter, rect.adjusted(-1, -2, 1, 1),
                            option.palette.text().color());
    drawing.painter.drawPixmap(rect.topLeft(), icon);
}

void drawCheck(const Drawing& drawing, const QStyleOptionMenuItem& option)
{
    QStyleOptionMenuItem check = option;
    check.state = option.state & QStyle::State_Enabled;
    check.state.setFlag(QStyle::State_On, isChecked(option));
    const QRect column(option.rect.topLeft(),
                       QSize(checkColumnWidth(option), option.rect.height()));
    check.rect = directed(option, column.adjusted(2, 2, -2, -2));
    drawing.primitive(QStyle::PE_IndicatorCheckBox, check);
}

QColor textColor(const QStyleOptionMenuItem& option)
{
    if (!isEnabled(option))
        return option.palette.text().color();
    if (!isHighlighted(option))
        return option.palette.buttonText().color();
    return option.menuItemType == QStyleOptionMenuItem::SubMenu
               ? color::kSubMenuTextSelected
               : option.palette.highlightedText().color();
}

void drawTexts(const Drawing& drawing, const QStyleOptionMenuItem& option)
{
    QPainter& painter = drawing.painter;
    QFont font = option.font;
    if (option.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter.setFont(font);

    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip
                | Qt::TextShowMnemonic;
    if (!drawing.style.styleHint(QStyle::SH_UnderlineShortcut, &option, drawing.widget))
        flags |= Qt::TextHideMnemonic;

    const auto draw = [&](const QRect& rect, const QString& text) {
        if (!isEnabled(option) && !(option.state & QStyle::State_Selected)) {
            painter.setPen(option.palette.light().color());
            painter.drawText(directed(option, rect).translated(1, 1), flags, text);
        }
        painter.setPen(textColor(option));
        painter.drawText(directed(option, rect), flags, text);
    };
    const QRect label = option.rect.adjusted(checkColumnWidth(option) + kTextGap, 0,
                                             -kTextGap - option.reservedShortcutWidth, 0);
    draw(QRect(label.topRight(), option.rect.bottomRight()), option.text.section('\t', 1));
    draw(label, option.text.section('\t', 0, 0));
}

void drawSubMenuArrow(const Drawing& drawing, const QStyleOptionMenuItem& option)
{
    const QRect rect(option.rect.right() - 12, option.rect.top(), 12, option.rect.height());
    drawing.arrow(option.direction == Qt::RightToLeft ? QStyle::PE_IndicatorArrowLeft
                                                      : QStyle::PE_IndicatorArrowRight,
                  option, directed(option, rect),
                  isHighlighted(option) ? color::kMenuArrowSelected
                                        : option.palette.buttonText().color());
}

} // namespace

void drawMenuBackground(const Drawing& drawing, const QStyleOptionMenuItem& option)
{
    drawing.painter.fillRect(option.rect, color::kMenu);
    if (isHighlighted(option))
        drawing.ninePart(drawing.pixmaps.itemHighlight, option.rect.adjusted(0, 0, -1, -1), 2);
}

void drawMenuItem(const Drawing& drawing, const QStyleOptionMenuItem& option)
{
    const SavedPainter saved(drawing.painter);
    drawMenuBackground(drawing, option);
    if (option.menuItemType == QStyleOptionMenuItem::Separator)
        return drawSeparator(drawing, option);

    if (!option.icon.isNull())
        drawIcon(drawing, option);
    else if (option.checkType != QStyleOptionMenuItem::NotCheckable)
        drawCheck(drawing, option);
    drawTexts(drawing, option);
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu)
        drawSubMenuArrow(drawing, option);
}

} // namespace corvix
