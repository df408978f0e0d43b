/*
 * Places a layer on its parent and applies effects to it. `drawLayer` derives a child canvas from
 * the placing options, reads the effect options, and only then calls `draw`, which finds just its
 * own options left. Without effects the layer is drawn straight onto the parent's image; otherwise
 * it goes to a temporary image that `compose` alters and paints back.
 */
#include "assetgen/engine/canvas.h"

#include "assetgen/engine/effects.h"
#include "assetgen/engine/error.h"

#include <QPainter>

namespace assetgen {
namespace {

struct Effects
{
    explicit Effects(Arguments& arguments)
        : tint(arguments.color("tint"))
        , opacity(arguments.number("opacity", 1))
        , blur(qRound(arguments.number("blur", 0)))
        , dim(arguments.flag("dim"))
        , erase(arguments.flag("erase"))
    {}

    bool any() const { return tint.alpha() > 0 || opacity < 1 || blur > 0 || dim || erase; }

    QColor tint;
    double opacity;
    int blur;
    bool dim;
    bool erase;
};

// A width or height of zero or less is measured back from the parent's far edge. In a 24 by 24
// parent, "4,4,-4,0" sets the right edge to 20 and the bottom to 24, so the area is 16 wide and 20
// high.
QRectF toArea(const QString& text, QSizeF parent)
{
    const QStringList numbers = text.split(',');
    if (numbers.size() != 4)
        throw Error("\"at\" needs four numbers");
    QRectF area(toNumber(numbers[0]), toNumber(numbers[1]), toNumber(numbers[2]),
                toNumber(numbers[3]));
    if (area.width() <= 0)
        area.setRight(parent.width() + area.width());
    if (area.height() <= 0)
        area.setBottom(parent.height() + area.height());
    return area;
}

Canvas place(const Canvas& parent, Arguments& arguments)
{
    const auto at = arguments.option("at");
    const double inset = arguments.number("inset", 0);
    const QRectF area =
        (at ? toArea(*at, parent.size) : parent.rect()).adjusted(inset, inset, -inset, -inset);

    Canvas canvas{parent.image, parent.transform, area.size()};
    // The origin moves to the area's centre for the turn and the mirroring, then back by half the
    // size, so that both happen about the centre and (0, 0) ends up at the area's own corner.
    canvas.transform.translate(area.center().x(), area.center().y());
    canvas.transform.rotate(arguments.number("rotate", 0));
    if (arguments.flag("mirror"))
        canvas.transform.scale(-1, 1);
    canvas.transform.translate(-area.width() / 2, -area.height() / 2);

    // The view replaces the canvas's units, not its place: "24x24" on an area of 48 by 48 scales
    // all drawing by 2. The inset above is still in the parent's units.
    if (const auto view = arguments.option("view")) {
        canvas.size = toSize(*view);
        canvas.transform.scale(area.width() / canvas.size.width(),
                               area.height() / canvas.size.height());
    }
    return canvas;
}

void compose(QImage& target, QImage layer, const Effects& effects)
{
    if (effects.tint.alpha() > 0)
        tint(layer, effects.tint);
    if (effects.blur > 0)
        blur(layer, effects.blur);
    // Dimming follows the tint, so a tinted layer turns grey as well.
    if (effects.dim)
        dim(layer);

    QPainter painter(&target);
    painter.setOpacity(effects.opacity);
    // The layer's coverage is cut out of the target, and its colours play no part.
    if (effects.erase)
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawImage(0, 0, layer);
}

} // namespace

QImage transparentImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void drawLayer(const Canvas& parent, Arguments& arguments,
               const std::function<void(const Canvas&)>& draw)
{
    Canvas canvas = place(parent, arguments);
    const Effects effects(arguments);
    if (!effects.any()) {
        draw(canvas);
        return;
    }

    // The layer is as large as the whole image, not just the area, so the canvas's transform stays
    // valid and `compose` can paint it at (0, 0).
    QImage layer = transparentImage(parent.image->size());
    canvas.image = &layer;
    draw(canvas);
    compose(*parent.image, std::move(layer), effects);
}

} // namespace assetgen
