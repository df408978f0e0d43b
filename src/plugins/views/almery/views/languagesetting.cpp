/*
 * Caches one language string from the registry and reads it again only when the watcher reports a
 * change.
 */
#include "almery/views/languagesetting.h"

#include "platform/settings.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

QString CLanguageSetting::installationKey()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\%1\\%2")
        .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

CLanguageSetting::CLanguageSetting(const QString& path)
    : m_path(path)
    , m_key(platform::RegistryPath::parse(path))
{
    // The watcher starts before the first read, so a write between the two is still noticed.
    // Without a parsed key the first value stays.
    if (m_key)
        m_watcher.emplace(m_key->registry, m_key->key);
    m_value = read();
}

QString CLanguageSetting::value()
{
    // A zero timeout only polls and does not block the caller.
    if (m_watcher && m_watcher->waitForChange({}, 0ms))
        m_value = read();
    return m_value;
}

QString CLanguageSetting::read() const
{
    const platform::Settings settings(m_path);
    const QString language = settings.value(QStringLiteral("currentLanguage")).toString();
    return language.isEmpty() ? settings.value(QStringLiteral("Current Language")).toString()
                              : language;
}
