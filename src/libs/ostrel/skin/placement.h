#pragma once

// Where a skinned window places its children. Rectangles are given left to right, measured from
// the parent's left edge; in a parent that lays out right to left each is mirrored within it, as
// Qt's layouts do by themselves and direct placement does not. Children placed here therefore
// lay themselves out, size and draw as their left-to-right selves, and never ask the direction.

#include "platform/export.h"

#include <QRect>
#include <QRegion>

class QWidget;

namespace ostrel {

/// Gives the child the rectangle `leftToRight`, mirrored within its parent when the parent lays
/// out right to left. A widget without a parent takes the rectangle as it is.
KAVREL_EXPORT void placeChild(QWidget* child, const QRect& leftToRight);

/// The child's rectangle measured from its parent's left edge, as placeChild takes it, so that a
/// neighbour can be placed from it.
KAVREL_EXPORT QRect childGeometry(const QWidget* child);

/// Gives the child a new size that keeps its leading edge: the left one, or the right one in a
/// right-to-left parent.
KAVREL_EXPORT void resizeChild(QWidget* child, const QSize& size);

/// A rectangle of the widget's own left-to-right drawing, where it falls on the widget: mirrored
/// across its width when the widget lays out right to left, as its back buffer draws.
KAVREL_EXPORT QRect placeOnWidget(const QWidget* widget, const QRect& leftToRight);

/// The top corner of an area of the widget at which its lines start: the left one, or the right
/// one when the widget lays out right to left.
KAVREL_EXPORT QPoint leadingCorner(const QWidget* widget, const QRect& area);

/// A skin piece's shape (measured from the piece's corner) at its left-to-right place in the
/// widget. The place is mirrored as placeOnWidget mirrors it; the piece itself is not, as a
/// picture drawn into a mirrored back buffer shows as it was loaded.
KAVREL_EXPORT QRegion pieceOnWidget(const QWidget* widget, const QRegion& piece,
                                    const QRect& leftToRight);

} // namespace ostrel
