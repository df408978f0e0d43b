#include "styles/corvix/drawing.h"

namespace corvix {

Drawing::Drawing(const CCorvixStyle& style, QPainter* painter, const QWidget* widget)
    : style(style)
    , pixmaps(style.pixmaps())
    , painter(*painter)
    , widget(widget)
    , role(CCorvixStyle::styleRoleOf(widget))
{}

void Drawing::ninePart(const QPixmap& pixmap, const QRect& target, const QMargins& margins) const
{
    styles::drawNinePartPixmap(&painter, pixmap, target, margins);
}

void Drawing::ninePart(const QPixmap& pixmap, const QRect& target, int margin) const
{
    ninePart(pixmap, target, QMargins() + margin);
}

void Drawing::line(QPoint from, QPoint to, const QColor& color) const
{
    painter.fillRect(QRect::span(from, to), color);
}

void Drawing::primitive(QStyle::PrimitiveElement element, const QStyleOption& option) const
{
    style.drawPrimitive(element, &option, &painter, widget);
}

void Drawing::control(QStyle::ControlElement element, const QStyleOption& option) const
{
    style.drawControl(element, &option, &painter, widget);
}

void Drawing::arrow(QStyle::PrimitiveElement element, const QStyleOption& option, const QRect& rect,
                    const QColor& color) const
{
    QStyleOption arrowOption = option;
    arrowOption.rect = rect;
    arrowOption.palette.setColor(QPalette::ButtonText, color);
    primitive(element, arrowOption);
}

QRect Drawing::partRect(QStyle::ComplexControl control, const QStyleOptionComplex& option,
                        QStyle::SubControl part) const
{
    return style.subControlRect(control, &option, part, widget);
}

void Drawing::useTextSize() const
{
    QFont font = painter.font();
    font.setPointSize(style.textPointSize());
    painter.setFont(font);
}

bool Drawing::inCalendarWidget() const
{
    return parent() && isOfClass(parent()->parentWidget(), "QCalendarWidget");
}

bool Drawing::isFileDialogButton() const
{
    return role == "fileDialog.button.view" || role == "fileDialog.button.tool";
}

bool isOfClass(const QWidget* widget, const char* className)
{
    return widget && qstrcmp(widget->metaObject()->className(), className) == 0;
}

QRect directed(const QStyleOption& option, const QRect& rect)
{
    return QStyle::visualRect(option.direction, option.rect, rect);
}

} // namespace corvix
