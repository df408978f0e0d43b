#pragma once

#include "flickwell/theme/theme.h"

#include <QXmlStreamReader>

namespace flickwell {

/// Fills a theme from its description. Tag names match in any letter case, attributes exactly.
class ThemeXmlHandler
{
public:
    explicit ThemeXmlHandler(CTheme& theme)
        : m_theme(theme)
    {}

    void setImagePrefix(const QString& prefix) { m_imagePrefix = prefix; }
    /// Stops at the first fault.
    void parse(QIODevice& device);

private:
    struct Image
    {
        QString location;
        int rotation = 0;
        bool mirrorHorizontal = false;
        bool mirrorVertical = false;
        int state = CTheme::None;
    };

    void startElement(const QString& tag, const QXmlStreamAttributes& attributes);
    bool endElement(const QString& tag);
    Image readImage(const QXmlStreamAttributes& attributes) const;
    void addState(int state);
    bool storeImage(const Image& image);

    CTheme& m_theme;
    QString m_imagePrefix = ":/";

    // The entries that are open.
    int m_element = CTheme::NoElement;
    int m_state = CTheme::None;
    bool m_inAnimation = false;
    std::optional<Image> m_image;
    std::optional<QColor> m_color;
    std::optional<CTheme::PaintModes> m_modes;
};

} // namespace flickwell
