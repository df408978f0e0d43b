/*
 * Turns keys with groups into registry keys and value names, and looks them up in an ordered list
 * of registries. Each address joins the base key, the open groups and the caller's key, so
 * beginGroup() and endGroup() change what the other calls refer to. Reads stop at the first
 * registry that has the value, writes and removals touch the first registry alone, and listings
 * merge them all.
 */
#include "platform/settings.h"

#include <QCoreApplication>

namespace platform {
namespace {

constexpr QLatin1String kDefaultValueName(".");

// Empty parts are dropped: "\a//b/" gives a and b, so doubled or stray separators do no harm.
QStringList namesOf(QString path)
{
    return path.replace('\\', '/').split('/', Qt::SkipEmptyParts);
}

} // namespace

Settings::Settings()
    : Settings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
{}

Settings::Settings(const QString& organisation, const QString& application)
    : m_parts{Registry::user(), Registry::machine()}
    , m_baseKey(QStringLiteral("Software\\%1\\%2").arg(organisation, application))
{}

Settings::Settings(const QString& registryPath)
{
    // A path that does not parse leaves the list of registries empty: reads then give the
    // fallback, writes fail and isWritable() is false.
    const auto path = RegistryPath::parse(registryPath);
    if (!path)
        return;

    m_parts.append(path->registry);
    m_baseKey = path->key;
    if (registryPath.startsWith(u"HKCR", Qt::CaseInsensitive)
        || registryPath.startsWith(u"HKEY_CLASSES_ROOT", Qt::CaseInsensitive))
        m_parts.append(Registry::machine());
}

QVariant Settings::value(const QString& key, const QVariant& fallback) const
{
    const Address address = addressOf(key);
    for (const Registry& part : m_parts) {
        if (QVariant found = part.value(address.key, address.name); found.isValid())
            return found;
    }
    return fallback;
}

bool Settings::contains(const QString& key) const
{
    // Also true for a value that only a later registry holds, so it can stay true after remove().
    return value(key).isValid();
}

bool Settings::setValue(const QString& key, const QVariant& value)
{
    const Address address = addressOf(key);
    return !m_parts.isEmpty() && m_parts.first().setValue(address.key, address.name, value);
}

void Settings::remove(const QString& key)
{
    if (m_parts.isEmpty())
        return;

    const Address address = addressOf(key);
    m_parts.first().removeValue(address.key, address.name);
    m_parts.first().removeKey(groupKey(key));
}

void Settings::beginGroup(const QString& prefix)
{
    m_groups.append(prefix);
}

void Settings::endGroup()
{
    if (!m_groups.isEmpty())
        m_groups.removeLast();
}

QString Settings::group() const
{
    return namesOf(m_groups.join('/')).join('/');
}

QStringList Settings::childKeys() const
{
    QStringList names = namesIn(&Registry::valueNames);
    std::ranges::replace(names, QString(), QString(kDefaultValueName));
    return names;
}

QStringList Settings::childGroups() const
{
    return namesIn(&Registry::subkeys);
}

QStringList Settings::allKeys() const
{
    QStringList keys = childKeys();
    for (const QString& child : childGroups()) {
        // The recursion opens groups on a copy, so this object's own group stays as it was. A
        // value x in the child b comes back as "b/x".
        Settings below = *this;
        below.beginGroup(child);
        for (const QString& key : below.allKeys())
            keys.append(child + '/' + key);
    }
    return keys;
}

bool Settings::isWritable() const
{
    return !m_parts.isEmpty() && m_parts.first().isWritable();
}

QString Settings::groupKey(const QString& below) const
{
    return m_baseKey + '\\' + namesOf(group() + '/' + below).join('\\');
}

// With the group g open, "a/b/c" gives the key g\a\b below the base key and the name c; "a/."
// gives g\a and the empty name, which stands for the default value.
Settings::Address Settings::addressOf(const QString& key) const
{
    QStringList groups = namesOf(key);
    const QString name = groups.isEmpty() ? QString() : groups.takeLast();
    return {groupKey(groups.join('/')), name == kDefaultValueName ? QString() : name};
}

QStringList Settings::namesIn(QStringList (Registry::*list)(const QString&) const) const
{
    QMap<QString, QString> spellings;
    for (const Registry& part : m_parts) {
        for (const QString& name : (part.*list)(groupKey())) {
            // Names that differ only in case count as one, in the spelling of the earlier
            // registry: "Path" there hides "PATH" in a later one.
            if (!spellings.contains(name.toCaseFolded()))
                spellings.insert(name.toCaseFolded(), name);
        }
    }
    return spellings.values();
}

} // namespace platform
