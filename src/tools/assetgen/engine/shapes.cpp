#include "assetgen/engine/shapes.h"

#include "assetgen/engine/error.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace assetgen {
namespace {

class CanvasPainter : public QPainter
{
public:
    explicit CanvasPainter(const Canvas& canvas)
        : QPainter(canvas.image)
    {
        setRenderHints(Antialiasing | SmoothPixmapTransform);
        setTransform(canvas.transform);
    }
};

/// Sets the pen and brush; the result is the rectangle whose stroke stays inside the canvas.
QRectF prepareOutline(QPainter& painter, const Canvas& canvas, Arguments& arguments)
{
    const QBrush stroke = arguments.brush("stroke");
    const double width = arguments.number("width", 1);
    painter.setBrush(arguments.brush("fill"));
    if (stroke == Qt::NoBrush) {
        painter.setPen(Qt::NoPen);
        return canvas.rect();
    }
    painter.setPen(QPen(stroke, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    return canvas.rect().adjusted(width / 2, width / 2, -width / 2, -width / 2);
}

QString svgPaint(const QString& attribute, const QColor& color)
{
    if (color.alpha() == 0)
        return QString("%1='none'").arg(attribute);
    return QString("%1='%2' %1-opacity='%3'").arg(attribute, color.name()).arg(color.alphaF());
}

void render(const Canvas& canvas, QSvgRenderer& renderer, const QString& what)
{
    if (!renderer.isValid())
        throw Error("cannot draw " + what);
    CanvasPainter painter(canvas);
    renderer.render(&painter, canvas.rect());
}

/// How much of the spare width lies to the left of the text.
double leadingShare(const QString& alignment)
{
    const qsizetype index = QStringList{"left", "center", "right"}.indexOf(alignment);
    if (index < 0)
        throw Error(QString("unknown alignment \"%1\"").arg(alignment));
    return double(index) / 2;
}

} // namespace

void drawBox(const Canvas& canvas, Arguments& arguments)
{
    CanvasPainter painter(canvas);
    const QRectF rect = prepareOutline(painter, canvas, arguments);
    const double radius = std::clamp(arguments.number("radius", 0) - rect.left(), 0.0,
                                     std::abs(std::min(rect.width(), rect.height())) / 2);
    painter.drawRoundedRect(rect, radius, radius);
}

void drawEllipse(const Canvas& canvas, Arguments& arguments)
{
    CanvasPainter painter(canvas);
    painter.drawEllipse(prepareOutline(painter, canvas, arguments));
}

void drawPath(const Canvas& canvas, Arguments& arguments)
{
    const QString document =
        QString("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 %1 %2'><path d='%3' %4 %5 "
                "stroke-width='%6' stroke-linecap='round' stroke-linejoin='round'/></svg>")
            .arg(canvas.size.width())
            .arg(canvas.size.height())
            .arg(arguments.next("path data"), svgPaint("fill", arguments.color("fill")),
                 svgPaint("stroke", arguments.color("stroke")))
            .arg(arguments.number("width", 1));
    QSvgRenderer renderer(document.toUtf8());
    render(canvas, renderer, "the path");
}

void drawText(const Canvas& canvas, Arguments& arguments)
{
    const QString text = arguments.next("text");
    QFont font("Roboto");
    font.setPixelSize(qRound(arguments.number("size", 12)));
    font.setWeight(QFont::Weight(qRound(arguments.number("weight", QFont::Normal))));
    font.setLetterSpacing(QFont::AbsoluteSpacing, arguments.number("spacing", 0));
    font.setHintingPreference(QFont::PreferNoHinting);

    const QFontMetricsF metrics(font);
    const double spare = canvas.size.width() - metrics.horizontalAdvance(text);
    const double x = spare * leadingShare(arguments.option("align").value_or("center"));
    const double baseline = std::round((canvas.size.height() + metrics.capHeight()) / 2);

    // As an outline, so that the machine's hinting and sub-pixel settings have no say.
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.addText(x, baseline, font, text);
    CanvasPainter(canvas).fillPath(outline, arguments.brush("fill"));
}

void drawSvgFile(const Canvas& canvas, const QString& path)
{
    QSvgRenderer renderer(path);
    render(canvas, renderer, path);
}

void drawIcon(const Canvas& canvas, Arguments& arguments, const QString& themeFolder)
{
    const QString name = arguments.next("icon's name");
    const QString grid = arguments.option("grid").value_or("16");
    for (const char* context :
         {"actions", "places", "devices", "status", "mimetypes", "emblems", "preferences"}) {
        const QString path = QString("%1/%2/%3/%4.svg").arg(themeFolder, context, grid, name);
        if (QFileInfo::exists(path))
            return drawSvgFile(canvas, path);
    }
    throw Error(QString("unknown icon \"%1\" on the grid %2").arg(name, grid));
}

} // namespace assetgen
