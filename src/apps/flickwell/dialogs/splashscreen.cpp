#include "flickwell/dialogs/splashscreen.h"

#include <QBitmap>

namespace flickwell {

CSplashScreen::CSplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags)
    : QSplashScreen(pixmap, flags)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without a compositor only the mask keeps the corners from being black.
    if (pixmap.hasAlphaChannel())
        setMask(pixmap.mask());
}

} // namespace flickwell
