#include "styleapi/stepbaroption.h"
#include "styleapi/tresk.h"
#include "styles/common/pixmaps.h"
#include "styles/common/savedpainter.h"
#include "styles/tresk/treskstyle.h"

#include <QPushButton>

using namespace tresk;
using styles::SavedPainter;

namespace {

constexpr QColor kWindowFrame(100, 100, 100);
constexpr QMargins kBarEnds(6, 0, 6, 0);
constexpr int kPercentWidth = 44;
constexpr int kStepTextHeight = 10;

void drawTipPanel(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, QColor(242, 242, 242));
    styles::drawOutline(&painter, rect, Qt::gray);
    styles::drawOutline(&painter, rect.adjusted(1, 1, -1, -1), Qt::white);
}

void drawBottomRoundedFrame(QPainter& painter, QSize size)
{
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    painter.setPen(kWindowFrame);
    painter.drawPoint(1, bottom - 1);
    painter.drawPoint(right - 1, bottom - 1);
    painter.drawLine(2, bottom, right - 2, bottom);
    painter.drawLine(0, bottom - 2, 0, 0);
    painter.drawLine(right, bottom - 2, right, 0);
}

void drawLightGradientPanel(QPainter& painter, const QRect& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setStops({{0, QColor(254, 254, 254)}, {1, QColor(244, 244, 244)}});
    painter.fillRect(rect, gradient);
    painter.fillRect(QRect(rect.topLeft(), rect.topRight()), QColor(239, 239, 239));
}

/// Drawn twice, which gives thin strokes more weight.
void drawHeavyText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                   const QColor& color)
{
    QFont font = painter.font();
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, flags, text);
    painter.drawText(rect, flags, text);
}

void setPixelSize(QPainter& painter, int size)
{
    QFont font = painter.font();
    font.setPixelSize(size);
    painter.setFont(font);
}

const QPixmap& buttonPicture(const Pictures& pictures, QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return pictures.buttonDisabled;
    return (state & QStyle::State_HasFocus ? pictures.buttonFocused
                                           : pictures.button)[styles::lookOf(state)];
}

void drawCheckBox(QPainter& painter, const Pictures& pictures, const QStyleOptionButton& option)
{
    const bool on = option.state.testFlag(QStyle::State_On);
    const QPixmap& normal = on ? pictures.checked : pictures.unchecked;
    const QPixmap& hovered = on ? pictures.checkedHover : pictures.uncheckedHover;
    const QSize size = pictures.unchecked.size();
    painter.drawPixmap(
        QStyle::alignedRect(option.direction, Qt::AlignLeft | Qt::AlignVCenter, size, option.rect),
        option.state & QStyle::State_MouseOver ? hovered : normal);

    const QRect text = option.rect.adjusted(size.width() + 6, 0, 0, 0);
    painter.drawText(QStyle::visualRect(option.direction, option.rect, text),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip,
                     option.text);
}

int filledLength(const QStyleOptionProgressBar& option, int width)
{
    const qint64 range = qint64(option.maximum) - option.minimum;
    if (range <= 0)
        return 0;
    return int(std::clamp<qint64>(qint64(option.progress) - option.minimum, 0, range) * width
               / range);
}

/// The background's own height, centred on the option's rectangle, less `reserved` at its end.
QRect barRect(const QStyleOption& option, const QPixmap& background, int reserved)
{
    return QStyle::alignedRect(option.direction, Qt::AlignLeft | Qt::AlignVCenter,
                               {option.rect.width() - reserved, background.height()}, option.rect);
}

/// The result is the filled part.
QRect drawBar(QPainter& painter, const QStyleOptionProgressBar& option, const QRect& bar,
              const QPixmap& background, const QPixmap& fill)
{
    const QRect filled = QStyle::alignedRect(
        option.direction, Qt::AlignLeft, {filledLength(option, bar.width()), bar.height()}, bar);
    styles::drawTiledBorderPixmap(&painter, background, bar, kBarEnds);
    if (!filled.isEmpty()) {
        const SavedPainter saved(painter);
        painter.setClipRect(filled, Qt::IntersectClip);
        styles::drawTiledBorderPixmap(&painter, fill, bar, kBarEnds);
    }
    return filled;
}

void drawProgressBar(QPainter& painter, const Pictures& pictures,
                     const QStyleOptionProgressBar& option)
{
    const QRect bar =
        barRect(option, pictures.progressBackground, option.textVisible ? kPercentWidth : 0);
    drawBar(painter, option, bar, pictures.progressBackground, pictures.progress);
    if (!option.textVisible)
        return;
    setPixelSize(painter, 11);
    painter.drawText(QStyle::alignedRect(option.direction, Qt::AlignRight,
                                         {kPercentWidth, option.rect.height()}, option.rect),
                     Qt::AlignCenter,
                     QString::number(std::max(option.progress, option.minimum)) + '%');
}

void drawStepBar(QPainter& painter, const Pictures& pictures, const QStyleOptionProgressBar& option)
{
    const QRect bar = barRect(option, pictures.stepBackground, 0)
                          .translated(0, option.textVisible ? kStepTextHeight / 2 : 0);
    const QRect filled =
        drawBar(painter, option, bar, pictures.stepBackground, pictures.stepProgress);
    if (option.progress > option.minimum && option.progress < option.maximum) {
        if (option.direction == Qt::RightToLeft)
            painter.drawPixmap(filled.left() - pictures.glowLeft.width(), bar.top(),
                               pictures.glowLeft);
        else
            painter.drawPixmap(filled.right() + 1, bar.top(), pictures.glowRight);
    }

    const auto* steps = qstyleoption_cast<const styleapi::StepBarOption*>(&option);
    for (int step = 1; steps && step < steps->stepCount; ++step) {
        const int x = step * ((bar.width() + 1) / steps->stepCount) - 2;
        painter.fillRect(x, bar.top() + 2, 1, 4, QColor(254, 254, 254));
        painter.fillRect(x + 1, bar.top() + 2, 1, 4, QColor(200, 200, 200));
    }

    if (option.textVisible) {
        setPixelSize(painter, kStepTextHeight);
        const QRect above(bar.left(), bar.top() - kStepTextHeight - 2, bar.width(),
                          kStepTextHeight);
        drawHeavyText(painter, above, Qt::AlignCenter | Qt::TextDontClip, option.text, Qt::white);
    }
}

void drawItemRow(QPainter& painter, const ItemRowOption& option)
{
    painter.fillRect(option.itemX, option.rect.top(), option.itemWidth + 10, option.rect.height(),
                     QColor(252, 252, 252));
    QColor text = option.disabled ? QColor(110, 110, 110) : QColor(Qt::black);
    if (option.selected) {
        painter.fillRect(option.highlightRect, QColor(122, 190, 223));
        text = Qt::white;
    } else if (option.hovered) {
        painter.fillRect(option.highlightRect, QColor(244, 244, 244));
    }

    ItemRowOption content = option;
    content.palette.setColor(QPalette::Text, text);
    content.rect = QRect(option.itemX + 5, option.itemTop, option.itemWidth + 1, option.itemHeight);
    if (option.item)
        option.item->paint(&painter, content, option.argument);
}

} // namespace

void CTresk4Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    const SavedPainter saved(*painter);
    switch (quint32(element)) {
    case PE_Frame:
        return styles::drawOutline(painter, option->rect, QColor(172, 172, 175));
    case PE_FrameFocusRect:
        return;
    case PE_FrameWindow:
        return styles::drawOutline(painter, option->rect, kWindowFrame);
    case PE_PanelLineEdit:
        return styles::drawTiledBorderPixmap(painter, m_pictures.lineEditFrame, option->rect,
                                             {3, 3, 3, 3});
    case PE_PanelTipLabel:
        return drawTipPanel(*painter, option->rect);
    case PE_BottomRoundedFrame:
        return drawBottomRoundedFrame(*painter, option->rect.size());
    case PE_DarkPanel:
        return painter->fillRect(option->rect, QColor(55, 55, 55));
    case PE_LightGradientPanel:
        return drawLightGradientPanel(*painter, option->rect);
    case PE_AntialiasedLabel:
        if (const auto* label = qstyleoption_cast<const LabelOption*>(option))
            drawHeavyText(*painter, label->rect, Qt::AlignVCenter, label->text,
                          label->palette.windowText().color());
        return;
    }
    FlatStyle::drawPrimitive(element, option, painter, widget);
}

void CTresk4Style::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    const SavedPainter saved(*painter);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    const auto* row = qstyleoption_cast<const ItemRowOption*>(option);

    if (element == CE_PushButtonBevel && qobject_cast<const QPushButton*>(widget)) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(option->rect, buttonPicture(m_pictures, option->state));
    } else if (element == CE_PushButtonLabel && button && !button->icon.isNull()) {
        QStyleOptionButton iconOnTheLeft = *button;
        iconOnTheLeft.direction = Qt::LeftToRight;
        FlatStyle::drawControl(element, &iconOnTheLeft, painter, widget);
    } else if (element == CE_CheckBox && button) {
        drawCheckBox(*painter, m_pictures, *button);
    } else if (element == CE_ProgressBar && bar) {
        drawProgressBar(*painter, m_pictures, *bar);
    } else if (element == CE_StepProgressBar && bar) {
        drawStepBar(*painter, m_pictures, *bar);
    } else if (element == CE_ItemRow && row) {
        drawItemRow(*painter, *row);
    } else {
        FlatStyle::drawControl(element, option, painter, widget);
    }
}
