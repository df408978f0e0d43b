#include "syncmodel/calendarsettings/windowscalendarfinder.h"

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/calendarsettings/vistacalsetupobject.h"
#include "syncmodel/calendarsettings/vistacalsetupparser.h"
#include "syncmodel/xml/streamhandler.h"

#include "platform/folders.h"

#include <QFileInfo>

namespace syncmodel {

namespace {

QString withoutQuotes(const QString& name)
{
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name.at(first) == u'\'')
        ++first;
    while (last > first && name.at(last - 1) == u'\'')
        --last;
    return name.mid(first, last - first);
}

/// A calendar name as a file name in the folder: a name that would lead elsewhere names none.
QString calendarFile(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return {};
    return folder + u'/' + name + u".ics"_qs;
}

/// The calendars of the settings file; empty when it is missing or cannot be read.
void readCalendars(CXMLObjectArray& calendars)
{
    const QString settings = WindowsCalendarFolder() + u"/Settings.xml"_qs;
    if (!QFileInfo::exists(settings))
        return;
    CByteStream bytes;
    if (bytes.ReadFile(settings) == E_FAIL || bytes.IsEmpty())
        return;
    CStreamHandler source(bytes);
    CVistaCalSetupParser parser(&source);
    parser.SetObjectList(&calendars);
    parser.ParseStream(false, false, false);
}

} // namespace

QString WindowsCalendarFolder()
{
    return platform::knownFolder(platform::Folder::LocalAppData)
           + u"/Microsoft/Windows Calendar/Calendars"_qs;
}

QString WindowsCalendarFile(const QString& name)
{
    return calendarFile(WindowsCalendarFolder(), name);
}

QStringList LocalWindowsCalendars()
{
    CXMLObjectArray calendars;
    readCalendars(calendars);
    QStringList names;
    for (const auto& object : calendars) {
        const auto* calendar = static_cast<const CVistaCalSetupObject*>(object.get());
        if (!calendar->GetSubscribeGUID().isEmpty())
            continue;
        const QString name = withoutQuotes(calendar->GetCalendarName());
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

HRESULT CWindowsCalendarFinder::FindDefaultCalendar(QString& path) const
{
    const QString folder = WindowsCalendarFolder();
    CXMLObjectArray calendars;
    readCalendars(calendars);
    if (calendars.IsEmpty())
        return S_OK;

    QString fallback;
    for (const auto& object : calendars) {
        const auto* calendar = static_cast<const CVistaCalSetupObject*>(object.get());
        if (!calendar->GetSubscribeGUID().isEmpty())
            continue;
        const QString name = withoutQuotes(calendar->GetCalendarName());
        const QString file = name.isEmpty() ? QString() : calendarFile(folder, name);
        if (file.isEmpty() || !QFileInfo::exists(file))
            continue;
        if (calendar->IsEnabled()) {
            path = file;
            return S_OK;
        }
        if (fallback.isEmpty())
            fallback = file;
    }
    if (fallback.isEmpty())
        return E_INVALIDARG;
    path = fallback;
    return S_OK;
}

} // namespace syncmodel
