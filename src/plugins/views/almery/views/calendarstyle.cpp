/*
 * Asks the application's current style for the font and icons on every call and caches nothing, so
 * a changed style takes effect at the next call. The QApplication must exist by then.
 */
#include "almery/views/calendarstyle.h"

#include "styleapi/corvix.h"

#include <QApplication>

namespace almery {
namespace {

constexpr int kCellPixelSize = 14;

QPixmap stylePixmap(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardPixmap(which, nullptr, nullptr);
}

} // namespace

QFont cellFont()
{
    QFont font = corvix::themeFont(*QApplication::style(), corvix::SH_PlainFont)
                     .value_or(QApplication::font());
    // Set after the fallback, so the application's font gets this size too.
    font.setPixelSize(kCellPixelSize);
    return font;
}

QPixmap moreMarkerPixmap()
{
    return stylePixmap(corvix::SP_MoreEvents);
}

QPixmap categoryPixmap(int category)
{
    // Indexed by category minus 1: category 1 is the meeting icon, 4 the reminder, and 5 gives a
    // null pixmap.
    static constexpr QStyle::StandardPixmap kIcons[] = {corvix::SP_Meeting, corvix::SP_Memo,
                                                        corvix::SP_Birthday, corvix::SP_Reminder};
    if (category < 1 || category > int(std::size(kIcons)))
        return {};
    return stylePixmap(kIcons[category - 1]);
}

QPixmap repeatPixmap()
{
    return stylePixmap(corvix::SP_Recurring);
}

QPixmap alarmPixmap()
{
    return stylePixmap(corvix::SP_Alarm);
}

} // namespace almery
