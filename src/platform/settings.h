#pragma once

#include "platform/registry.h"

namespace platform {

/// The registry in the shape of QSettings. Keys separate their groups with "/" or "\"; the name "."
/// is a key's default value. Writes are stored at once. One object serves one thread.
class KAVREL_EXPORT Settings
{
public:
    /// The running program's store, by QCoreApplication's organisation and application names.
    Settings();
    /// The user's "Software\<organisation>\<application>". Reads fall back to the machine's.
    Settings(const QString& organisation, const QString& application);
    /// One key, such as "HKEY_LOCAL_MACHINE\Software\Kavrel". Only HKCR falls back to the machine.
    explicit Settings(const QString& registryPath);

    /// With the type that it was stored with.
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    bool contains(const QString& key) const;
    bool setValue(const QString& key, const QVariant& value);
    /// Removes the value and the group of that name; an empty key empties the current group.
    void remove(const QString& key);

    void beginGroup(const QString& prefix);
    void endGroup();
    QString group() const;

    QStringList childKeys() const;
    QStringList childGroups() const;
    /// The values of the current group and of all groups below it.
    QStringList allKeys() const;

    bool isWritable() const;

private:
    struct Address
    {
        QString key;
        QString name;
    };

    QString groupKey(const QString& below = {}) const;
    Address addressOf(const QString& key) const;
    QStringList namesIn(QStringList (Registry::*list)(const QString&) const) const;

    /// Where to read, in order. The first is also where to write.
    QList<Registry> m_parts;
    QString m_baseKey;
    QStringList m_groups;
};

} // namespace platform
