#include "platform/timezone.h"

#include "platform/zones/zonefolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <ctime>

namespace platform {
namespace {

/// The value of the environment's zone that stands for `zoneFile`: its zone's name, which changes
/// with the link, or else the file itself, which is then read once.
QByteArray zoneSetting(const QString& zoneFile)
{
    const QString name = zoneNameOfFile(zoneFile);
    return ':' + (name.isEmpty() ? zoneFile : name).toLocal8Bit();
}

/// Keeps the environment's zone on the one that the zone file names.
class ZoneFollower : public QObject
{
public:
    ZoneFollower(const QString& zoneFile, QObject* parent)
        : QObject(parent)
        , m_zoneFile(zoneFile)
        , m_setting(zoneSetting(zoneFile))
    {
        use(m_setting);
        // A zone is usually chosen by replacing the link, which only the folder sees.
        m_watcher.addPath(QFileInfo(zoneFile).absolutePath());
        m_watcher.addPath(zoneFile);
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ZoneFollower::follow);
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ZoneFollower::follow);
    }

private:
    static void use(const QByteArray& setting)
    {
        qputenv(kZoneVariable, setting);
        tzset();
    }

    void follow()
    {
        if (qgetenv(kZoneVariable) != m_setting)
            return;
        // A replaced file is no longer watched.
        if (!m_watcher.files().contains(m_zoneFile))
            m_watcher.addPath(m_zoneFile);
        const QByteArray setting = zoneSetting(m_zoneFile);
        if (setting == m_setting)
            return;
        m_setting = setting;
        use(m_setting);
    }

    QString m_zoneFile;
    QByteArray m_setting;
    QFileSystemWatcher m_watcher;
};

} // namespace

void followSystemTimeZone(const QString& zoneFile)
{
    // Once followed, the environment has a zone, so that a second call finds one set.
    QCoreApplication* application = QCoreApplication::instance();
    if (application && !qEnvironmentVariableIsSet(kZoneVariable))
        new ZoneFollower(zoneFile, application);
}

} // namespace platform
