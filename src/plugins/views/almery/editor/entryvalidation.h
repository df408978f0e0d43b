#pragma once

#include <QDateTime>
#include <QString>

class CCalendarItem;

namespace almery {

/// The message of the first rule that an entry breaks before it may be saved, or an empty text.
/// `limitedDevice` is the entry editor's device-type flag; `now` is the local time of the check.
QString validationError(const CCalendarItem& entry, bool limitedDevice, const QDateTime& now);

} // namespace almery
