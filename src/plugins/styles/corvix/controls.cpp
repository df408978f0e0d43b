#include "styleapi/stepbaroption.h"
#include "styles/corvix/drawing.h"

#include <QToolBox>

using namespace corvix;

namespace {

void drawTab(const Drawing& drawing, const QStyleOptionTab& option)
{
    drawing.control(QStyle::CE_TabBarTabShape, option);
    QStyleOptionTab label = option;
    label.rect.adjust(0, 5, 0, 0);
    const SavedPainter saved(drawing.painter);
    drawing.useTextSize();
    drawing.control(QStyle::CE_TabBarTabLabel, label);
}

void drawTabShape(const Drawing& drawing, const QStyleOptionTab& option)
{
    const QPixmap& image = option.state & QStyle::State_Selected ? drawing.pixmaps.tabSelected
                                                                 : drawing.pixmaps.tabUnselected;
    drawing.ninePart(option.direction == Qt::RightToLeft ? styles::mirroredPixmap(image) : image,
                     option.rect, {9, 9, 9, 0});
    drawing.line(option.rect.bottomLeft(), option.rect.bottomRight(), color::kTabLine);
}

void drawToolBoxLabel(const Drawing& drawing, const QStyleOptionToolBox& option)
{
    drawing.style.FlatStyle::drawControl(QStyle::CE_ToolBoxTabLabel, &option, &drawing.painter,
                                         drawing.widget);
    const auto* box = qobject_cast<const QToolBox*>(drawing.widget);
    if (!box || box->itemText(0) != option.text)
        drawing.line(option.rect.topLeft(), option.rect.topRight(), color::kToolBoxLine);
    drawing.arrow(option.state & QStyle::State_Selected ? QStyle::PE_IndicatorArrowDown
                                                        : QStyle::PE_IndicatorArrowRight,
                  option, QRect(6, option.rect.top(), 12, option.rect.height()),
                  option.state & QStyle::State_Enabled ? color::kArrow : color::kArrowDisabled);
}

void drawStepBar(const Drawing& drawing, const QStyleOptionProgressBar& option)
{
    QStyleOptionProgressBar bar;
    bar = option;
    bar.state |= QStyle::State_Horizontal;
    // Through the widget's style, since the bar's look comes from the style sheet.
    const QStyle* style = drawing.widget ? drawing.widget->style() : &drawing.style;
    style->drawControl(QStyle::CE_ProgressBar, &bar, &drawing.painter, drawing.widget);

    const auto* steps = qstyleoption_cast<const styleapi::StepBarOption*>(&option);
    const int top = option.rect.height() / 2 - 2;
    for (int step = 1; steps && step < steps->stepCount; ++step) {
        const int x = int(qint64(option.rect.width()) * step / steps->stepCount) - 1;
        drawing.line({x, top}, {x, top + 3}, color::kStepMarkLight);
        drawing.line({x + 1, top}, {x + 1, top + 3}, color::kStepMarkDark);
    }
}

} // namespace

void CCorvixStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    const Drawing drawing(*this, painter, widget);
    switch (quint32(element)) {
    case CE_PushButton:
        return drawAs(drawPushButton, drawing, option);
    case CE_PushButtonBevel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
            return drawPushButtonBevel(drawing, *button);
        break;
    case CE_PushButtonLabel:
        return drawAs(drawPushButtonLabel, drawing, option);
    case CE_TabBarTab:
        return drawAs(drawTab, drawing, option);
    case CE_TabBarTabShape:
        return drawAs(drawTabShape, drawing, option);
    case CE_MenuItem:
        return drawAs(drawMenuItem, drawing, option);
    case CE_MenuEmptyArea:
        return drawAs(drawMenuBackground, drawing, option);
    case CE_Header:
        return drawAs(drawHeader, drawing, option);
    case CE_HeaderSection:
        return drawAs(drawHeaderSection, drawing, option);
    case CE_HeaderLabel:
        return drawAs(drawHeaderLabel, drawing, option);
    case CE_ToolBoxTabLabel:
        return drawAs(drawToolBoxLabel, drawing, option);
    case CE_StepProgressBar:
        return drawAs(drawStepBar, drawing, option);
    }
    FlatStyle::drawControl(element, option, painter, widget);
}

void CCorvixStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    const Drawing drawing(*this, painter, widget);
    switch (quint32(control)) {
    case CC_ScrollBar:
        return drawAs(drawScrollBar, drawing, option);
    case CC_Slider:
        return drawAs(drawSlider, drawing, option);
    case CC_ToolButton:
        return drawAs(drawToolButton, drawing, option);
    case CC_TitleBar:
        return drawAs(drawTitleBar, drawing, option);
    case CC_RangeSlider:
        return drawAs(drawRangeSlider, drawing, option);
    }
    FlatStyle::drawComplexControl(control, option, painter, widget);
}

void CCorvixStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                const QPalette& palette, bool enabled, const QString& text,
                                QPalette::ColorRole textRole) const
{
    if (palette.color(QPalette::Disabled, QPalette::Midlight) == color::kShadowMarker) {
        const SavedPainter saved(*painter);
        painter->translate(-1, 1);
        painter->setOpacity(0.2);
        QPalette shadow = palette;
        shadow.setColor(QPalette::ButtonText, Qt::black);
        QStyle::drawItemText(painter, rect, flags, shadow, enabled, text, textRole);
    }
    QStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}
