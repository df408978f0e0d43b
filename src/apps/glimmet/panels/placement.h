#pragma once

// Places controls directly in their parent from left-to-right coordinates. In a right-to-left
// window the rectangle is mirrored within the parent, which layouts do by themselves and direct
// placement does not.

#include <QRect>

class QWidget;

namespace glimmet {

/// Gives the control the rectangle `logical`, measured from its parent's left edge; mirrored
/// within the parent when the control's direction is right-to-left.
void PlaceLogically(QWidget* control, const QRect& logical);

/// The control's rectangle as measured from its parent's left edge, so that a neighbour can be
/// placed from it in left-to-right coordinates.
QRect LogicalGeometry(const QWidget* control);

} // namespace glimmet
