#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// A name beside a file's, for a writer that is given only a path (a media engine) to make the
/// file's new content under, and that commit() gives the file's name. Until then the file at
/// `target` stays as it was, whatever the writer did or failed to do; an uncommitted stage is
/// taken away. The stage keeps the target's suffix, since writers choose a format by it, and is
/// hidden, so that a folder's listing does not show a half-written file. A stage is marked as one
/// and locked while its writer lives, so that the stages that killed writers left can be told from
/// those that others are still writing, and from the user's files, and taken away when the next
/// stage is made in their folder.
class KAVREL_EXPORT StagedPath
{
public:
    /// Makes an empty file at a new name in the target's folder, or in the folder of the file
    /// that a link at `target` leads to; isValid() tells whether that worked (the folder may be
    /// missing or refuse it). Takes away first the folder's stages that no living writer holds,
    /// with what a media engine wrote beside them.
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
    void release();

    QString m_target;
    QString m_path;
    /// Holds the stage's lock until it is committed or discarded.
    int m_descriptor = -1;
};

} // namespace platform
