#pragma once

#include <QSplashScreen>

namespace flickwell {

/// Shown while the main window is built. The desktop shows where the picture is transparent.
class CSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    explicit CSplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags = {});
};

} // namespace flickwell
