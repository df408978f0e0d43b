/*
 * Declares a QStyle that overrides FlatStyle's answers on colours, sizes, rectangles and painting.
 * Qt calls the overrides when widgets are polished, laid out or painted, and the private helpers
 * each take on one kind of control. The pictures are a member of the style, so its methods can
 * take their sizes from the same pixmaps.
 */
#pragma once

#include "styles/common/flatstyle.h"
#include "styles/tresk/pictures.h"

/// The backup tool's style: white surfaces, controls made of pictures and a dark caption bar.
class CTresk4Style : public styles::FlatStyle
{
    Q_OBJECT

public:
    void polish(QPalette& palette) override;
    void polish(QApplication* application) override;
    void polish(QWidget* widget) override;

    // The default arguments let the style ask itself for a metric without an option or a widget,
    // as titleBarRect does for the caption height.
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QPixmap standardPixmap(StandardPixmap which, const QStyleOption* option,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

private:
    // For this helper and the next, base is the rectangle that FlatStyle gave, already mirrored in
    // a right-to-left layout; the result is in the same coordinates.
    QRect scrollBarRect(const QStyleOptionSlider& option, SubControl part, QRect base) const;
    QRect titleBarRect(const QStyleOptionComplex& option, SubControl part, QRect base) const;

    void drawComboBox(const QStyleOption& option, QPainter& painter) const;
    void drawScrollBar(const QStyleOptionSlider& option, QPainter& painter,
                       const QWidget* widget) const;
    void drawCaptionButton(const QStyleOption& option, QPainter& painter,
                           const QWidget* widget) const;
    void drawTitleBar(const QStyleOptionTitleBar& option, QPainter& painter,
                      const QWidget* widget) const;

    // Loaded together with the style object, so the style has to be created after the application
    // object and keeps the pictures for the layout direction of that moment.
    tresk::Pictures m_pictures;
    /// The state of the caption button that was painted last, whichever it was.
    mutable State m_lastCaptionState;
};
