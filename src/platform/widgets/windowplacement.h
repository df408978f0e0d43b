#pragma once

class QWidget;

namespace platform {

/// Centres a top-level window over the window of its parent widget, or over the available area of
/// its screen when it has no parent, and keeps it inside the available area of that screen; a
/// window larger than the area keeps its top-left corner in it.
///
/// Meant for windows that draw their own caption: the window and its owner are measured as they
/// are, with no frame of the window manager. The toolkit's own centring guesses such a frame for
/// them and puts the window that much left of and above the centre. Does nothing where only the
/// compositor may place windows.
void centreOverOwner(QWidget& window);

/// Has `centreOverOwner` place `window` each time it shows, in place of the toolkit's centring,
/// unless its caller has given it a place. A window that changes its size after it shows, before
/// it is seen on the screen and while nothing else has moved it, is centred again at its new size.
/// Like the toolkit's, that place is not kept: the next showing centres the window again.
void centreOverOwnerWhenShown(QWidget& window);

} // namespace platform
