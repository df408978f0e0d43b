#pragma once

#include "flickwell/theme/theme.h"

#include <QIcon>

class QAbstractButton;
class QPainter;

namespace flickwell {

/// Looks up and paints the current theme. What it lacks is a null pixmap, an invalid colour or no
/// frames, and paints nothing.
class CThemeHelper
{
public:
    /// Deletes the theme that was current. The new one stays current until it is destroyed.
    static void setTheme(CTheme* theme);
    static CTheme* theme();

    // A key of the enumeration, in its exact spelling, as its value; -1 for any other text.
    static int toElement(QStringView key);
    static int toState(QStringView key);
    static int toPaintMode(QStringView key);

    static QPixmap pixmap(int element, int state = CTheme::None);
    static int animationFrameCount(int element, int state);
    static QPixmap animationFrame(int element, int state, int index);
    static QColor color(int element, int state = CTheme::None);
    static CTheme::PaintModes paintModes(int element, int state);

    /// From the pictures of `state` with Up, RollOver, Down and Disabled, plain and Checked.
    static QIcon icon(int element, int state = CTheme::None);
    static QSize iconSize(int element, int state = CTheme::None);
    /// The icon's size is that of the element's plain pictures, whatever the state.
    static void setButtonIcon(QAbstractButton* button, int element, int state = CTheme::None);

    /// Chooses one of the ways below by the element's paint modes; scaled when it has none.
    static void paintElement(int element, int state, QPainter* painter, const QRect& rect);
    static void paintCentered(int element, int state, QPainter* painter, const QRect& rect);
    static void paintScaled(int element, int state, QPainter* painter, const QRect& rect);
    /// The pieces Left, Center and Right; with `stretch` as high as the rectangle.
    static void paintThreeHorizontal(int element, int state, QPainter* painter, const QRect& rect,
                                     bool stretch = false);
    /// The pieces Top, Middle and Bottom; with `stretch` as wide as the rectangle.
    static void paintThreeVertical(int element, int state, QPainter* painter, const QRect& rect,
                                   bool stretch = false);
    static void drawCentered(const QPixmap& pixmap, QPainter* painter, const QRect& rect);
};

} // namespace flickwell
