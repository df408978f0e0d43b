#pragma once

#include <QHash>
#include <QPersistentModelIndex>

class CFileFolderModel;

namespace corbane {

/// Reads the pictures of items in the background, the latest request first. The PC and each phone
/// have a queue of their own, so that a slow one holds up no other.
class IconLoader
{
public:
    explicit IconLoader(CFileFolderModel& model);

    /// The model reports the icon with `dataChanged`. An item is read once.
    void request(const QModelIndex& index);
    /// For when the model's jobs have been cancelled.
    void clear() { m_queues.clear(); }

private:
    void readNext(const QString& device);

    CFileFolderModel& m_model;
    /// By serial number. A device has an entry while one of its pictures is being read.
    QHash<QString, QList<QPersistentModelIndex>> m_queues;
};

} // namespace corbane
