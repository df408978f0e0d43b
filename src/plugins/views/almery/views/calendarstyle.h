#pragma once

#include <QFont>
#include <QPixmap>

/// What the calendar items take from the application's style. Under a style that offers none the
/// pixmaps are null and the font is the application's.
namespace almery {

/// The suite typeface at pixel size 14.
QFont cellFont();
QPixmap moreMarkerPixmap();
/// Null for category 0.
QPixmap categoryPixmap(int category);
QPixmap repeatPixmap();
QPixmap alarmPixmap();

} // namespace almery
