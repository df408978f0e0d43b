/*
 * Sets a property that style sheets can select on, and draws PE_Widget itself, since a QWidget
 * subclass otherwise shows no style sheet background.
 */
#include "almery/shell/blankwidget.h"

#include <QStyleOption>
#include <QStylePainter>

CBlankWidget::CBlankWidget(QWidget* parent)
    : QWidget(parent)
{
    setProperty("com_kavrel_themeRole", "almery.blankWidget");
}

void CBlankWidget::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_Widget, option);
}
