#pragma once

#include <QString>

namespace ferrule {

/// Finds the screen size of the phone that is selected in the settings.
class PhoneHandler
{
public:
    /// False when a configuration file is malformed or incomplete. A missing one is no failure.
    bool readWallpaperSize();

    /// "width,height"; empty until one has been found.
    QString wallpaperSize() const { return m_wallpaperSize; }

private:
    QString m_wallpaperSize;
};

} // namespace ferrule
