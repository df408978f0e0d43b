/*
 * Reads the zone folder once, on first use, into a sorted table, and finds the process's zone
 * there by name. A file passes through zoneFileRule, parseZoneRule and timeZoneOf, and one that
 * fails on the way is left out. The table is not changed after that, so the references and
 * pointers handed out stay good while the process runs. The current zone's name is worked out anew
 * on each call, so a changed TZ takes effect while the zones stay as first read.
 */
#include "platform/zones/zonetable.h"

#include "platform/timezone.h"
#include "platform/zones/zonefolder.h"
#include "platform/zones/zonerule.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>

namespace platform {
namespace {

/// The zone of a process whose environment names an empty zone.
constexpr auto kUniversalZone = "UTC";
/// Files of the zone folder that hold zones but name none.
constexpr const char* kNoZones[] = {"posixrules", "localtime"};
/// Folders of the zone folder that repeat the zones in other forms.
constexpr const char* kRepeatingFolders[] = {"posix/", "right/"};

bool isZoneName(const QString& name)
{
    const auto startsName = [&name](const char* folder) {
        return name.startsWith(QLatin1String(folder));
    };
    const auto isName = [&name](const char* file) { return name == QLatin1String(file); };
    return std::ranges::none_of(kRepeatingFolders, startsName)
           && std::ranges::none_of(kNoZones, isName);
}

std::optional<TimeZone> readZone(const QString& keyName, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto text = zoneFileRule(file.readAll());
    const auto rule = text ? parseZoneRule(*text) : std::nullopt;
    if (!rule)
        return std::nullopt;
    return timeZoneOf(keyName, *rule);
}

std::vector<TimeZone> readZones()
{
    const QString folder = QString::fromLatin1(kZoneFolder);
    std::vector<TimeZone> zones;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = path.mid(folder.size());
        if (!isZoneName(name))
            continue;
        if (auto zone = readZone(name, path))
            zones.push_back(std::move(*zone));
    }
    // The bias grows westward, so zones east of UTC come first: -60, then 0, then 300. The name
    // settles the order among equal biases.
    std::ranges::sort(zones, [](const TimeZone& left, const TimeZone& right) {
        return std::tie(left.tzi.bias, left.keyName) < std::tie(right.tzi.bias, right.keyName);
    });
    return zones;
}

struct ZoneTable
{
    std::vector<TimeZone> zones = readZones();
    // Must stay declared after zones, since members are set up in that order and the index points
    // at the vector's elements. Adding to zones later, or copying the table, would leave these
    // pointers on the wrong elements.
    QHash<QString, const TimeZone*> byName = index(zones);

    static QHash<QString, const TimeZone*> index(const std::vector<TimeZone>& zones)
    {
        QHash<QString, const TimeZone*> byName;
        for (const TimeZone& zone : zones)
            byName.insert(zone.keyName, &zone);
        return byName;
    }
};

const ZoneTable& zoneTable()
{
    static const ZoneTable table;
    return table;
}

/// The zone's name as the environment gives it: ":Europe/Berlin", "Europe/Berlin" or a path.
QString currentZoneName()
{
    // An unset variable means the system's zone file, while one that is set but empty, or holds a
    // lone colon, means UTC.
    if (!qEnvironmentVariableIsSet(kZoneVariable))
        return zoneNameOfFile(QString::fromLatin1(kSystemZoneFile));
    QString setting = qEnvironmentVariable(kZoneVariable);
    if (setting.startsWith(u':'))
        setting.remove(0, 1);
    if (setting.isEmpty())
        return QString::fromLatin1(kUniversalZone);
    const QString folder = QString::fromLatin1(kZoneFolder);
    if (setting.startsWith(folder))
        return setting.mid(folder.size());
    if (setting.startsWith(u'/'))
        return zoneNameOfFile(setting);
    return setting;
}

} // namespace

const std::vector<TimeZone>& timeZones()
{
    return zoneTable().zones;
}

// Null when the name is empty or the table holds no zone of that name.
const TimeZone* currentTimeZone()
{
    return zoneTable().byName.value(currentZoneName());
}

} // namespace platform
