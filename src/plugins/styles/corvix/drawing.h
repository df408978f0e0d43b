#pragma once

#include "styleapi/corvix.h"
#include "styleapi/rangeslideroption.h"
#include "styles/common/pixmaps.h"
#include "styles/common/savedpainter.h"
#include "styles/corvix/corvixstyle.h"
#include "styles/corvix/themecolors.h"

#include <QWidget>

/// The style's painters, one for each element that it draws itself.
namespace corvix {

using styles::Hover;
using styles::Look;
using styles::Normal;
using styles::Pressed;
using styles::SavedPainter;

/// What every painter needs besides its option.
struct Drawing
{
    Drawing(const CCorvixStyle& style, QPainter* painter, const QWidget* widget);

    void ninePart(const QPixmap& pixmap, const QRect& target, const QMargins& margins) const;
    void ninePart(const QPixmap& pixmap, const QRect& target, int margin) const;
    void line(QPoint from, QPoint to, const QColor& color) const;
    void primitive(QStyle::PrimitiveElement element, const QStyleOption& option) const;
    void control(QStyle::ControlElement element, const QStyleOption& option) const;
    /// One of the arrow elements, in `rect` and `color` instead of the option's.
    void arrow(QStyle::PrimitiveElement element, const QStyleOption& option, const QRect& rect,
               const QColor& color) const;
    QRect partRect(QStyle::ComplexControl control, const QStyleOptionComplex& option,
                   QStyle::SubControl part) const;
    /// Gives the painter the size of normal text.
    void useTextSize() const;

    const QWidget* parent() const { return widget ? widget->parentWidget() : nullptr; }
    bool inCalendarWidget() const;
    bool isFileDialogButton() const;

    const CCorvixStyle& style;
    const ThemePixmaps& pixmaps;
    QPainter& painter;
    const QWidget* widget; ///< May be null.
    const QString role;    ///< The widget's style role.
};

/// Whether the widget is of exactly this class.
bool isOfClass(const QWidget* widget, const char* className);
/// `rect` as it lies within the option's rectangle in the option's direction.
QRect directed(const QStyleOption& option, const QRect& rect);

// windows.cpp
void drawWindowBackground(const Drawing& drawing, const QStyleOption& option);
void drawWindowFrame(const Drawing& drawing, const QStyleOption& option);
void drawDropShadow(const Drawing& drawing, const QStyleOption& option);
void drawTitleBar(const Drawing& drawing, const QStyleOptionTitleBar& option);

// pushbuttons.cpp
void drawPushButton(const Drawing& drawing, const QStyleOptionButton& option);
void drawPushButtonBevel(const Drawing& drawing, const QStyleOptionButton& option);
void drawPushButtonLabel(const Drawing& drawing, const QStyleOptionButton& option);
void drawNavigationFrame(const Drawing& drawing, const QRect& target, Look look);

// toolbuttons.cpp
void drawToolButton(const Drawing& drawing, const QStyleOptionToolButton& option);
void drawToolButtonPanel(const Drawing& drawing, const QStyleOption& option);

// menus.cpp
void drawMenuItem(const Drawing& drawing, const QStyleOptionMenuItem& option);
void drawMenuBackground(const Drawing& drawing, const QStyleOptionMenuItem& option);

// headers.cpp
void drawHeader(const Drawing& drawing, const QStyleOptionHeader& option);
void drawHeaderSection(const Drawing& drawing, const QStyleOptionHeader& option);
void drawHeaderLabel(const Drawing& drawing, const QStyleOptionHeader& option);
void drawHeaderArrow(const Drawing& drawing, const QStyleOptionHeader& option);
void drawHeaderDropDown(const Drawing& drawing, const QStyleOption& option);

// sliders.cpp
void drawScrollBar(const Drawing& drawing, const QStyleOptionSlider& option);
void drawSlider(const Drawing& drawing, const QStyleOptionSlider& option);
void drawRangeSlider(const Drawing& drawing, const RangeSliderOption& option);

/// Calls `draw` if `option` is of the class that it takes.
template<typename Option>
void drawAs(void (*draw)(const Drawing&, const Option&), const Drawing& drawing,
            const QStyleOption* option)
{
    if (const auto* typed = qstyleoption_cast<const Option*>(option))
        draw(drawing, *typed);
}

} // namespace corvix
