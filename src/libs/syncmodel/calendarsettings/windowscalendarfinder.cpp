#include "syncmodel/calendarsettings/windowscalendarfinder.h"

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/calendarsettings/vistacalsetupobject.h"
#include "syncmodel/calendarsettings/vistacalsetupparser.h"
#include "syncmodel/xml/streamhandler.h"

#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace syncmodel {

namespace {

const QString kCalendarSuffix = u".ics"_qs;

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
    return folder + u'/' + name + kCalendarSuffix;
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

struct LocalCalendar
{
    QString name;
    bool enabled = false;
};

/// The calendars that the settings file lists as kept on this computer, in its order, without
/// the apostrophes around their names.
std::vector<LocalCalendar> listedCalendars()
{
    CXMLObjectArray calendars;
    readCalendars(calendars);
    std::vector<LocalCalendar> listed;
    for (const auto& object : calendars) {
        const auto* calendar = static_cast<const CVistaCalSetupObject*>(object.get());
        if (!calendar->GetSubscribeGUID().isEmpty())
            continue;
        const QString name = withoutQuotes(calendar->GetCalendarName());
        if (!name.isEmpty())
            listed.push_back({name, calendar->IsEnabled()});
    }
    return listed;
}

/// The calendar files of the folder, by name: where no settings file lists them, these are the
/// calendars that this computer keeps.
std::vector<LocalCalendar> calendarFiles()
{
    const QDir folder(WindowsCalendarFolder());
    std::vector<LocalCalendar> found;
    const QStringList files =
        folder.entryList({u"*"_qs + kCalendarSuffix}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        if (file.endsWith(kCalendarSuffix) && file.size() > kCalendarSuffix.size())
            found.push_back({file.chopped(kCalendarSuffix.size()), false});
    }
    return found;
}

std::vector<LocalCalendar> localCalendars()
{
    std::vector<LocalCalendar> listed = listedCalendars();
    return listed.empty() ? calendarFiles() : listed;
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
    QStringList names;
    for (const LocalCalendar& calendar : localCalendars())
        names << calendar.name;
    return names;
}

bool WindowsCalendarListsCalendars()
{
    return !listedCalendars().empty();
}

HRESULT CWindowsCalendarFinder::FindDefaultCalendar(QString& path) const
{
    const std::vector<LocalCalendar> calendars = localCalendars();
    if (calendars.empty())
        return S_OK;

    QString fallback;
    for (const LocalCalendar& calendar : calendars) {
        const QString file = WindowsCalendarFile(calendar.name);
        if (file.isEmpty() || !QFileInfo::exists(file))
            continue;
        if (calendar.enabled) {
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
