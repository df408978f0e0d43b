#include "styles/common/flatstyle.h"

#include "styles/common/pixmaps.h"
#include "styles/common/savedpainter.h"

#include <QStyleOption>

namespace styles {
namespace {

constexpr QColor kLine(210, 210, 210);
constexpr QColor kMark(140, 147, 150);
constexpr QColor kDisabledText(160, 160, 160);

void drawExpander(const QStyleOption& option, QPainter& painter)
{
    const SavedPainter saved(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kMark, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.translate(QRectF(option.rect).center());
    if (!(option.state & QStyle::State_Open))
        painter.rotate(option.direction == Qt::RightToLeft ? 90 : -90);
    painter.drawPolyline(QPolygonF({{-3, -1.5}, {0, 1.5}, {3, -1.5}}));
}

void drawHeaderSection(const QRect& rect, QPainter& painter)
{
    painter.fillRect(rect, kLine);
    painter.fillRect(rect.adjusted(0, 0, -1, -1), QColor(250, 250, 250));
}

/// A triangle of dots in the lower trailing corner.
void drawSizeGrip(const QStyleOption& option, QPainter& painter)
{
    constexpr int kDots = 3;
    constexpr int kPitch = 3;
    for (int row = 0; row < kDots; ++row) {
        for (int column = 0; column + row < kDots; ++column) {
            const QPoint place = option.rect.bottomRight() - QPoint(column + 1, row + 1) * kPitch;
            const QRect dot(place, QSize(2, 2));
            painter.fillRect(QStyle::visualRect(option.direction, option.rect, dot),
                             kLine.darker(115));
        }
    }
}

} // namespace

FlatStyle::FlatStyle()
    : QProxyStyle(QStringLiteral("Windows"))
{}

QPalette FlatStyle::standardPalette() const
{
    const QColor window(246, 246, 246);
    const QColor dark(112, 112, 112);
    QPalette palette(Qt::black, window, Qt::white, dark, kLine, Qt::black, Qt::white, Qt::white,
                     window);
    palette.setColor(QPalette::Shadow, QColor(90, 90, 90));
    palette.setColor(QPalette::Highlight, QColor(68, 166, 186));
    palette.setColor(QPalette::Link, QColor(35, 128, 143));
    palette.setColor(QPalette::PlaceholderText, QColor(128, 128, 128));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kDisabledText);
    return palette;
}

void FlatStyle::polish(QPalette& palette)
{
    // The pictures are light, so a dark desktop's text colours would be unreadable on them.
    if (palette.color(QPalette::WindowText).lightness()
        > palette.color(QPalette::Window).lightness())
        palette = standardPalette();
    QProxyStyle::polish(palette);
}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_Frame:
    case PE_FrameGroupBox:
    case PE_FrameLineEdit:
        return drawOutline(painter, option->rect, kLine);
    case PE_FrameTabBarBase:
    case PE_FrameStatusBarItem:
        return;
    case PE_IndicatorBranch:
        if (option->state & State_Children)
            drawExpander(*option, *painter);
        return;
    case PE_IndicatorButtonDropDown:
        return proxy()->drawPrimitive(PE_IndicatorArrowDown, option, painter, widget);
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void FlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    if (element == CE_HeaderSection)
        drawHeaderSection(option->rect, *painter);
    else if (element == CE_SizeGrip)
        drawSizeGrip(*option, *painter);
    else if (element == CE_Splitter)
        painter->fillRect(option->rect, QColor(240, 240, 240));
    else
        QProxyStyle::drawControl(element, option, painter, widget);
}

int FlatStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const
{
    // A flat header has no bevel to keep its text away from.
    return metric == PM_HeaderMargin ? 1 : QProxyStyle::pixelMetric(metric, option, widget);
}

int FlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    if (hint == SH_EtchDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace styles
