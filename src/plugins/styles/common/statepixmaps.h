#pragma once

#include <QPixmap>
#include <QStyleOption>

#include <array>

namespace styles {

/// The index of a picture in `StatePixmaps`.
enum Look { Normal, Pressed, Hover };

using StatePixmaps = std::array<QPixmap, 3>;

/// Loads the three pictures whose paths are `pattern` with its "%1" filled in.
inline StatePixmaps loadStates(const QString& pattern, const char* normal = "normal",
                               const char* pressed = "pressed", const char* hover = "hover")
{
    return {QPixmap(pattern.arg(normal)), QPixmap(pattern.arg(pressed)),
            QPixmap(pattern.arg(hover))};
}

inline Look lookOf(QStyle::State state)
{
    if (state & QStyle::State_Sunken)
        return Pressed;
    return state & QStyle::State_MouseOver ? Hover : Normal;
}

/// Only the active part of a complex control shows the control's state.
inline Look lookOf(const QStyleOptionComplex& option, QStyle::SubControl part)
{
    return option.activeSubControls & part ? lookOf(option.state) : Normal;
}

} // namespace styles
