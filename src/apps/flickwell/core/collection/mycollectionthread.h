#pragma once

#include "flickwell/core/collection/filemanager.h"

#include <QThread>

namespace flickwell {

/// Rebuilds My collection from the current phone's videos and the collection's folder, starting
/// over when another phone has become current meanwhile. It deletes itself when done; deleting it
/// earlier stops it and waits.
class MyCollectionThread : public QThread
{
    Q_OBJECT

public:
    explicit MyCollectionThread(QObject* parent);
    ~MyCollectionThread() override;

signals:
    /// On the GUI thread, once the FileManager holds the new list.
    void UpdateOnMyCollectionCompleted();

protected:
    void run() override;

private:
    void publish();

    DeviceInfo* m_device;
    const QString m_folder;
    std::stop_source m_stop;
    FileItemList m_items;
};

} // namespace flickwell
