#pragma once

#include <QStringList>

namespace platform {

/// The desktop's "mimeapps.list". Whatever is not changed here is kept line for line.
class DefaultPrograms
{
public:
    DefaultPrograms();

    /// The desktop files that open a MIME type, the preferred one first.
    QStringList of(const QString& mimeType) const;

    /// Puts a desktop file before the others of that type.
    void prefer(const QString& mimeType, const QString& desktopFile);
    /// Takes a desktop file out of every type's list.
    void forget(const QString& desktopFile);

    bool save() const;

private:
    /// The lines of the section "Default Applications".
    QStringList m_defaults;
    QStringList m_linesBefore;
    QStringList m_linesAfter;
    bool m_unreadable = false;
};

} // namespace platform
