/*
 * Builds the list on the worker thread and hands it over on the thread that owns this object. The
 * constructor notes the device and the folder, run() fills `m_items`, and publish() passes them
 * on, or starts another run if the current device has changed.
 */
#include "flickwell/core/collection/mycollectionthread.h"

namespace flickwell {

MyCollectionThread::MyCollectionThread(QObject* parent)
    : QThread(parent)
    , m_device(FileManager::instance()->currentDevice())
    , m_folder(FileManager::myCollectionFolder())
{
    connect(this, &QThread::finished, this, &MyCollectionThread::publish);
}

MyCollectionThread::~MyCollectionThread()
{
    m_stop.request_stop();
    wait();
}

void MyCollectionThread::run()
{
    FileManager::instance()->refreshMyCollection(m_items, m_device, m_folder, m_stop.get_token());

    for (FileItem& item : m_items) {
        item.updateStatus();
        // Only the thread that an object lives in can move it away, so this happens here and not
        // in publish().
        item.moveToThread(thread());
    }
}

void MyCollectionThread::publish()
{
    // finished() is emitted from the worker just before it ends; start() needs it to have ended.
    wait();
    DeviceInfo* device = FileManager::instance()->currentDevice();
    if (std::exchange(m_device, device) != device) {
        m_items.clear();
        start();
        return;
    }

    FileManager::instance()->setMyCollection(std::move(m_items));
    deleteLater();
    emit UpdateOnMyCollectionCompleted();
}

} // namespace flickwell
