#include "styleapi/tresk.h"
#include "styles/common/pixmaps.h"
#include "styles/common/savedpainter.h"
#include "styles/tresk/treskstyle.h"

#include <QWidget>

using styles::Look;
using styles::StatePixmaps;

namespace {

void drawTitle(QPainter& painter, const QRect& rect, const QStyleOptionTitleBar& option)
{
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);

    const auto draw = [&](int grey, int drop) {
        painter.setPen(QColor(grey, grey, grey));
        painter.drawText(rect.translated(0, drop), Qt::AlignVCenter, option.text);
    };
    const bool active = option.titleBarState & Qt::WindowActive;
    draw(103, 1);
    draw(active ? 225 : 175, 0);
    draw(active ? 255 : 205, 0);
}

} // namespace

void CTresk4Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    const styles::SavedPainter saved(*painter);
    switch (control) {
    case CC_ComboBox:
        return drawComboBox(*option, *painter);
    case CC_ScrollBar:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option))
            drawScrollBar(*slider, *painter, widget);
        return;
    case CC_ToolButton:
        if (qstyleoption_cast<const QStyleOptionToolButton*>(option))
            drawCaptionButton(*option, *painter, widget);
        return;
    case CC_TitleBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option))
            drawTitleBar(*bar, *painter, widget);
        return;
    default:
        FlatStyle::drawComplexControl(control, option, painter, widget);
    }
}

void CTresk4Style::drawComboBox(const QStyleOption& option, QPainter& painter) const
{
    const Look look =
        option.state & State_HasFocus ? styles::Pressed : styles::lookOf(option.state);
    const QPixmap& begin = m_pictures.comboBegin[look];
    const QPixmap& end = m_pictures.comboEnd[look];
    const QRect middle = option.rect.adjusted(begin.width(), 0, -end.width(), 0);
    painter.drawPixmap(option.rect.left(), middle.top(), begin.width(), middle.height(), begin);
    painter.drawPixmap(middle, m_pictures.comboMiddle[look]);
    painter.drawPixmap(middle.right() + 1, middle.top(), end.width(), middle.height(), end);
}

void CTresk4Style::drawScrollBar(const QStyleOptionSlider& option, QPainter& painter,
                                 const QWidget* widget) const
{
    const bool horizontal = option.orientation == Qt::Horizontal;
    const QRect& bar = option.rect;
    painter.fillRect(bar, Qt::white);
    if (horizontal) {
        const QPixmap& background = m_pictures.scrollBackgroundH;
        styles::drawTiledBorderPixmap(&painter, background,
                                      {bar.left(), bar.top() + 1, bar.width(), background.height()},
                                      {0, background.height(), 0, 0});
    } else {
        const QPixmap& background = m_pictures.scrollBackgroundV;
        const QRect track(bar.left() + 1, bar.top(), background.width(), bar.height());
        styles::drawTiledBorderPixmap(&painter, background,
                                      visualRect(option.direction, bar, track),
                                      {background.width(), 0, 0, 0});
    }

    const auto sliderPicture = [&](const StatePixmaps& pictures) {
        const QPixmap& picture = pictures[styles::lookOf(option, SC_ScrollBarSlider)];
        return horizontal ? styles::rotatedPixmap(picture, -90) : picture;
    };
    const QRect slider = subControlRect(CC_ScrollBar, &option, SC_ScrollBarSlider, widget);
    styles::drawTiledBorderPixmap(&painter, sliderPicture(m_pictures.scrollSlider), slider,
                                  {3, 3, 3, 3});
    styles::drawCentred(&painter, sliderPicture(m_pictures.scrollHandle), slider);

    const auto drawButton = [&](SubControl part, const StatePixmaps& pictures) {
        painter.drawPixmap(subControlRect(CC_ScrollBar, &option, part, widget),
                           pictures[styles::lookOf(option, part)]);
    };
    const bool swapped = horizontal && option.direction == Qt::RightToLeft;
    drawButton(swapped ? SC_ScrollBarAddLine : SC_ScrollBarSubLine,
               horizontal ? m_pictures.scrollLeft : m_pictures.scrollUp);
    drawButton(swapped ? SC_ScrollBarSubLine : SC_ScrollBarAddLine,
               horizontal ? m_pictures.scrollRight : m_pictures.scrollDown);
}

void CTresk4Style::drawCaptionButton(const QStyleOption& option, QPainter& painter,
                                     const QWidget* widget) const
{
    const QString role = widget ? widget->property(tresk::kThemeRole).toString() : QString();
    const bool closes = role == "captionBar.closeButton";
    if (!closes && role != "captionBar.minimizeButton")
        return;

    Look look = styles::lookOf(option.state);
    if (look == styles::Hover && !(m_lastCaptionState & State_Raised))
        look = styles::Normal;
    m_lastCaptionState = option.state;
    painter.drawPixmap(option.rect, (closes ? m_pictures.close : m_pictures.minimise)[look]);
}

void CTresk4Style::drawTitleBar(const QStyleOptionTitleBar& option, QPainter& painter,
                                const QWidget* widget) const
{
    const QRect& rect = option.rect;
    painter.fillRect(rect, QColor(55, 55, 55));
    painter.setPen(QColor(100, 100, 100));
    painter.drawPolyline(
        QPolygon({rect.bottomLeft(), rect.topLeft(), rect.topRight(), rect.bottomRight()}));
    painter.drawPoint(1, 1);
    painter.drawPoint(rect.right() - 1, 1);

    if (option.subControls & SC_TitleBarLabel)
        drawTitle(painter, subControlRect(CC_TitleBar, &option, SC_TitleBarLabel, widget), option);
    if (option.subControls & SC_TitleBarSysMenu && option.titleBarFlags & Qt::WindowSystemMenuHint)
        painter.drawPixmap(subControlRect(CC_TitleBar, &option, SC_TitleBarSysMenu, widget),
                           m_pictures.applicationIcon);

    painter.fillRect(rect.left() + 1, rect.bottom(), rect.width() - 2, 1, QColor(90, 90, 90));
    painter.fillRect(rect.left() + 1, rect.bottom() - 1, rect.width() - 2, 1, QColor(35, 35, 35));
}
