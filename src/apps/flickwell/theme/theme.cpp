#include "flickwell/theme/theme.h"

#include "flickwell/theme/themexmlhandler.h"

#include <QFile>

namespace flickwell {

CTheme::CTheme(const QString& path, const QString& imagePrefix)
{
    load(path, imagePrefix);
}

void CTheme::load(const QString& path, const QString& imagePrefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    ThemeXmlHandler handler(*this);
    handler.setImagePrefix(imagePrefix);
    handler.parse(file);
}

void CTheme::addImage(const QString& path, int element, int state)
{
    m_images.insert({element, state}, QPixmap(path));
}

void CTheme::addRotatedImage(const QString& path, int element, int state, int degrees)
{
    const QImage image = QImage(path).transformed(QTransform().rotate(degrees));
    m_images.insert({element, state}, QPixmap::fromImage(image));
}

void CTheme::addMirroredImage(const QString& path, int element, int state, bool horizontally,
                              bool vertically)
{
    const QImage image = QImage(path).mirrored(horizontally, vertically);
    m_images.insert({element, state}, QPixmap::fromImage(image));
}

void CTheme::addAnimationFrame(const QString& path, int element, int state)
{
    m_animations[{element, state}].append(QPixmap(path));
}

void CTheme::setColor(const QColor& color, int element, int state)
{
    m_colors.insert({element, state}, color);
}

void CTheme::setPaintModes(PaintModes modes, int element, int state)
{
    m_paintModes.insert({element, state}, modes);
}

} // namespace flickwell
