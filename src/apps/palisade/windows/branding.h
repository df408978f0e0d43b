#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

/// What the splash screen and the about dialog have in common.
namespace palisade {

QString copyrightNotice();

/// The theme's font, or the widget's own under a style that has none.
QFont baseFont(const QWidget& widget);
QFont baseFont(const QWidget& widget, int pointSize);

/// Calls `drawTexts` twice: for a faint shadow, and for the bright face a pixel up and left of it.
void drawWithShadow(QPainter& painter, const QWidget& widget,
                    const std::function<void()>& drawTexts);

} // namespace palisade
