#pragma once

#include "platform/registry.h"

#include <QFile>
#include <QJsonObject>
#include <QString>

namespace platform::msi {

/// What one install, repair or removal changed, written down before each change, so that the
/// work can be undone: replaced and removed files are moved aside, old registry values kept. It
/// ends committed or rolled back; one that a killed process left is rolled back by the next.
class Journal
{
public:
    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    /// Rolls back what a killed process left, or finishes the clean-up of a committed journal.
    static void recover();

    bool begin();

    /// A file or folder is about to be made where nothing was.
    bool willCreate(const QString& path);
    bool willCreateFolder(const QString& path);
    /// An empty folder is about to be removed.
    bool willRemoveFolder(const QString& path);
    /// Moves an existing file out of the way; its path is free afterwards.
    bool moveAside(const QString& path);
    /// Keeps the value, or its absence, before it is written or removed.
    bool willChangeValue(const Registry& registry, const QString& key, const QString& name);
    /// Keeps the key's absence before it is made, by a value or by itself.
    bool willCreateKey(const Registry& registry, const QString& key);
    /// Keeps an empty key before it is removed.
    bool willRemoveKey(const Registry& registry, const QString& key);

    void commit();
    void rollback();

private:
    bool append(const QJsonObject& step);
    static QString folder();
    static void undo(const QList<QJsonObject>& steps);
    static void cleanUp();

    QFile m_file;
    int m_backups = 0;
    bool m_open = false;
};

} // namespace platform::msi
