#include "corbane/filedialogs/tree/iconloader.h"

#include "corbane/filedialogs/tree/filefoldermodel.h"

namespace corbane {

IconLoader::IconLoader(CFileFolderModel& model)
    : m_model(model)
{}

void IconLoader::request(const QModelIndex& index)
{
    CFileFolderItem* const item = CFileFolderModel::itemOf(index);
    if (!item->claimIconRequest() || !item->pictureReader())
        return;

    const QString device =
        index.data(CFileFolderItem::DevicePathRole).value<StringStringPair>().first;
    const bool isReading = m_queues.contains(device);
    m_queues[device].append(index);
    if (!isReading)
        readNext(device);
}

void IconLoader::readNext(const QString& device)
{
    QList<QPersistentModelIndex>& queue = m_queues[device];
    while (!queue.isEmpty() && !queue.last().isValid())
        queue.removeLast();
    if (queue.isEmpty()) {
        m_queues.remove(device);
        return;
    }

    const QPersistentModelIndex index = queue.takeLast();
    const auto read = CFileFolderModel::itemOf(index)->pictureReader();
    m_model.work().start([read](std::stop_token) { return read(); },
                         [this, index, device](const QImage& picture) {
                             if (index.isValid()) {
                                 CFileFolderModel::itemOf(index)->extractIcon(picture);
                                 emit m_model.dataChanged(index, index, {Qt::DecorationRole});
                             }
                             readNext(device);
                         });
}

} // namespace corbane
