#pragma once

#include "platform/export.h"

#include <QStringList>

namespace platform {

/// The desktop's "mimeapps.list". Only the lines that change are written anew, and those only
/// where a desktop file is put in or taken out: every other byte of the file stays as it was,
/// so that a program that preferred itself and was then forgotten leaves the user's lines as the
/// user wrote them.
class KAVREL_EXPORT DefaultPrograms
{
public:
    DefaultPrograms();

    /// The desktop files that open a MIME type, the preferred one first.
    QStringList of(const QString& mimeType) const;

    /// Puts a desktop file before the others of that type.
    void prefer(const QString& mimeType, const QString& desktopFile);
    /// Takes a desktop file out of every type's list. A section that this empties goes, and a
    /// file that then holds nothing.
    void forget(const QString& desktopFile);

    /// Writes the file when something changed.
    bool save() const;

private:
    /// The line of the type in the section "Default Applications"; -1 when there is none.
    qsizetype lineOf(const QString& mimeType) const;
    /// The lines of the section, after its heading; both -1 when there is none.
    qsizetype m_sectionStart = -1;
    qsizetype m_sectionEnd = -1;
    /// Every line as it was read, without its line end.
    QStringList m_lines;
    bool m_changed = false;
    bool m_unreadable = false;
};

} // namespace platform
