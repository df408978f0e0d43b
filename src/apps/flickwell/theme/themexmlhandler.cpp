#include "flickwell/theme/themexmlhandler.h"

#include "flickwell/theme/themehelper.h"

namespace flickwell {
namespace {

QColor readColor(const QXmlStreamAttributes& attributes)
{
    const QStringView alpha = attributes.value("a");
    return QColor(attributes.value("r").toInt(), attributes.value("g").toInt(),
                  attributes.value("b").toInt(), alpha.isEmpty() ? 255 : alpha.toInt());
}

} // namespace

void ThemeXmlHandler::parse(QIODevice& device)
{
    QXmlStreamReader reader(&device);
    while (!reader.atEnd()) {
        reader.readNext();
        const QString tag = reader.name().toString().toLower();
        if (reader.isStartElement())
            startElement(tag, reader.attributes());
        else if (reader.isEndElement() && !endElement(tag))
            return;
    }
}

void ThemeXmlHandler::startElement(const QString& tag, const QXmlStreamAttributes& attributes)
{
    if (tag == "element") {
        m_element = CThemeHelper::toElement(attributes.value("name"));
    } else if (tag == "animation") {
        m_inAnimation = true;
    } else if (tag == "config") {
        m_modes = {CThemeHelper::toPaintMode(attributes.value("mode_x")),
                   CThemeHelper::toPaintMode(attributes.value("mode_y"))};
    } else if (tag == "image") {
        m_image = readImage(attributes);
    } else if (tag == "color") {
        m_color = readColor(attributes);
    } else if (tag == "state") {
        addState(CThemeHelper::toState(attributes.value("type")));
    }
}

bool ThemeXmlHandler::endElement(const QString& tag)
{
    if (tag == "image" && m_image)
        return storeImage(*std::exchange(m_image, std::nullopt));

    if (tag == "element")
        m_element = CTheme::NoElement;
    else if (tag == "animation")
        m_inAnimation = false;
    else if (tag == "config" && m_modes)
        m_theme.setPaintModes(*std::exchange(m_modes, std::nullopt), m_element, m_state);
    else if (tag == "color" && m_color)
        m_theme.setColor(*std::exchange(m_color, std::nullopt), m_element, m_state);
    else
        return true;

    m_state = CTheme::None;
    return true;
}

ThemeXmlHandler::Image ThemeXmlHandler::readImage(const QXmlStreamAttributes& attributes) const
{
    const QStringView position = attributes.value("position");
    return {.location = m_imagePrefix + attributes.value("location").toString(),
            .rotation = attributes.value("rotation").toInt(),
            .mirrorHorizontal = attributes.value("mirror_horizontal") == u"true",
            .mirrorVertical = attributes.value("mirror_vertical") == u"true",
            .state = position.isEmpty() ? CTheme::None : CThemeHelper::toState(position)};
}

void ThemeXmlHandler::addState(int state)
{
    if (m_image)
        m_image->state |= state;
    else if (m_modes || m_color || m_inAnimation)
        m_state |= state;
}

bool ThemeXmlHandler::storeImage(const Image& image)
{
    const int state = m_state | image.state;
    const bool mirrored = image.mirrorHorizontal || image.mirrorVertical;

    if (m_inAnimation)
        m_theme.addAnimationFrame(image.location, m_element, state);
    else if (mirrored && image.rotation != 0)
        return false;
    else if (mirrored)
        m_theme.addMirroredImage(image.location, m_element, state, image.mirrorHorizontal,
                                 image.mirrorVertical);
    else if (image.rotation != 0)
        m_theme.addRotatedImage(image.location, m_element, state, image.rotation);
    else
        m_theme.addImage(image.location, m_element, state);
    return true;
}

} // namespace flickwell
