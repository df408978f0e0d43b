#include "flickwell/core/collection/mycollectionthread.h"

#include <QDir>

namespace flickwell {
namespace {

/// Listing a phone is slow, so the last listing serves until a memory's free space changes.
class PhoneListing
{
public:
    QList<PhoneFileEntry> videosOf(DeviceInfo& device, std::stop_token stop)
    {
        QList<qint64> freeBytes;
        for (const MemoryRecord& memory : device.memoryList(/*reread=*/true))
            freeBytes.append(memory.free);

        const QMutexLocker locker(&m_lock);
        if (m_videos.isEmpty() || m_serial != device.serial() || m_freeBytes != freeBytes) {
            m_videos = device.readVideoFiles(std::move(stop)) ? device.videoFiles()
                                                              : QList<PhoneFileEntry>();
            m_serial = device.serial();
            m_freeBytes = freeBytes;
        }
        return m_videos;
    }

private:
    QMutex m_lock;
    QString m_serial;
    QList<qint64> m_freeBytes;
    QList<PhoneFileEntry> m_videos;
};

/// Files on the PC and on the phone are one video when they agree in this.
std::pair<QString, qint64> identityOf(const FileMirror& side)
{
    return {side.name.toCaseFolded(), side.size};
}

void addFolder(FileItemList& items, const QString& folder)
{
    QHash<std::pair<QString, qint64>, QList<FileItem*>> unmatched;
    for (FileItem& item : items)
        unmatched[identityOf(item.phone)].append(&item);

    const QFileInfoList files =
        QDir(folder).entryInfoList({"*.mp4", "*.3gp"}, QDir::Files | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& file : files) {
        PC side;
        side.setFromFile(file.absoluteFilePath());
        if (!side.exists)
            continue;
        QList<FileItem*>& twins = unmatched[identityOf(side)];
        FileItem& item = twins.isEmpty() ? items.emplace_back() : *twins.takeFirst();
        item.pc = side;
    }
}

} // namespace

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
    static PhoneListing listing;
    if (m_device) {
        for (const PhoneFileEntry& entry : listing.videosOf(*m_device, m_stop.get_token()))
            m_items.emplace_back().phone.setFromPhoneEntry(entry);
    }
    addFolder(m_items, m_folder);

    for (FileItem& item : m_items) {
        item.updateStatus();
        item.moveToThread(thread());
    }
}

void MyCollectionThread::publish()
{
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
