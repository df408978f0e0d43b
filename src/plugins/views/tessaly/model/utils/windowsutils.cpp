/*
 * Turns the platform's regional settings into Qt format strings and maps folder names to known
 * folders, with a default wherever the platform gives nothing or the name is unknown.
 */
#include "tessaly/model/utils/windowsutils.h"

#include "platform/folders.h"
#include "platform/regional.h"

namespace {

struct SpecialFolder
{
    const char16_t* name;
    platform::Folder folder;
};

constexpr SpecialFolder kSpecialFolders[] = {
    {u"My Pictures", platform::Folder::Pictures},
    {u"My Music", platform::Folder::Music},
    {u"My Videos", platform::Folder::Videos},
    {u"Application Data", platform::Folder::AppData},
};

} // namespace

QChar CWindowsUtils::GetListSeparator()
{
    const QString separator = platform::regional::listSeparator();
    return separator.isEmpty() ? QChar(u',') : separator.front();
}

QString CWindowsUtils::GetLongDateFormatOrdering()
{
    const QString format = platform::regional::longDateFormat();
    // Longer formats are cut to 32 characters.
    return format.isEmpty() ? u"dd. MMMM yyyy"_qs : format.left(32);
}

QString CWindowsUtils::GetTimeFormat()
{
    // AP also switches "h" to the 12-hour count; without it, "h" runs from 0 to 23.
    return platform::regional::uses24HourClock() ? u"h:mm"_qs : u"h:mm AP"_qs;
}

QString CWindowsUtils::GetSpecialFolder(const QString& name)
{
    for (const SpecialFolder& special : kSpecialFolders) {
        // The comparison is exact, case included.
        if (name == QStringView(special.name))
            return platform::knownFolder(special.folder);
    }
    return platform::knownFolder(platform::Folder::Documents);
}

QString CWindowsUtils::GetDateTimeFormat()
{
    return GetLongDateFormatOrdering() + u' ' + GetTimeFormat();
}
