#pragma once

#include "assetgen/engine/canvas.h"

/// The built-in layers. Each fills the canvas's area and throws `Error` on bad arguments.
namespace assetgen {

void drawBox(const Canvas& canvas, Arguments& arguments);
void drawEllipse(const Canvas& canvas, Arguments& arguments);
void drawPath(const Canvas& canvas, Arguments& arguments);
void drawText(const Canvas& canvas, Arguments& arguments);
void drawSvgFile(const Canvas& canvas, const QString& path);
void drawIcon(const Canvas& canvas, Arguments& arguments, const QString& themeFolder);

} // namespace assetgen
