#include "palisade/windows/branding.h"

#include "styleapi/corvix.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

namespace palisade {

QString copyrightNotice()
{
    return QCoreApplication::translate("General", "Copyright © Kavrel. All rights reserved.");
}

QFont baseFont(const QWidget& widget)
{
    return corvix::themeFont(*widget.style(), corvix::SH_PlainFont).value_or(widget.font());
}

QFont baseFont(const QWidget& widget, int pointSize)
{
    QFont font = baseFont(widget);
    font.setPointSize(pointSize);
    return font;
}

void drawWithShadow(QPainter& painter, const QWidget& widget,
                    const std::function<void()>& drawTexts)
{
    constexpr qreal kShadowOpacity = 0.2;

    painter.save();
    painter.setOpacity(kShadowOpacity);
    painter.setPen(widget.palette().shadow().color());
    // The shadow goes first so that the face covers it. The callback may change the font, which
    // restore() undoes, but must leave the pen, the opacity and the transform alone.
    drawTexts();

    painter.setOpacity(1);
    painter.setPen(widget.palette().brightText().color());
    painter.translate(-1, -1);
    drawTexts();
    painter.restore();
}

} // namespace palisade
