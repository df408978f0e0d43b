#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// A name beside a file's, for a writer that is given only a path (a media engine) to make the
/// file's new content under, and that commit() gives the file's name. Until then the file at
/// `target` stays as it was, whatever the writer did or failed to do; an uncommitted stage is
/// taken away. The stage keeps the target's suffix, since writers choose a format by it, and is
/// hidden, so that a folder's listing does not show a half-written file.
class KAVREL_EXPORT StagedPath
{
public:
    /// Makes an empty file at a new name in the target's folder, or in the folder of the file
    /// that a link at `target` leads to; isValid() tells whether that worked (the folder may be
    /// missing or refuse it).
    explicit StagedPath(QString target);
    /// Takes the stage away unless it was committed.
    ~StagedPath();
    StagedPath(const StagedPath&) = delete;
    StagedPath& operator=(const StagedPath&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    /// Where the writer writes; empty when no stage could be made.
    const QString& path() const { return m_path; }
    const QString& target() const { return m_target; }

    /// Puts the written content on the disk and gives it the target's name, with the permissions
    /// of the file that it replaces where there is one. False, with the target as it was, when
    /// that failed or there was no stage.
    bool commit();
    /// Takes the stage away; the target stays as it was.
    void discard();

private:
    QString m_target;
    QString m_path;
};

} // namespace platform
