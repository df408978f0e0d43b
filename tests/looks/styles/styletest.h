#pragma once

#include "looks/gallery/pages/plugins.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QToolTip>

#include <gtest/gtest.h>

namespace looks {

/// Installs styles as the programs do, and puts a plain one back afterwards.
class StyleTest : public testing::Test
{
protected:
    void TearDown() override
    {
        QApplication::setStyle(QStyleFactory::create("Windows"));
        QCoreApplication::processEvents();
        qApp->setStyleSheet({});
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    /// The result is the application's style, which may be Qt's style-sheet wrapper.
    static QStyle& install(const char* key)
    {
        QApplication::setStyle(createStyle(key));
        return *QApplication::style();
    }

    /// The room that a tool tip of the text takes around the text: its width and height less the
    /// text's.
    static QSize tipFrame(const QString& text)
    {
        QToolTip::showText(QPoint(100, 100), text);
        QSize frame;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible()) {
                const QFontMetrics metrics = widget->fontMetrics();
                frame = widget->size() - QSize(metrics.horizontalAdvance(text), metrics.height());
            }
        }
        QToolTip::hideText();
        return frame;
    }

    /// What `paint` leaves on a transparent picture.
    template<typename Paint>
    static QImage paintOn(QSize size, Paint paint)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter);
        painter.end();
        return image;
    }
};

} // namespace looks
