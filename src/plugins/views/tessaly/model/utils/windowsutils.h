#pragma once

#include <QChar>
#include <QString>

/// The user's regional settings and special folders, as the message view uses them.
class CWindowsUtils
{
public:
    /// The first character of the list separator; ',' when there is none.
    static QChar GetListSeparator();
    static QString GetLongDateFormatOrdering();
    static QString GetTimeFormat();
    /// "My Pictures", "My Music", "My Videos", "Application Data", else the documents folder.
    static QString GetSpecialFolder(const QString& name);
    /// The format of a message's date and time.
    static QString GetDateTimeFormat();
};
