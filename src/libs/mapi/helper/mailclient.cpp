#include "mailclient.h"

#include "platform/resources/systemversion.h"

namespace mapi::simple {

QString mailClientName()
{
    const platform::SystemVersion version = platform::systemVersion();
    const bool windowsMail = version.platformId == platform::SystemVersion::WindowsNt
                             && version.majorVersion == 6
                             && (version.minorVersion == 0 || version.minorVersion == 1);
    return windowsMail ? u"Windows Mail"_qs : u"Outlook Express"_qs;
}

QString mailClientKey()
{
    return u"SOFTWARE\\Clients\\Mail\\"_qs + mailClientName();
}

QString mailStoreKey(const QString& profile)
{
    const QString client = u"Software\\Microsoft\\"_qs + mailClientName();
    return profile.isEmpty() ? client : client + u"\\Profiles\\"_qs + profile;
}

} // namespace mapi::simple
