#pragma once

#include "platform/registrywatcher.h"

#include <QString>

/// The language that the installation names in its machine settings, kept while the registry is
/// not written, so that asking for it in every cell costs nothing.
class CLanguageSetting
{
public:
    /// "HKEY_LOCAL_MACHINE\Software\<organisation>\<application>" of the running program.
    static QString installationKey();

    explicit CLanguageSetting(const QString& path);

    QString path() const { return m_path; }
    /// "currentLanguage", or "Current Language" when that is empty.
    QString value();

private:
    QString read() const;

    QString m_path;
    std::optional<platform::RegistryPath> m_key;
    std::optional<platform::RegistryWatcher> m_watcher;
    QString m_value;
};
