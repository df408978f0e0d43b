#pragma once

#include <QString>

/// What a style reads from, and sets for, the whole application.
namespace styles {

/// The best installed family for scripts that the suite's own fonts lack, else `otherwise`.
QString wideCoverageFamily(const QString& otherwise);

void setApplicationFont(const QString& family, int pointSize);

/// Installing a style brings back the desktop's fonts for menus and other single classes; this
/// makes the application's font hold for them too.
void dropClassFonts();

/// The text of a style sheet; empty if it cannot be read.
QString readSheet(const QString& path);

} // namespace styles
