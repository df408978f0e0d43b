#pragma once

#include <QPixmap>

#include <array>

/// The pictures that the launcher's style answers for its standard-pixmap numbers and draws in its
/// own elements, indexed as the style holds them.
namespace qell {

enum CaptionPicture { kSuiteButton, kMinimizeButton, kCloseButton };
/// Not in the order of the standard-pixmap numbers, where infrared comes before wireless.
enum ConnectionPicture { kBluetooth, kUsb, kWireless, kInfrared };
enum DevicePicture { kDeviceDimmed, kDeviceNormal };
enum StatusPicture { kStatusDownload, kStatusUpdate };
enum TrayPicture { kTrayDisconnected, kTrayConnected, kTrayUnsupported, kTrayWeb, kTrayWebsite };

using CaptionPixmaps = std::array<QPixmap, 3>;
using ConnectionPixmaps = std::array<QPixmap, 4>;
using DevicePixmaps = std::array<QPixmap, 2>;
using StatusPixmaps = std::array<QPixmap, 2>;
using TrayPixmaps = std::array<QPixmap, 5>;

/// The check box of a check-list row; "down" is the look of a row that has the focus.
struct CheckBoxPixmaps
{
    const QPixmap& forRow(bool checked, bool focused) const
    {
        if (checked)
            return focused ? checkedDown : checkedUp;
        return focused ? offDown : offUp;
    }

    QPixmap checkedUp;
    QPixmap offUp;
    QPixmap checkedDown;
    QPixmap offDown;
};

/// One that cannot be loaded is null.
inline QPixmap loadPixmap(const char* path)
{
    QPixmap pixmap;
    pixmap.load(path);
    return pixmap;
}

template<std::size_t N>
std::array<QPixmap, N> loadPixmaps(const char* const (&paths)[N])
{
    std::array<QPixmap, N> pixmaps;
    for (std::size_t index = 0; index < N; ++index)
        pixmaps[index] = loadPixmap(paths[index]);
    return pixmaps;
}

} // namespace qell
