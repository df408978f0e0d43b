#pragma once

#include <QCommonStyle>
#include <QProxyStyle>

namespace flickwell {

/// The application's style: the "Windows" style with its controls painted from the theme.
class CStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CStyle();

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    /// Derived from the theme's colours, so that whatever the base style paints fits the skin.
    QPalette standardPalette() const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    /// The drawing that the "Windows" style inherits, for parts that it paints in its own way.
    const QCommonStyle& commonStyle() const;
    void drawComboBoxLabel(const QStyleOptionComboBox& option, QPainter* painter,
                           const QWidget* widget) const;
    void drawToolButton(const QStyleOptionToolButton& option, QPainter* painter,
                        const QWidget* widget) const;
    void drawHeaderLabel(const QStyleOptionHeader& option, QPainter* painter,
                         const QWidget* widget) const;
};

} // namespace flickwell
