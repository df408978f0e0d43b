#pragma once

#include "looks/gallery/pages/plugins.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>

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
